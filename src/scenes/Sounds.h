// SPDX-License-Identifier: MIT
// The game's sounds, synthesized by code on first use and shared (a Sound is immutable, so
// any thread may make or play them).
#pragma once

#include <memory>
#include <vector>

#include "platform/Audio.h"

namespace tw {

std::shared_ptr<const Sound> ButtonClickSound();  // a short soft tick
inline constexpr float kClickVolume = 0.6f;       // the tick's volume on every canvas
std::shared_ptr<const Sound> ExitSound();         // a rising major arpeggio: level done
std::shared_ptr<const Sound> TeleportSound();     // a quick upward sweep with a shimmer
std::shared_ptr<const Sound> TimeBoostSound();    // two bright bell notes
std::shared_ptr<const Sound> KeySound();          // a jingle of high notes
std::shared_ptr<const Sound> AlarmSound();        // three urgent beeps: out of time
std::shared_ptr<const Sound> LockedSound();       // two soft low knocks: a locked level
inline constexpr float kLockedVolume = 0.7f;      // the knocks' volume: "not yet", not an alarm
std::shared_ptr<const Sound> HitSound();          // a short wooden knock: the ball hits a wall
// The ball rolling: soft rumbles that loop seamlessly, one per pitch band, lowest first;
// the ball cross-fades them by its speed.
inline constexpr int kRollBands = 3;
std::shared_ptr<const Sound> RollSound(int band);
std::vector<std::shared_ptr<const Sound>> RollSounds();

}  // namespace tw
