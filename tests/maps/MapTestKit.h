// SPDX-License-Identifier: MIT
// Shared by the map decoder tests: a level root with a decoder and the game's own templates
// on a 1080 x 1920 camera, maps drawn as text, and the board read back in cell coordinates.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "maps/BoardCamera.h"
#include "maps/MapDecoder.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/WallLayer.h"
#include "scenes/BoardLevel.h"
#include "scenes/Templates.h"

namespace tw::testing {

// A map drawn as text, top row first (as the picture is seen):
//   '.' white   '#' opaque black   'B' blue   'R' red   'G' green   'Y' yellow
//   'M' magenta 'C' cyan   'd' dark grey (10, 10, 10)   't' transparent black
inline Image DrawMap(const std::vector<std::string>& rowsTopDown) {
  const int h = static_cast<int>(rowsTopDown.size());
  const int w = h > 0 ? static_cast<int>(rowsTopDown[0].size()) : 0;
  Image image = Image::Filled(w, h, Color::White());
  for (int row = 0; row < h; ++row) {
    for (int x = 0; x < w; ++x) {
      Color c = Color::White();
      switch (rowsTopDown[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)]) {
        case '#':
          c = {0, 0, 0, 1};
          break;
        case 'B':
          c = {0, 0, 1, 1};
          break;
        case 'R':
          c = {1, 0, 0, 1};
          break;
        case 'G':
          c = {0, 1, 0, 1};
          break;
        case 'Y':
          c = {1, 1, 0, 1};
          break;
        case 'M':
          c = {1, 0, 1, 1};
          break;
        case 'C':
          c = {0, 1, 1, 1};
          break;
        case 'd':
          c = Color::FromBytes(10, 10, 10);
          break;
        case 't':
          c = {0, 0, 0, 0};
          break;
        default:
          break;
      }
      image.SetPixel(x, h - 1 - row, c);
    }
  }
  return image;
}

// A square wall picture `pixelWidth` pixels wide at 100 pixels per unit, pivot at the middle
// of its bottom edge, like the game's own.
inline std::shared_ptr<const Sprite> WallPicture(int pixelWidth) {
  auto texture = std::make_shared<Texture>();
  texture->width = pixelWidth;
  texture->height = pixelWidth;
  texture->rgba.assign(static_cast<std::size_t>(pixelWidth * pixelWidth) * 4, 255);
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = texture;
  sprite->pixelsPerUnit = 100;
  sprite->pivot = {0.5f, 0};
  return sprite;
}

// The game's templates for a mode, by the decoder's field name ("keyObj" in mode two only).
struct TemplateSet {
  BoardTemplates all;
  std::map<std::string, ObjectHandle> byKind;
  SceneObject& Get(const std::string& kind) const { return *byKind.at(kind).Get(); }
};

inline TemplateSet MakeTemplates(Engine& engine, Mode mode) {
  const BoardTemplates t = CreateBoardTemplates(engine, mode);
  TemplateSet set;
  set.all = t;
  set.byKind = {{"wall", t.wall},         {"ball", t.ball},
                {"exit", t.exit},         {"timeBoost", t.timeBoost},
                {"teleport", t.teleport}, {"teleportExit", t.teleportExit}};
  if (t.keyObj) set.byKind["keyObj"] = t.keyObj;
  return set;
}

// A cell rectangle: what a wall covers, in cell units, a cell (x, y) being
// [x - 0.5, x + 0.5] x [y, y + 1].
struct CellBox {
  float left = 0;
  float right = 0;
  float bottom = 0;
  float top = 0;
  friend bool operator==(const CellBox& a, const CellBox& b) {
    auto near = [](float p, float q) { return std::fabs(p - q) < 1e-3f; };
    return near(a.left, b.left) && near(a.right, b.right) && near(a.bottom, b.bottom) &&
           near(a.top, b.top);
  }
  friend std::ostream& operator<<(std::ostream& os, const CellBox& b) {
    return os << "[" << b.left << ".." << b.right << "] x [" << b.bottom << ".." << b.top << "]";
  }
};

// The cells a run of `n` cells covers, from its first cell.
inline CellBox HorizontalRun(int x, int y, int n) {
  return {static_cast<float>(x) - 0.5f, static_cast<float>(x + n) - 0.5f, static_cast<float>(y),
          static_cast<float>(y + 1)};
}
inline CellBox VerticalRun(int x, int y, int n) {
  return {static_cast<float>(x) - 0.5f, static_cast<float>(x) + 0.5f, static_cast<float>(y),
          static_cast<float>(y + n)};
}

// One level root with a decoder of `mode`, on the camera a 1080 x 1920 portrait screen gets
// from the level controller (orthographic size = screen height / 200).
class LevelFixture {
 public:
  explicit LevelFixture(Mode mode = Mode::ONE, int screenWidth = 1080, int screenHeight = 1920) {
    SetScreen(screenWidth, screenHeight);
    // After the camera: the templates size their glow from it.
    templates = MakeTemplates(engine, mode);
    const BoardLevel level = CreateBoardLevel(engine, mode, templates.all);
    root = &level.root;
    decoder = &level.decoder;
  }

  void SetScreen(int screenWidth, int screenHeight) {
    FitBoardCamera(engine.mainCamera(), screenWidth, screenHeight);
  }

  void Load(const Image& map) { BoardLevel{*root, *decoder}.Decode(map); }

  // The template kind a child was cloned from, by its name.
  std::string KindOf(const SceneObject& child) const {
    for (const auto& [kind, handle] : templates.byKind) {
      const std::string& name = handle->name;
      if (child.name == name + "(Clone)" || child.name == name) return kind;
    }
    return "?";
  }

  // The root's children but its wall layers: the pieces, in creation order.
  std::vector<SceneObject*> Pieces() const {
    std::vector<SceneObject*> found;
    for (const auto& child : root->Children()) {
      if (!child->GetComponent<WallLayer>()) found.push_back(child.get());
    }
    return found;
  }

  // Every wall run, in the order the decoder found them (a second map's layer after the
  // first's), where a wall object of the template would stand.
  struct WallPlace {
    Vec3 position;  // world
    Vec3 scale;     // the layer stands unscaled on the root: its local scale
  };
  std::vector<WallPlace> Walls() const {
    std::vector<WallPlace> walls;
    for (const auto& child : root->Children()) {
      const auto* layer = child->GetComponent<WallLayer>();
      if (!layer) continue;
      for (std::size_t i = 0; i < layer->RunCount(); ++i) {
        walls.push_back({layer->RunPosition(i), layer->RunScale(i)});
      }
    }
    return walls;
  }

  std::vector<SceneObject*> Children(const std::string& kind) const {
    std::vector<SceneObject*> found;
    for (const auto& child : root->Children()) {
      if (KindOf(*child) == kind) found.push_back(child.get());
    }
    return found;
  }

  // The cell a piece stands on, from its world position.
  Vec2 CellOf(const SceneObject& piece) const {
    Vec3 p = piece.Position();
    return {(p.x + decoder->Offset().x) / decoder->UnitSize(),
            (p.y + decoder->Offset().y) / decoder->UnitSize()};
  }

  // What a wall covers, from its world placement and its picture.
  CellBox BoxOf(const WallPlace& wall) const {
    const auto* renderer = templates.Get("wall").GetComponent<SpriteRenderer>();
    Vec2 size = renderer ? renderer->SpriteSize() : Vec2{1, 1};
    Vec2 pivot = renderer ? renderer->sprite->pivot : Vec2{0.5f, 0};
    Vec3 p = wall.position;
    Vec3 s = wall.scale;
    float x0 = p.x - pivot.x * size.x * s.x;
    float x1 = p.x + (1 - pivot.x) * size.x * s.x;
    float y0 = p.y - pivot.y * size.y * s.y;
    float y1 = p.y + (1 - pivot.y) * size.y * s.y;
    auto cx = [&](float wx) { return (wx + decoder->Offset().x) / decoder->UnitSize(); };
    auto cy = [&](float wy) { return (wy + decoder->Offset().y) / decoder->UnitSize(); };
    return {cx(std::fmin(x0, x1)), cx(std::fmax(x0, x1)), cy(std::fmin(y0, y1)),
            cy(std::fmax(y0, y1))};
  }

  std::vector<CellBox> WallBoxes() const {
    std::vector<CellBox> boxes;
    for (const WallPlace& w : Walls()) boxes.push_back(BoxOf(w));
    return boxes;
  }

  // The walls that come from the map's pixels: every wall but the four border walls last.
  std::vector<CellBox> InnerWallBoxes() const {
    std::vector<CellBox> boxes = WallBoxes();
    EXPECT_GE(boxes.size(), 4u) << "the border walls are missing";
    if (boxes.size() >= 4) boxes.resize(boxes.size() - 4);
    return boxes;
  }

  Engine engine;
  TemplateSet templates;
  SceneObject* root = nullptr;
  MapDecoder* decoder = nullptr;
};

inline void ExpectVec3Near(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace tw::testing
