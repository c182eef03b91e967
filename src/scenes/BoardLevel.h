// SPDX-License-Identifier: MIT
// A board as the game decodes it: a level root carrying a map decoder of the scene's mode,
// handed the scene's templates. The mode scene builds its level on one; the solver's board
// reader, the tools, the tests and the benchmarks decode their maps on one, so that every
// one of them meets exactly the board a player does. The decoder fits the board to the
// main camera (maps/BoardCamera.h).
#pragma once

#include "base/Mode.h"
#include "scenes/Templates.h"

namespace tw {

class Engine;
class Image;
class MapDecoder;
class SceneObject;

struct BoardLevel {
  SceneObject& root;
  MapDecoder& decoder;

  // Builds `map` under the root as the level controller does: with the root inactive, so
  // that nothing on the board wakes up before the level starts. Only adds objects.
  void Decode(const Image& map);
};

// A new level root `name` with a decoder of `mode` and `templates`, active as the mode
// scene wants it (its level controller hides the root as it starts).
BoardLevel CreateBoardLevel(Engine& engine, Mode mode, const BoardTemplates& templates,
                            const char* name = "Level");

// A new level root with `map` decoded under it, left inactive.
BoardLevel DecodeBoard(Engine& engine, Mode mode, const BoardTemplates& templates, const Image& map,
                       const char* name = "Level");

}  // namespace tw
