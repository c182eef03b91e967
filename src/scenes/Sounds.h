// SPDX-License-Identifier: MIT
// The game's sounds, synthesized by code on first use and shared (a Sound is immutable, so
// any thread may make or play them).
#pragma once

#include <memory>

#include "platform/Audio.h"

namespace tw {

std::shared_ptr<const Sound> ButtonClickSound();  // a short soft tick
std::shared_ptr<const Sound> ExitSound();         // a rising major arpeggio: level done
std::shared_ptr<const Sound> TeleportSound();     // a quick upward sweep with a shimmer
std::shared_ptr<const Sound> TimeBoostSound();    // two bright bell notes
std::shared_ptr<const Sound> KeySound();          // a jingle of high notes
std::shared_ptr<const Sound> AlarmSound();        // three urgent beeps: out of time
std::shared_ptr<const Sound> LockedSound();       // two soft low knocks: a locked level
std::shared_ptr<const Sound> HitSound();          // a short wooden knock: the ball hits a wall
std::shared_ptr<const Sound> RollSound();  // a soft rumble that loops seamlessly: the ball rolling

}  // namespace tw
