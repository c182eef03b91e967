// SPDX-License-Identifier: MIT
// The front screen, scene 0: the title, Play (which opens the mode-select panel), how to
// play, the achievements list, settings, about, the two store pages, and the loading screen
// shown while a mode's scene loads behind it.
#pragma once

namespace tw {

class Engine;

// The build indices of the two mode scenes, as the mode-select buttons load them.
inline constexpr int kClassicSceneIndex = 1;
inline constexpr int kKeysSceneIndex = 2;

void BuildFrontScene(Engine& engine);

}  // namespace tw
