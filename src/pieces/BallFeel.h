// SPDX-License-Identifier: MIT
// What the player hears and feels of the ball: a rolling sound that swells with its speed,
// a knock whose loudness follows the impact when it hits something, and a short rumble on
// the hard hits. One for both modes: it reads only the ball's body and the contacts the
// physics layer reports.
#pragma once

#include <memory>

#include "platform/Audio.h"
#include "platform/Component.h"

namespace tw {

class BallFeel : public Behaviour<BallFeel> {
 public:
  // Below kQuietSpeed (units per second) the ball is silent; the rolling sound is full at
  // kLoudRollSpeed. A hit is heard from kSoftHitSpeed and full at kHardHitSpeed; from
  // kRumbleSpeed on it also rumbles. The keyboard's top speed is 5.5, a full tilt's 22.
  static constexpr float kQuietSpeed = 0.3f;
  static constexpr float kLoudRollSpeed = 12.0f;
  static constexpr float kSoftHitSpeed = 0.6f;
  static constexpr float kHardHitSpeed = 9.0f;
  static constexpr float kRumbleSpeed = 4.0f;
  static constexpr float kRollVolume = 0.35f;
  static constexpr float kHitVolume = 0.9f;
  // Hits closer together than this are one sound: a ball settling into a corner touches
  // two walls at once.
  static constexpr float kHitGapSeconds = 0.06f;

  // The knock plays through the AudioSource on the ball's own object, so the player's
  // volume applies to it like to any sound.
  std::shared_ptr<const Sound> rollClip;

  // 0..1: how loud the rolling is at `speed`, and how loud a hit at `speed` is.
  static float RollLoudness(float speed);
  static float HitLoudness(float speed);
  float LastHitLoudness() const { return lastHitLoudness_; }  // 0 before any hit (tests)

  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnCollisionEnter(const Collision2D& collision) override;
  void ResetComputedState() override;

 private:
  void StopLoop();

  int loop_ = -1;
  float rollVolume_ = 0;
  float lastHitLoudness_ = 0;
  double lastHitTime_ = -1;
};

}  // namespace tw
