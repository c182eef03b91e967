// SPDX-License-Identifier: MIT
// Watching scene objects' transforms, for a system that caches world transforms and would
// rather not look at every cached object each step (the physics backend's still colliders
// own one). A transform write to a watched object, or to an ancestor of one, lists the
// written object (once) until the list is cleared; a destroyed object leaves the list.
// Watches nest: each Watch needs its Unwatch.
//
// Lifetime: one watch per engine at a time, made after the engine and destroyed before it;
// it registers itself with the engine on construction and unregisters when it goes.
#pragma once

#include <cstdint>
#include <vector>

namespace tw {

class Engine;
class SceneObject;

class TransformWatch {
 public:
  explicit TransformWatch(Engine& engine);
  ~TransformWatch();
  TransformWatch(const TransformWatch&) = delete;
  TransformWatch& operator=(const TransformWatch&) = delete;

  void Watch(SceneObject& obj);
  void Unwatch(SceneObject& obj);
  // The objects written since the last Clear, in the order of their first write.
  const std::vector<SceneObject*>& Moves() const { return moves_; }
  // More objects were written than the list keeps: take every watched one as moved.
  bool Overflowed() const { return overflowed_; }
  void Clear();

 private:
  friend class Engine;
  friend class SceneObject;
  void Note(SceneObject& obj);  // a watched object's transform, or one above it, was written
  // Drops the objects the engine's teardown numbered `teardown` reached.
  void Forget(std::uint64_t teardown);

  Engine& engine_;
  std::vector<SceneObject*> moves_;
  bool overflowed_ = false;
};

}  // namespace tw
