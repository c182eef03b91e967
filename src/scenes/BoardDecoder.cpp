// SPDX-License-Identifier: MIT
#include "scenes/BoardDecoder.h"

#include "maps/MapDecoder.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "solver/BoardReader.h"

namespace tw {

namespace {

template <Mode M>
CellGrid DecodeWith(Engine& engine, const BoardTemplates& t, const Image& map) {
  // As in the game: the decoder works under an inactive level root, so nothing wakes up.
  SceneObject& root = engine.CreateObject("BoardReaderLevel");
  root.SetActive(false);
  auto& decoder = root.AddComponent<MapDecoderOf<M>>();
  decoder.wall = t.wall;
  decoder.ball = t.ball;
  decoder.exit = t.exit;
  decoder.timeBoost = t.timeBoost;
  decoder.teleport = t.teleport;
  decoder.teleportExit = t.teleportExit;
  if constexpr (M == Mode::TWO) decoder.keyObj = t.keyObj;
  decoder.LoadMap(map);
  CellGrid grid = ReadBoard(root, decoder);
  engine.Destroy(root);
  return grid;
}

}  // namespace

BoardDecoder::BoardDecoder(Engine& engine, Mode mode)
    : engine_(engine), mode_(mode), templates_(CreateBoardTemplates(engine, mode)) {}

CellGrid BoardDecoder::Decode(const Image& map) const {
  return mode_ == Mode::TWO ? DecodeWith<Mode::TWO>(engine_, templates_, map)
                            : DecodeWith<Mode::ONE>(engine_, templates_, map);
}

ValidationReport ValidateMap(const BoardDecoder& decoder, const Image& map) {
  return ValidateBoard(map, decoder.mode(), decoder.Decode(map));
}

}  // namespace tw
