// SPDX-License-Identifier: MIT
// Decoding a map into the board the solver reasons about, with the game's own decoder and
// object templates, so the validator and the bot see exactly the walls and pieces a player
// meets.
#pragma once

#include "base/Mode.h"
#include "platform/Image.h"
#include "scenes/Templates.h"
#include "solver/CellGrid.h"
#include "solver/Validate.h"

namespace tw {

class Engine;

// Decodes maps with the game's own decoder and templates for one mode and reads the boards
// back. The templates are made once, in the engine's current scene; each map is decoded on
// a scratch level root that is destroyed again (gone at the end of the engine's next
// frame). The engine's main camera decides the fit, as in the game.
class BoardDecoder {
 public:
  BoardDecoder(Engine& engine, Mode mode);
  CellGrid Decode(const Image& map) const;
  Mode mode() const { return mode_; }

 private:
  Engine& engine_;
  Mode mode_;
  BoardTemplates templates_;
};

// Decodes `map` with `decoder` and validates the board it makes.
ValidationReport ValidateMap(const BoardDecoder& decoder, const Image& map);

}  // namespace tw
