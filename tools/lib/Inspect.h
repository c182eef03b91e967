// SPDX-License-Identifier: MIT
// `tiltwick-level inspect MAP.png [--mode one|two] [--screen WxH] [--json]`: decodes a map
// with the game's own decoder and templates, on a headless camera of the given screen, and
// shows the board the level controller would get: the fitted geometry, every piece in child
// order (the order the controller walks them), then every run of the board's wall layer in
// the order the decoder found them (named "Wall", as a wall object of the template would
// stand), in world units with the level root at the origin.
//
// --json prints exactly
//   {"map": {"width": W, "height": H},
//    "board": {"unitSize": f, "pixelSize": f, "objScale": f, "offset": [x, y],
//              "mapSize": [W+1, H+1]},
//    "objects": [{"template": "wall|ball|exit|timeBoost|teleport|teleportExit|keyObj",
//                 "name": "...", "position": [x, y, z], "scale": [x, y, z],
//                 "active": true}, ...]}
// with one object per line. Without it: a short summary for a level author.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "LevelCommand.h"
#include "base/Mode.h"
#include "platform/Handle.h"
#include "platform/Image.h"
#include "platform/Math.h"
#include "scenes/Templates.h"

namespace tw {

class Engine;

// Sets the main camera as the level controller does for a screen of this size, by the
// game's own rule (maps/BoardCamera.h).
void SetBoardCamera(Engine& engine, ScreenSize screen);

struct InspectedObject {
  std::string kind;  // the template's field name: "wall", "ball", ..., "keyObj"; "?" if unknown
  std::string name;
  Vec3 position;  // world
  Vec3 scale;     // local (the level root is unscaled)
  bool active = true;
};

struct Inspection {
  Mode mode = Mode::ONE;
  int mapWidth = 0;
  int mapHeight = 0;
  ScreenSize screen;
  float unitSize = 0;
  float pixelSize = 0;
  float objScale = 0;
  Vec2 offset;
  Vec2 mapSize;
  std::vector<InspectedObject> objects;  // the pieces in child order, then the walls
  // What the decoded board itself says about the map (the validator goes further).
  std::vector<std::string> warnings;

  int Count(const std::string& kind) const;
};

// Decodes `map` with `templates` (scenes/Templates.h) on a new level root at the origin of
// `engine`, with the main camera set to `screen` (SetBoardCamera). The root is destroyed
// again; it goes at the end of the engine's next frame.
Inspection InspectMap(Engine& engine, const Image& map, Mode mode, ScreenSize screen,
                      const BoardTemplates& templates);

// The --json text, with a line break at the end.
std::string InspectionJson(const Inspection& inspection);
// The human summary; `file` names the map in its first line.
std::string InspectionSummary(const Inspection& inspection, const std::string& file);

// The subcommand. Creates its own Engine, so none may exist when it is called.
int RunInspect(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
extern const char* const kInspectUsage;

}  // namespace tw
