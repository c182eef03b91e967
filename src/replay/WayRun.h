// SPDX-License-Identifier: MIT
// The way through a level, made into a run to watch: for a player who keeps running out of
// time, the game shows the way its own solver finds (PlanFrom, the bot's plans) with the
// level's balls rolling along it, through the watch screen they already know. Each ball in
// turn follows the corridors' centre lines from its start: it picks up speed along every
// straight and slows into every turn, pauses a person's reaction time at the corner, takes
// the time boosts it rolls over and, in Keys, the key before the exit; where the only way
// on is a teleport it jumps to a teleport exit the way continues from.
//
// A way made up rather than played through the physics, because it must never fail or
// wander: a demonstration that misses a turn teaches nothing, and the straight lines
// between the corners are what a player is to take away from it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/Mode.h"
#include "platform/Math.h"
#include "replay/RunRecording.h"
#include "solver/CellGrid.h"

namespace tw {

// A person's pace who knows the way: the top speed along a straight, in cells a second, and
// the pause at each turn (the human model's reaction time, solver/Bot.h). A straight's mean
// speed is two thirds of its top, 0.2 s a cell, a little quicker than the human model's 0.22
// (fitted over the levels' tables, docs/levels.md) as it never errs: the shipped levels'
// ways take about their par, half their limit (docs/records.md).
inline constexpr double kWayCellsPerSecond = 7.5;
inline constexpr double kWayTurnSeconds = 0.25;
// A ball that arrives on a teleport stands on it this long before it jumps.
inline constexpr double kWayJumpSeconds = 0.4;

// The way for balls at `places` (in cells, BoardGeometry::ToCell of each ball's position, as
// the recorder takes them; in the level's order) on
// `board`, as a run of `mode` on the map of `mapChecksum`. A ball without a way (none on a
// map the validator passes) stays where it is. nullptr only for a board without balls.
std::shared_ptr<const RunRecording> WayRun(const CellGrid& board, const std::vector<Vec2>& places,
                                           Mode mode, std::uint32_t mapChecksum);

}  // namespace tw
