// SPDX-License-Identifier: MIT
// The pause panel: a card over the dimmed board (resume, restart, the levels, home,
// settings), and the settings panel it opens, above it.
#pragma once

#include "scenes/MenuBuilder.h"

namespace tw {

// The panel "Pause", hidden; the back key resumes the level.
SceneObject& BuildPausePanel(MenuBuilder& b);

// The settings panel of a mode scene, its buttons clicking as the mode's others do. Built
// after the pause panel, so that it opens above the pause card; closing it comes back there.
void BuildModeSettings(MenuBuilder& b);

}  // namespace tw
