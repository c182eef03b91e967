// SPDX-License-Identifier: MIT
// The first-appearance hints' memory: which kinds of piece the player has been shown, one
// bit per kind, in the preference store. Cleared from the settings panel to see them again.
#pragma once

namespace tw {

inline constexpr const char* kHintsSeenKey = "hints.seen";
// Every kind seen: how the autoplay and the tools play, as a player who has read them all
// (a hint up for reading holds the clock, which a level's limit must not count on).
inline constexpr int kAllHintsSeen = ~0;

}  // namespace tw
