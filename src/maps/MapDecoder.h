// SPDX-License-Identifier: MIT
// The map decoders: turn one map image into the objects of a level, as direct children of
// the level root that carries the decoder (and the level controller).
//
// Level-image format. Pixel (x, y) is one cell, (0, 0) the bottom-left pixel; its colour is
// snapped onto the mode's palette (RealColor.h) and, in this order of precedence, gives
// blue: a ball, red: an exit, green: a time boost, yellow: a teleport, magenta: a teleport
// exit, cyan (mode two only): a key, black: a wall pixel; anything else is an empty cell.
// Only exactly opaque black pixels join wall runs: each straight horizontal or vertical run
// becomes one run of the board's wall layer (a WallLayer on the "Walls" child, made first),
// standing, drawn and colliding as a wall object of the wall template stretched over it
// would; a lone black pixel makes none. Four border walls frame the
// board, which has one more column and row than the image, and the board is fitted to the
// main camera below the in-play strip (FitBoard in BoardCamera.h).
//
// The level controller walks the children in creation order: the wall layer, then the pieces
// as the scan finds them, column by column from the left, bottom to top. The layer's runs
// are in the same scan order, each added when it is found, then the four border walls.
//
// Mode two also remembers the exit and the key it made (exitObj, key) for the exit lock:
// both lose the "(Clone)" of their name, the exit starts hidden, the key shown. Those two
// are handles: the level's objects are destroyed when it ends, and the handles then read
// empty until the next map replaces them.
//
// Missing templates are skipped (no object), an image without pixels builds nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Mode.h"
#include "maps/RealColor.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Image.h"
#include "platform/Math.h"

namespace tw {

class Camera;
class SceneObject;
class WallLayer;

// The name of the object that carries a board's WallLayer.
inline constexpr const char* kWallLayerName = "Walls";

// Wall pictures are read for their width; a template without one counts as this wide.
constexpr float kDefaultWallPictureWidth = 100;

// `name` with every "(Clone)" removed, in one left-to-right pass: how mode two names its
// exit and key (a template's own "(Clone)" goes too).
std::string WithoutCloneMarks(std::string name);

class MapDecoder : public Behaviour<MapDecoder> {
 public:
  explicit MapDecoder(Mode mode = Mode::ONE) : mode_(mode) {}

  Mode mode() const { return mode_; }

  // Templates, set when the scene is authored.
  ObjectHandle wall;
  ObjectHandle ball;
  ObjectHandle exit;
  ObjectHandle timeBoost;
  ObjectHandle teleport;
  ObjectHandle teleportExit;
  ObjectHandle keyObj;  // mode two: template of the key

  // Mode two, for the level controller's lock: the key and the exit made last (the exit
  // hidden until the key is collected). Empty in mode one.
  ObjectHandle key;
  ObjectHandle exitObj;

  // Builds the level of `map` under this decoder's object. Only adds objects; the caller
  // has cleared the previous level. Call it while the level root is inactive, so that the
  // pieces wait until the controller starts the level.
  void LoadMap(const Image& map);

  // The geometry of the last map, for the tools and tests. World units are screen pixels
  // / 100; cell (x, y) lies at (x, y) * UnitSize() - Offset().
  Vec2 Offset() const { return offset; }
  Vec2 MapSize() const { return mapSize; }  // (W + 1, H + 1) cells
  float UnitSize() const { return unitSize; }
  float PixelSize() const { return pixelSize; }
  float MapRatio() const { return mapRatio; }
  float ScreenRatio() const { return screenRatio; }
  float Width() const { return width; }
  float Height() const { return height; }
  float ObjScale() const { return objScale; }

  void ResetComputedState() override;

 private:
  // The board's geometry for a W x H map on `camera` (FitBoard).
  void Fit(int W, int H, const Camera& camera);
  // Clones one piece at cell `pos`; returns the clone, or nullptr without a template.
  SceneObject* CreateObject(const ObjectHandle& obj, Vec2 pos);
  // The board's wall layer, as the wall template's picture and box; none without a template.
  void MakeWallLayer();
  // One wall run from `startPos` up to, not including, `endPos` (cell coordinates).
  void CreateWall(Vec2 startPos, Vec2 endPos);
  // Mode two only.
  void CreateExitObject(const ObjectHandle& obj, Vec2 pos);
  void CreateKeyObject(const ObjectHandle& obj, Vec2 pos);

  void PlaceExit(Vec2 pos);
  bool PlaceKey(Color rounded, Vec2 pos);
  void HandleWallPixel(const Image& map, int x, int y);
  void BuildRun(const Image& map, int x, int y, bool horizontal);
  std::size_t Cell(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(mapWidth) +
           static_cast<std::size_t>(x);
  }

  Mode mode_;
  Vec2 offset;
  Vec2 mapSize;
  float unitSize = 0;
  float pixelSize = 0;
  float mapRatio = 0;
  float screenRatio = 0;
  float width = 0;
  float height = 0;
  float objScale = 0;

  // Only during LoadMap: the image size and the two run grids (1 = covered by a run).
  int mapWidth = 0;
  int mapHeight = 0;
  std::vector<std::uint8_t> horizontalRuns;
  std::vector<std::uint8_t> verticalRuns;
  WallLayer* walls_ = nullptr;
  float wallPictureWidth_ = kDefaultWallPictureWidth;
};

// Fills a decoder's template fields from a set with the same field names (the scene's
// BoardTemplates): wall, ball, exit, timeBoost, teleport, teleportExit and keyObj (empty in
// mode one, whose decoder never reads it).
template <class Templates>
void AssignTemplates(MapDecoder& decoder, const Templates& templates) {
  decoder.wall = templates.wall;
  decoder.ball = templates.ball;
  decoder.exit = templates.exit;
  decoder.timeBoost = templates.timeBoost;
  decoder.teleport = templates.teleport;
  decoder.teleportExit = templates.teleportExit;
  decoder.keyObj = templates.keyObj;
}

}  // namespace tw
