// SPDX-License-Identifier: MIT
// The first-appearance hints' memory: which kinds of piece the player has been shown, one
// bit per kind, in the preference store. Cleared from the settings panel to see them again.
#pragma once

namespace tw {

inline constexpr const char* kHintsSeenKey = "hints.seen";

}  // namespace tw
