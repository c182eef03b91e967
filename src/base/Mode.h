// SPDX-License-Identifier: MIT
// The two game modes: one (Classic) and two (Keys). A mode is a value: a scene knows its
// mode, and the components of its board and menu read it where the modes differ (a ball's
// speed, the key and the exit's lock, the progress key, the achievement identifiers).
#pragma once

namespace tw {

enum class Mode { ONE, TWO };

// Whether the mode's boards have a key, which locks the exit until the ball takes it.
constexpr bool ModeHasKey(Mode mode) { return mode == Mode::TWO; }

}  // namespace tw
