// SPDX-License-Identifier: MIT
// How much a map and a level pack may hold. A map is at most kMaxMapSide pixels a side
// (platform/PngFile.h); within that, a map of nothing but pieces would make a hundred
// thousand balls and never finish a frame, and a pack of a million levels would take
// gigabytes just to list them. These limits are far above any playable level and far below
// what hurts; the messages name them so an author knows what to change.
#pragma once

#include <cstddef>
#include <string>

#include "platform/Image.h"

namespace tw {

// Pieces: balls, exits, time boosts, teleports, teleport exits and keys (walls are merged
// into runs and do not count).
constexpr std::size_t kMaxPiecesPerMap = 1000;
constexpr std::size_t kMaxLevelsPerPack = 1000;
// A pack.json of kMaxLevelsPerPack levels with long names is well under 200 KB.
constexpr std::size_t kMaxPackFileBytes = 1u << 20;
// Seconds, for a level's timeLimit and a pack's timeBoostAmount.
constexpr long long kMaxSeconds = 100000;

// The cells of `map` whose colour makes a piece in either mode (a key's cyan counts in mode
// one too, where it is an empty cell: the bound is the same for both modes).
std::size_t CountPieceCells(const Image& map);

// False, with "<name>: N pieces; a map may hold at most kMaxPiecesPerMap" in `error`, when
// the map holds too many pieces.
bool CheckPieceLimit(const Image& map, const std::string& name, std::string& error);

}  // namespace tw
