// SPDX-License-Identifier: MIT
#include "scenes/BoardDecoder.h"

#include "maps/MapDecoder.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "solver/BoardReader.h"

namespace tw {

namespace {

CellGrid DecodeWith(Engine& engine, Mode mode, const BoardTemplates& t, const Image& map) {
  // As in the game: the decoder works under an inactive level root, so nothing wakes up.
  SceneObject& root = engine.CreateObject("BoardReaderLevel");
  root.SetActive(false);
  auto& decoder = root.AddComponent<MapDecoder>(mode);
  AssignTemplates(decoder, t);
  decoder.LoadMap(map);
  CellGrid grid = ReadBoard(root, decoder);
  engine.Destroy(root);
  return grid;
}

}  // namespace

BoardDecoder::BoardDecoder(Engine& engine, Mode mode)
    : engine_(engine), mode_(mode), templates_(CreateBoardTemplates(engine, mode)) {}

CellGrid BoardDecoder::Decode(const Image& map) const {
  return DecodeWith(engine_, mode_, templates_, map);
}

ValidationReport ValidateMap(const BoardDecoder& decoder, const Image& map) {
  return ValidateBoard(map, decoder.mode(), decoder.Decode(map));
}

}  // namespace tw
