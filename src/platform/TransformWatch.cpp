// SPDX-License-Identifier: MIT
#include "platform/TransformWatch.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Engine.h"

namespace tw {

namespace {
// A step moves the ball, a spinning piece or two; a whole board moved by a tween is better
// answered by looking at every watched object once than by a long list.
constexpr std::size_t kMaxMoves = 64;
}  // namespace

TransformWatch::TransformWatch(Engine& engine) : engine_(engine) {
  // The watch counts live on the objects: two watches would read each other's.
  if (engine_.transformWatch_) throw std::logic_error("one TransformWatch per engine");
  engine_.transformWatch_ = this;
  moves_.reserve(kMaxMoves);
}

TransformWatch::~TransformWatch() {
  Clear();
  if (engine_.transformWatch_ == this) engine_.transformWatch_ = nullptr;
}

void TransformWatch::Watch(SceneObject& obj) {
  for (SceneObject* o = &obj; o; o = o->parent_) ++o->watches_;
}

void TransformWatch::Unwatch(SceneObject& obj) {
  for (SceneObject* o = &obj; o; o = o->parent_) {
    if (o->watches_ > 0) --o->watches_;
  }
}

void TransformWatch::Note(SceneObject& obj) {
  if (obj.listedAsMoved_) return;
  if (moves_.size() == kMaxMoves) {
    overflowed_ = true;
    return;
  }
  obj.listedAsMoved_ = true;
  moves_.push_back(&obj);
}

void TransformWatch::Clear() {
  for (SceneObject* o : moves_) o->listedAsMoved_ = false;
  moves_.clear();
  overflowed_ = false;
}

void TransformWatch::Forget(std::uint64_t teardown) {
  if (moves_.empty()) return;
  moves_.erase(std::remove_if(moves_.begin(), moves_.end(),
                              [teardown](SceneObject* o) { return o->tornIn_ == teardown; }),
               moves_.end());
}

}  // namespace tw
