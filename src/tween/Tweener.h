// SPDX-License-Identifier: MIT
// The tween engine of a scene: timed moves, scales, turns, fades and tint changes of scene
// objects, each run as a task on the scene's root object named "Tweener". Every tween of
// the scene runs there, so Stop() ends them all at once; the object goes with its scene, and
// with it whatever tweens are still running.
//
// Contract for callers:
// - Init() must have run in the scene (the level controller calls it before its first
//   frame). Until then Find() has nothing, and callers tween nothing.
// - Each operation starts a new, independent tween and returns at once. The start value is
//   read inside the call, not when the delay runs out. Nothing merges or replaces a tween
//   already running on the same value: both write every frame.
// - The first write comes in the frame in which the delay runs out, at fraction
//   (frame time / time), never at 0; the last at a fraction of 1 or more. Moves, scales and
//   turns land exactly on their target; the two colour tweens overshoot by the last
//   frame's share and are not clamped. A time of 0, below 0 or NaN writes nothing.
// - A tween whose object has been destroyed ends at its next step without writing.
// - Frame time is game time: a paused game (time scale 0) freezes every tween and delay.
// - Under reduced motion (MotionReduced, asked when the tween starts) moves, scales and
//   turns write nothing on the way: their target once, in the frame the tween would end.
//   Fades and tints run as ever.
#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/Task.h"

namespace tw {

class Engine;

class Tweener : public Behaviour<Tweener> {
 public:
  // The scene's tween engine, or nullptr before Init() (or once its object is destroyed).
  static Tweener* Find(const Engine& engine);
  // Makes the scene's tween engine unless a live one exists (one whose object was destroyed
  // counts as none): a root object "Tweener" of the current scene.
  static Tweener& Init(Engine& engine);

  // World position along the arc between start and target (slerp of the two vectors).
  void MoveTo(SceneObject& go, Vec3 target, float time, float delay);
  // Local scale, slerped like a move.
  void ScaleTo(SceneObject& go, Vec3 target, float time, float delay);
  // Local Euler angles, slerped as a plain 3D vector of numbers, not as a rotation: 350 to
  // 10 degrees passes through 180. The start angles are read back in [0, 360).
  void RotateTo(SceneObject& go, Vec3 target, float time, float delay);
  // The alpha of the material colour of the Renderer on `go` itself (not its children)
  // falls by exactly 1.0 over `time` from where it was; `target` is not used. Red, green
  // and blue stay at their values at the call.
  void FadeTo(SceneObject& go, float target, float time, float delay);
  // The sprite's tint goes linearly from its value at the call to `target`.
  void SpriteColorTo(SpriteRenderer& sprite, Color target, float time, float delay);
  // Ends every tween of the scene where it stands, delays included.
  void Stop() { StopAllTasks(); }

 private:
  Task GoMoveTo(ObjectHandle go, Vec3 target, float time, float delay);
  Task GoScaleTo(ObjectHandle go, Vec3 target, float time, float delay);
  Task GoRotateTo(ObjectHandle go, Vec3 target, float time, float delay);
  Task GoFadeTo(ObjectHandle go, float time, float delay);
  Task GoSpriteColorTo(ComponentHandle<SpriteRenderer> sprite, Color target, float time,
                       float delay);
};

}  // namespace tw
