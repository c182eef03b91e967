// SPDX-License-Identifier: MIT
// The editor's Check: the autoplay bot plays a board headless in the real level scene, on
// an engine of its own, then the human model does; the time limit follows from their times
// by the rule of the shipped levels (FairTimeLimit, as the level generator sets them).
#pragma once

#include "base/Mode.h"
#include "editor/EditorSession.h"
#include "platform/Image.h"

namespace tw {

// Extra draws of the teleports' random exits the bot plays when its route used one, so the
// limit is fair to a player whose luck is worse than the bot's.
constexpr unsigned kProofTeleportDraws = 4;

LevelProof ProveLevel(const Image& map, Mode mode);

}  // namespace tw
