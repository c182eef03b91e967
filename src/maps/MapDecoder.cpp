// SPDX-License-Identifier: MIT
#include "maps/MapDecoder.h"

#include "maps/BoardCamera.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/WallLayer.h"

namespace tw {

namespace {

// Walls are drawn in pure opaque black; a pixel that only rounds to black (dark grey, a
// transparent pixel) is a wall pixel that never joins a run.
bool IsExactlyBlack(const Image& map, int x, int y) { return map.GetPixel(x, y) == Color::Black(); }

// The width in pixels of the wall template's picture. A template without a picture, or
// with an empty one, counts as the usual 100 pixel wide picture instead of dividing by 0.
float WallPictureWidth(const SceneObject& wallTemplate) {
  const auto* renderer = wallTemplate.GetComponentInChildren<SpriteRenderer>();
  if (!renderer || !renderer->sprite || !renderer->sprite->texture ||
      renderer->sprite->texture->width <= 0) {
    return kDefaultWallPictureWidth;
  }
  return static_cast<float>(renderer->sprite->texture->width);
}

// The layer draws and collides its runs as the wall template's picture and box would.
void TakeLook(WallLayer& layer, const SceneObject& wallTemplate) {
  if (const auto* renderer = wallTemplate.GetComponentInChildren<SpriteRenderer>()) {
    layer.sprite = renderer->sprite;
    layer.color = renderer->color;
    layer.materialColor = renderer->materialColor;
    layer.sortingOrder = renderer->sortingOrder;
    layer.shadow = renderer->shadow;
  }
  if (const auto* box = wallTemplate.GetComponentInChildren<BoxCollider2D>()) {
    layer.boxSize = box->size;
    layer.boxOffset = box->offset;
  } else {
    layer.boxSize = {0, 0};  // a template without a collider makes walls nothing runs into
  }
  layer.Touch();
}

}  // namespace

std::string WithoutCloneMarks(std::string name) {
  static const std::string kClone = "(Clone)";
  std::size_t at = 0;
  // Searching on from the cut, never before it: "((Clone)Clone)" keeps one "(Clone)", as a
  // single pass of replacements leaves it.
  while ((at = name.find(kClone, at)) != std::string::npos) name.erase(at, kClone.size());
  return name;
}

void MapDecoder::LoadMap(const Image& map) {
  const int W = map.width();
  const int H = map.height();
  // No PNG has a side of 0; an empty Image would divide by 0 in every step below.
  if (W <= 0 || H <= 0) return;
  const Camera& camera = gameObject().engine().mainCamera();

  Fit(W, H, camera);
  MakeWallLayer();

  // The pixel scan, column by column, bottom to top.
  mapWidth = W;
  mapHeight = H;
  const std::size_t cells = static_cast<std::size_t>(W) * static_cast<std::size_t>(H);
  horizontalRuns.assign(cells, 0);
  verticalRuns.assign(cells, 0);
  for (int x = 0; x < W; ++x) {
    for (int y = 0; y < H; ++y) {
      const Color rounded = RealColor::GetRoundedPixelColor(map.GetPixel(x, y));
      const Vec2 pos{static_cast<float>(x), static_cast<float>(y)};
      if (rounded == RealColor::blue) {
        CreateObject(ball, pos);
      } else if (rounded == RealColor::red) {
        PlaceExit(pos);
      } else if (rounded == RealColor::green) {
        CreateObject(timeBoost, pos);
      } else if (rounded == RealColor::yellow) {
        CreateObject(teleport, pos);
      } else if (rounded == RealColor::magenta) {
        CreateObject(teleportExit, pos);
      } else if (PlaceKey(rounded, pos)) {
      } else if (rounded == RealColor::black) {
        HandleWallPixel(map, x, y);
      }
    }
  }
  horizontalRuns.clear();
  horizontalRuns.shrink_to_fit();
  verticalRuns.clear();
  verticalRuns.shrink_to_fit();

  // The border walls. The right and top ones run backwards (negative lengths) and
  // end up mirrored.
  const float w = static_cast<float>(W);
  const float h = static_cast<float>(H);
  CreateWall({0, 0}, {0, h});
  CreateWall({0, 0}, {w, 0});
  CreateWall({w, h + 1}, {w, 0});
  CreateWall({w + 1, h}, {0, h});
  walls_ = nullptr;
}

void MapDecoder::MakeWallLayer() {
  walls_ = nullptr;
  SceneObject* original = wall.Get();
  if (!original) return;
  // The first child, so that its shadows lie under every piece's, and its walls come first
  // among the level's children as the leftmost column's did.
  SceneObject& obj = gameObject().engine().CreateObject(kWallLayerName);
  obj.SetParent(&gameObject(), /*keepWorld=*/false);
  walls_ = &obj.AddComponent<WallLayer>();
  TakeLook(*walls_, *original);
  walls_->cellSize = unitSize;  // fitted just before
  wallPictureWidth_ = WallPictureWidth(*original);
}

void MapDecoder::Fit(int W, int H, const Camera& camera) {
  mapSize = {static_cast<float>(W + 1), static_cast<float>(H + 1)};
  width = static_cast<float>(camera.pixelWidth);
  height = static_cast<float>(camera.pixelHeight);
  mapRatio = static_cast<float>(W) / static_cast<float>(H);
  screenRatio = height > 0 ? width / height : 0;
  const BoardFit fit = FitBoard(W, H, width, height);
  pixelSize = fit.cellPixels;
  unitSize = pixelSize / 100;
  // Pieces keep the share of their cell they have on the game's 1080 x 1920 screen, where
  // a map narrower than the screen was fitted to its height (100 / H) and any other to its
  // width (60 / W); a camera zoomed away from the game's own scales them with it.
  const float w = static_cast<float>(W);
  const float h = static_cast<float>(H);
  const float share = mapRatio < kHudScreen.x / kHudScreen.y ? 200 / h / (kHudScreen.y / (h + 1))
                                                             : 120 / w / (kHudScreen.x / (w + 1));
  const float zoom =
      height > 0 ? camera.orthographicSize / BoardOrthographicSize(camera.pixelHeight) : 1;
  objScale = share * pixelSize * zoom;
  // Cell (x, y) stands at the middle of its bottom edge: cell (0, 0) on the board's corner.
  offset.x = (width * 0.5f - fit.board.left - pixelSize * 0.5f) / 100;
  offset.y = (height * 0.5f - fit.board.bottom) / 100;
}

void MapDecoder::PlaceExit(Vec2 pos) {
  if (ModeHasKey(mode_)) {
    CreateExitObject(exit, pos);
  } else {
    CreateObject(exit, pos);
  }
}

bool MapDecoder::PlaceKey(Color rounded, Vec2 pos) {
  if (!ModeHasKey(mode_) || rounded != RealColor::cyan) return false;
  CreateKeyObject(keyObj, pos);
  return true;
}

void MapDecoder::HandleWallPixel(const Image& map, int x, int y) {
  // Reads at x + 1 == W and y + 1 == H clamp to the pixel itself, so an exactly black pixel
  // on the right or top edge starts a run of one cell. A pixel that starts a horizontal run
  // is not looked at for a vertical one.
  if (IsExactlyBlack(map, x + 1, y) && horizontalRuns[Cell(x, y)] == 0) {
    BuildRun(map, x, y, /*horizontal=*/true);
  } else if (IsExactlyBlack(map, x, y + 1) && verticalRuns[Cell(x, y)] == 0) {
    BuildRun(map, x, y, /*horizontal=*/false);
  }
}

void MapDecoder::BuildRun(const Image& map, int x, int y, bool horizontal) {
  const Vec2 start{static_cast<float>(x), static_cast<float>(y)};
  const int limit = horizontal ? mapWidth : mapHeight;
  std::vector<std::uint8_t>& grid = horizontal ? horizontalRuns : verticalRuns;
  // (0, 0) doubles as "no end found yet". A run that starts at (0, 0) on a pixel that is
  // not exactly black therefore does not stop there: it walks on over the black pixels
  // that made it start. The walk still ends, at the latest at the image's edge.
  Vec2 end{0, 0};
  int k = horizontal ? x : y;
  do {
    const int px = horizontal ? k : x;
    const int py = horizontal ? y : k;
    if (!IsExactlyBlack(map, px, py) || k >= limit) {
      end = {static_cast<float>(px), static_cast<float>(py)};
    } else {
      grid[Cell(px, py)] = 1;
    }
    ++k;
  } while (end == Vec2{0, 0});
  CreateWall(start, end);
}

SceneObject* MapDecoder::CreateObject(const ObjectHandle& obj, Vec2 pos) {
  SceneObject* original = obj.Get();
  if (!original) return nullptr;
  const Vec3 p{pos.x * unitSize - offset.x, pos.y * unitSize - offset.y, 0};
  SceneObject& clone = gameObject().engine().Instantiate(*original, p, Vec3{});
  clone.SetParent(&gameObject(), /*keepWorld=*/true);
  clone.SetLocalScale({objScale, objScale, 0});
  return &clone;
}

void MapDecoder::CreateWall(Vec2 startPos, Vec2 endPos) {
  if (!walls_) return;
  Vec3 p{startPos.x * unitSize - offset.x, startPos.y * unitSize - offset.y, 0};
  // Where a wall object of the template would stand: the layer sits on the decoder's object.
  p = walls_->gameObject().InverseTransformPoint(p);

  // From the template: a clone's picture could have been swapped by its own hooks.
  const float w = wallPictureWidth_;
  const Vec2 length{(endPos.x - startPos.x) * pixelSize / w,
                    (endPos.y - startPos.y) * pixelSize / w};
  Vec3 s{pixelSize / w, pixelSize / w, 0};
  if (startPos.x == endPos.x) {
    // Vertical, and also the zero-length wall of a run that ended on its own start pixel.
    s.y = length.y;
  } else if (startPos.y == endPos.y) {
    // Horizontal walls are centred between the first and the last cell of their run;
    // vertical ones stay on their start cell and stretch upward from its bottom edge.
    s.x = length.x;
    p.x += (endPos.x - startPos.x) * unitSize * 0.5f - unitSize * 0.5f;
  }
  walls_->AddRun(p, s);
}

void MapDecoder::CreateExitObject(const ObjectHandle& obj, Vec2 pos) {
  SceneObject* clone = CreateObject(obj, pos);
  if (!clone) return;
  exitObj = ObjectHandle(clone);
  clone->name = WithoutCloneMarks(clone->name);
  // Hidden, and so out of reach, until the level controller sees the key collected.
  clone->SetActive(false);
}

void MapDecoder::CreateKeyObject(const ObjectHandle& obj, Vec2 pos) {
  SceneObject* clone = CreateObject(obj, pos);
  if (!clone) return;
  key = ObjectHandle(clone);
  clone->name = WithoutCloneMarks(clone->name);
  clone->SetActive(true);
}

void MapDecoder::ResetComputedState() {
  offset = {};
  mapSize = {};
  unitSize = pixelSize = mapRatio = screenRatio = width = height = objScale = 0;
  mapWidth = mapHeight = 0;
  horizontalRuns.clear();
  verticalRuns.clear();
  walls_ = nullptr;
  // A cloned level root has no level yet: it must not name the original's exit and key.
  key = {};
  exitObj = {};
}

}  // namespace tw
