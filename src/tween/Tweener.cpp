// SPDX-License-Identifier: MIT
#include "tween/Tweener.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/PlayerSettings.h"

namespace tw {

namespace {

// What one tween writes, and to what. Each writer holds the start value captured when the
// tween was asked for and a handle to its target, so a destroyed target is noticed rather
// than followed.
struct PositionWriter {
  ObjectHandle go;
  Vec3 pos;
  Vec3 target;
  bool Alive() const { return static_cast<bool>(go); }
  void Write(float f) const { go->SetPosition(Slerp(pos, target, f)); }
};

struct ScaleWriter {
  ObjectHandle go;
  Vec3 pos;
  Vec3 target;
  bool Alive() const { return static_cast<bool>(go); }
  void Write(float f) const { go->SetLocalScale(Slerp(pos, target, f)); }
};

struct EulerWriter {
  ObjectHandle go;
  Vec3 rot;
  Vec3 target;
  bool Alive() const { return static_cast<bool>(go); }
  void Write(float f) const { go->SetLocalEulerAngles(Slerp(rot, target, f)); }
};

// The alpha falls by exactly 1.0 over the tween, whatever was asked for: f is not clamped,
// so the last write leaves it slightly below where 1.0 less would be.
struct FadeWriter {
  ComponentHandle<Renderer> renderer;
  Color c;
  bool Alive() const { return static_cast<bool>(renderer); }
  void Write(float f) const { renderer->materialColor = Color{c.r, c.g, c.b, c.a - f}; }
};

// Unclamped on purpose: the last step passes the target by that frame's share of the time.
struct TintWriter {
  ComponentHandle<SpriteRenderer> sprite;
  Color c;
  Color target;
  bool Alive() const { return static_cast<bool>(sprite); }
  void Write(float f) const { sprite->color = c * (1 - f) + target * f; }
};

// The schedule every tween shares: wait out the delay, then one write per frame until the
// frame times added up reach `time`. `t < time` is false for a time of 0, below 0 or NaN,
// so such a tween ends at its first step without writing or dividing.
template <class Writer>
Task RunTween(Writer writer, float time, float delay) {
  float t = 0;
  co_await WaitSeconds(delay);
  while (t < time) {
    if (!writer.Alive()) co_return;
    t += Engine::Current().DeltaTime();
    writer.Write(t / time);
    co_await NextFrame();
  }
}

// The same under reduced motion: nothing moves, grows or turns on the way; the value lands on
// its target when the tween would have ended, so what follows it happens as before.
template <class Writer>
Task RunStill(Writer writer, float time, float delay) {
  if (!(time > 0)) co_return;
  co_await WaitSeconds(delay + time);
  if (writer.Alive()) writer.Write(1);
}

template <class Writer>
Task RunMotion(Writer writer, float time, float delay) {
  if (MotionReduced(Engine::Current())) return RunStill(writer, time, delay);
  return RunTween(writer, time, delay);
}

// Angles read back in [0, 360), the way a rotation reports its Euler angles: a turn that
// ended at -360 reads back as 0, so the time boost's next spin to -360 is a full turn again.
float ReadBackAngle(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a < 0) a += 360.0f;
  return a >= 360.0f ? 0.0f : a;  // -1e-6 + 360 rounds to 360
}

Vec3 ReadBackEuler(Vec3 e) { return {ReadBackAngle(e.x), ReadBackAngle(e.y), ReadBackAngle(e.z)}; }

}  // namespace

namespace {
constexpr const char* kTweenerName = "Tweener";
}  // namespace

Tweener* Tweener::Find(const Engine& engine) {
  for (const auto& root : engine.Roots()) {
    if (root->name != kTweenerName || root->IsDestroyPending()) continue;
    if (auto* tweener = root->GetComponent<Tweener>()) return tweener;
  }
  return nullptr;
}

Tweener& Tweener::Init(Engine& engine) {
  if (Tweener* tweener = Find(engine)) return *tweener;
  return engine.CreateObject(kTweenerName).AddComponent<Tweener>();
}

void Tweener::MoveTo(SceneObject& go, Vec3 target, float time, float delay) {
  StartTask(GoMoveTo(go, target, time, delay));
}

void Tweener::ScaleTo(SceneObject& go, Vec3 target, float time, float delay) {
  StartTask(GoScaleTo(go, target, time, delay));
}

void Tweener::RotateTo(SceneObject& go, Vec3 target, float time, float delay) {
  StartTask(GoRotateTo(go, target, time, delay));
}

void Tweener::FadeTo(SceneObject& go, float /*target*/, float time, float delay) {
  StartTask(GoFadeTo(go, time, delay));
}

void Tweener::SpriteColorTo(SpriteRenderer& sprite, Color target, float time, float delay) {
  StartTask(GoSpriteColorTo(sprite, target, time, delay));
}

// The Go* operations build a tween without starting it; the start value is taken here, at
// the call, which is what the tween eases away from even if the value changes during the
// delay.
Task Tweener::GoMoveTo(ObjectHandle go, Vec3 target, float time, float delay) {
  return RunMotion(PositionWriter{go, go->Position(), target}, time, delay);
}

Task Tweener::GoScaleTo(ObjectHandle go, Vec3 target, float time, float delay) {
  return RunMotion(ScaleWriter{go, go->LocalScale(), target}, time, delay);
}

Task Tweener::GoRotateTo(ObjectHandle go, Vec3 target, float time, float delay) {
  return RunMotion(EulerWriter{go, ReadBackEuler(go->LocalEulerAngles()), target}, time, delay);
}

Task Tweener::GoFadeTo(ObjectHandle go, float time, float delay) {
  // The drawing component of the object itself; without one the fade changes nothing.
  Renderer* renderer = go->GetComponent<Renderer>();
  Color start = renderer ? renderer->materialColor : Color{};
  return RunTween(FadeWriter{renderer, start}, time, delay);
}

Task Tweener::GoSpriteColorTo(ComponentHandle<SpriteRenderer> sprite, Color target, float time,
                              float delay) {
  return RunTween(TintWriter{sprite, sprite->color, target}, time, delay);
}

}  // namespace tw
