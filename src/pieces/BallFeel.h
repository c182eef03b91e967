// SPDX-License-Identifier: MIT
// What the player hears and feels of the ball: a rolling sound that swells and rises in
// pitch with its speed, a knock whose loudness follows the impact when it hits something,
// and a short rumble on the hard hits. One for both modes: it reads only the ball's body and
// the contacts the physics layer reports.
//
// The rolling sound is a few loops of rising pitch played together, each at the share of
// the volume the speed gives it (an equal-power cross-fade between neighbours). Every loop's
// volume moves towards its aim at a limited rate in real time, so pausing fades the roll out
// and resuming fades it back in, instead of a cut (heard as a pop).
#pragma once

#include <memory>
#include <vector>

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
  static constexpr float kRollVolume = 0.6f;
  // The roll's volume changes by at most its full volume in this time.
  static constexpr float kRollFadeSeconds = 0.25f;
  static constexpr float kHitVolume = 0.9f;
  // Hits closer together than this are one sound: a ball settling into a corner touches
  // two walls at once.
  static constexpr float kHitGapSeconds = 0.06f;

  // The knock plays through the AudioSource on the ball's own object, so the player's
  // volume applies to it like to any sound.
  std::vector<std::shared_ptr<const Sound>> rollClips;  // lowest pitch first

  // 0..1: how loud the rolling is at `speed`, and how loud a hit at `speed` is.
  static float RollLoudness(float speed);
  // The share of the roll's volume that loop `index` of `count` plays at `speed`: the
  // slowest speeds on the lowest loop, the fastest on the highest. The squares add to 1.
  static float RollShare(float speed, int index, int count);
  // The volume the loop `index` plays at now (tests).
  float RollVolume(int index) const;
  static float HitLoudness(float speed);
  float LastHitLoudness() const { return lastHitLoudness_; }  // 0 before any hit (tests)

  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnCollisionEnter(const Collision2D& collision) override;
  void ResetComputedState() override;

 private:
  void StopLoops();

  struct Loop {
    int id = -1;
    float volume = 0;
  };
  std::vector<Loop> loops_;
  float pitchSpeed_ = 0;  // the speed the loops' shares follow, held while paused
  float lastHitLoudness_ = 0;
  double lastHitTime_ = -1;
};

}  // namespace tw
