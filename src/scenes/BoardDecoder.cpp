// SPDX-License-Identifier: MIT
#include "scenes/BoardDecoder.h"

#include "platform/Engine.h"
#include "scenes/BoardLevel.h"
#include "solver/BoardReader.h"

namespace tw {

// Turns a map into the solver's grid by building a real level, reading it back and destroying it,
// with one set of templates serving every Decode.
BoardDecoder::BoardDecoder(Engine& engine, Mode mode)
    : engine_(engine), mode_(mode), templates_(CreateBoardTemplates(engine, mode)) {}

CellGrid BoardDecoder::Decode(const Image& map) const {
  BoardLevel level = DecodeBoard(engine_, mode_, templates_, map, "BoardReaderLevel");
  CellGrid grid = ReadBoard(level.root, level.decoder);
  // Only now, since ReadBoard needs both the root and its decoder.
  engine_.Destroy(level.root);
  return grid;
}

ValidationReport ValidateMap(const BoardDecoder& decoder, const Image& map) {
  return ValidateBoard(map, decoder.mode(), decoder.Decode(map));
}

}  // namespace tw
