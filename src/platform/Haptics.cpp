// SPDX-License-Identifier: MIT
#include "platform/Haptics.h"

#include <cmath>

#include "platform/Engine.h"

namespace tw {

// Forwards a rumble only when engine, haptics system and player setting allow it; strength is
// capped at 1, and NaN fails the `> 0` tests.
void Rumble(float strength, float seconds) {
  if (!Engine::Exists()) return;
  Engine& engine = Engine::Current();
  HapticsSystem* haptics = engine.systems().haptics;
  if (!haptics || !engine.settings().haptics) return;
  if (!(strength > 0) || !(seconds > 0) || !std::isfinite(seconds)) return;
  haptics->Rumble(strength > 1 ? 1.0f : strength, seconds);
}

}  // namespace tw
