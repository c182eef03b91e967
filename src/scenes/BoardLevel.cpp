// SPDX-License-Identifier: MIT
#include "scenes/BoardLevel.h"

#include "maps/MapDecoder.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace tw {

// Makes a level in two stages, so that a caller can stop at an empty, active root or go on and
// decode a map under it.
void BoardLevel::Decode(const Image& map) {
  root.SetActive(false);
  decoder.LoadMap(map);
}

BoardLevel CreateBoardLevel(Engine& engine, Mode mode, const BoardTemplates& templates,
                            const char* name) {
  SceneObject& root = engine.CreateObject(name);
  auto& decoder = root.AddComponent<MapDecoder>(mode);
  AssignTemplates(decoder, templates);
  // Both members are references: copies share the same objects, and are usable only while the root
  // exists.
  return {root, decoder};
}

BoardLevel DecodeBoard(Engine& engine, Mode mode, const BoardTemplates& templates, const Image& map,
                       const char* name) {
  BoardLevel level = CreateBoardLevel(engine, mode, templates, name);
  level.Decode(map);
  return level;
}

}  // namespace tw
