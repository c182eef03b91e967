// SPDX-License-Identifier: MIT
// The editor, scene kEditorScene: a board of a preset size, the tools that paint walls and
// place the pieces of both modes, undo and redo, zoom, and the game's validator on every step.
// Its behaviour is the controller's (editor/EditorController.h); this is its layout.
#pragma once

namespace tw {

class Engine;

// The editor's build index (0 to 2 are the game's own, 3 a shared level's).
inline constexpr int kEditorScene = 4;

void BuildEditorScene(Engine& engine);

}  // namespace tw
