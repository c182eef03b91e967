// SPDX-License-Identifier: MIT
// The in-play strip and the board, on every screen shape the game plays on (phones from
// 16:9 to 20:9, desktop windows of any shape): no floor cell of any shipped level lies under
// the clock, the level number or an in-play button, and no border wall is cut off by the
// screen's edge. The rectangles are the ones the real level scene lays out; the cells are
// the ones the real decoder builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ShippedPack.h"

#include "maps/BoardCamera.h"
#include "maps/MapDecoder.h"
#include "platform/Engine.h"
#include "platform/UI.h"
#include "scenes/BoardLevel.h"
#include "scenes/LevelPack.h"
#include "solver/BoardReader.h"
#include "support/GameDriver.h"

namespace tw {
namespace {

struct Screen {
  const char* what;
  int width;
  int height;
};

const Screen kScreens[] = {
    {"16:9 phone", 1080, 1920},         {"18:9 phone", 1080, 2160},
    {"19.5:9 phone", 1080, 2340},       {"20:9 phone", 1080, 2400},
    {"the default window", 540, 960},   {"a small window", 270, 480},
    {"a landscape window", 1920, 1080}, {"a square window", 1000, 1000},
    {"a narrow window", 600, 1800},     {"a wide low window", 2000, 700},
};

struct Named {
  const char* name;
  ScreenRect rect;
};

// The in-play strip's rectangles as the real classic scene lays them out in a level.
std::vector<Named> StripOnScreen(const Screen& screen) {
  GameDriver game({}, screen.width, screen.height);
  game.Boot(1);
  game.Frames(2);
  EXPECT_TRUE(game.Click("0"));
  game.Frames(2);
  std::vector<Named> out;
  for (const char* name : {"Levels", "Pause", "LevelNumber", "Clock"}) {
    EXPECT_TRUE(game.IsShown(name)) << name;
    out.push_back({name, RectOnScreen(game.Get(name), screen.width, screen.height)});
    EXPECT_GT(out.back().rect.width, 0) << name;
  }
  // The level in play is fitted exactly as FitBoard says, which the rest of this test uses
  // through the decoder the tools share.
  const MapDecoder* decoder = game.Get("Level").GetComponent<MapDecoder>();
  EXPECT_NE(decoder, nullptr);
  if (decoder) {
    const Vec2 size = decoder->MapSize();
    const BoardFit fit =
        FitBoard(static_cast<int>(size.x) - 1, static_cast<int>(size.y) - 1,
                 static_cast<float>(screen.width), static_cast<float>(screen.height));
    EXPECT_FLOAT_EQ(decoder->PixelSize(), fit.cellPixels);
  }
  return out;
}

float Overlap(float lo1, float hi1, float lo2, float hi2) {
  return std::min(hi1, hi2) - std::max(lo1, lo2);
}

TEST(BoardClearOfHud, NoFloorCellOfAnyShippedLevelLiesUnderTheStripOnAnyScreen) {
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(screen.what);
    const std::vector<Named> strip = StripOnScreen(screen);
    const float w = static_cast<float>(screen.width);
    const float h = static_cast<float>(screen.height);
    int levels = 0;
    for (Mode mode : {Mode::ONE, Mode::TWO}) {
      const LevelPack pack = ShippedPack(mode);
      Engine engine;
      FitBoardCamera(engine.mainCamera(), screen.width, screen.height);
      const BoardTemplates templates = CreateBoardTemplates(engine, mode);
      for (std::size_t i = 0; i < pack.maps.size(); ++i) {
        SCOPED_TRACE(pack.levels[i].map);
        ++levels;
        BoardLevel level = DecodeBoard(engine, mode, templates, *pack.maps[i]);
        const CellGrid grid = ReadBoard(level.root, level.decoder);
        const BoardGeometry g = GeometryOf(level.decoder);
        const float side = g.unitSize * 100;
        // World units to screen pixels: 100 to a unit, the origin in the screen's middle.
        auto cellBox = [&](CellPos c) {
          const Vec2 centre = g.CellCentre(c);
          const float x = centre.x * 100 + w / 2;
          const float y = centre.y * 100 + h / 2;
          return ScreenRect{x - side / 2, y - side / 2, side, side};
        };
        // The whole board, border walls and all, on the screen.
        const ScreenRect first = cellBox({0, 0});
        const ScreenRect last = cellBox({grid.Width() - 1, grid.Height() - 1});
        EXPECT_GE(first.x, -0.01f);
        EXPECT_GE(first.y, -0.01f);
        EXPECT_LE(last.x + last.width, w + 0.01f);
        EXPECT_LE(last.y + last.height, h + 0.01f);
        int hidden = 0;
        for (int y = 0; y < grid.Height(); ++y) {
          for (int x = 0; x < grid.Width(); ++x) {
            if (grid.Blocked({x, y})) continue;
            const ScreenRect cell = cellBox({x, y});
            for (const Named& hud : strip) {
              const float across =
                  Overlap(cell.x, cell.x + cell.width, hud.rect.x, hud.rect.x + hud.rect.width);
              const float up =
                  Overlap(cell.y, cell.y + cell.height, hud.rect.y, hud.rect.y + hud.rect.height);
              if (across > 0.01f && up > 0.01f && hidden++ == 0) {
                ADD_FAILURE() << "cell " << x << "," << y << " under " << hud.name;
              }
            }
          }
        }
        engine.Destroy(level.root);
        engine.Frame(0);
      }
    }
    EXPECT_EQ(levels, 120);
  }
}

}  // namespace
}  // namespace tw
