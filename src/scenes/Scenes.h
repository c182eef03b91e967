// SPDX-License-Identifier: MIT
// Registers the game's scenes with the engine by build index: 0 the front screen, 1 mode
// one, 2 mode two.
#pragma once

namespace tw {

class Engine;

void RegisterScenes(Engine& engine);

}  // namespace tw
