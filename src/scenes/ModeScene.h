// SPDX-License-Identifier: MIT
// The two mode scenes: the level root with its decoder and level controller, the board's
// templates, the menu UI and the pause keys, fed by the mode's level pack.
#pragma once

#include <vector>

#include "base/Mode.h"
#include "platform/SceneLoader.h"

namespace tw {

class Engine;

struct LevelPack;

// The mode's asset work (worker-thread safe): the pack first, as the scene's assets, then
// its pictures and sounds. A pack that cannot be read gives an empty level list, its reason
// in the pack's `error` and one line on standard error, so the scene still opens and says
// on screen why it has no levels.
std::vector<LoadStep> ModeLoadSteps(Mode mode);

void BuildModeScene(Engine& engine, Mode mode, const LevelPack& pack);

// Opens level `index` (0-based) of the mode scene now loaded, through its menu as a tap on
// the grid would, after the scene's first-frame setup. False outside a mode scene or for a
// level the pack does not have. For screenshots, tools and trying a level.
bool OpenLevel(Engine& engine, int index);

}  // namespace tw
