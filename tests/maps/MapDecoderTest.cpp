// SPDX-License-Identifier: MIT
// The mode-one map decoder: board fitting, pieces, wall runs, border walls, child order.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "MapTestKit.h"
#include "base/HudLayout.h"

namespace tw {
namespace {

using testing::CellBox;
using testing::DrawMap;
using testing::ExpectVec3Near;
using testing::HorizontalRun;
using testing::LevelFixture;
using testing::VerticalRun;

// Test names from the cases' descriptions.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
  std::string name = param.param.what;
  for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
}

// 9 x 16 on the game's 1080 x 1920 screen: 17 rows fill the 1752 pixels below the in-play
// strip, columns 0..9 are centred on the screen and row 0 stands on its bottom edge.
constexpr float kUnit = 1752.0f / 17 / 100;
constexpr float kLeft = 4.5f * kUnit;  // the offset's x
constexpr float kBottom = 9.6f;        // the offset's y

// ------------------------------------------------------------------ board fitting

// A piece's scale for each cell pixel: the share of its cell a piece has always had on the
// game's 1080 x 1920 screen, 100 / H of the old height fit or 60 / W of the old width fit.
float PieceShare(int mapW, int mapH) {
  const float w = static_cast<float>(mapW);
  const float h = static_cast<float>(mapH);
  return w / h < 9.0f / 16 ? 200 / h / (1920 / (h + 1)) : 120 / w / (1080 / (w + 1));
}

struct FitCase {
  const char* what;
  int mapW, mapH;
  int screenW, screenH;
  float pixelSize;
};
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.what; }

class BoardFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(BoardFitTest, SizesTheBoardToTheRoomBelowTheStrip) {
  const FitCase& c = GetParam();
  LevelFixture level(Mode::ONE, c.screenW, c.screenH);
  level.Load(Image::Filled(c.mapW, c.mapH, Color::White()));
  const MapDecoder& d = *level.decoder;

  EXPECT_NEAR(d.PixelSize(), c.pixelSize, 1e-3f);
  EXPECT_NEAR(d.ObjScale(), PieceShare(c.mapW, c.mapH) * c.pixelSize, 1e-4f);
  EXPECT_FLOAT_EQ(d.UnitSize(), d.PixelSize() / 100);
  // The board's cell, which the physics sizes Box2D's world by.
  const SceneObject* walls = level.root->FindChild(kWallLayerName);
  ASSERT_NE(walls, nullptr);
  EXPECT_EQ(walls->GetComponent<WallLayer>()->cellSize, d.UnitSize());
  EXPECT_FLOAT_EQ(d.MapSize().x, static_cast<float>(c.mapW + 1));
  EXPECT_FLOAT_EQ(d.MapSize().y, static_cast<float>(c.mapH + 1));
  EXPECT_FLOAT_EQ(d.Width(), static_cast<float>(c.screenW));
  EXPECT_FLOAT_EQ(d.Height(), static_cast<float>(c.screenH));
  EXPECT_FLOAT_EQ(d.MapRatio(), static_cast<float>(c.mapW) / static_cast<float>(c.mapH));
  EXPECT_FLOAT_EQ(d.ScreenRatio(), static_cast<float>(c.screenW) / static_cast<float>(c.screenH));
  // Columns 0..W centred on the screen's middle, rows 0..H centred in the room below the
  // strip: the whole board, border walls and all, on the screen and clear of the strip.
  const float w = static_cast<float>(c.screenW);
  const float h = static_cast<float>(c.screenH);
  const HudBox room = BoardRoom(w, h);
  const float left = w / 2 - d.Offset().x * 100 - d.PixelSize() / 2;
  const float bottom = h / 2 - d.Offset().y * 100;
  const float right = left + d.MapSize().x * d.PixelSize();
  const float top = bottom + d.MapSize().y * d.PixelSize();
  EXPECT_NEAR(left, w - right, 1e-2f);
  EXPECT_NEAR(bottom - room.bottom, room.top - top, 1e-2f);
  EXPECT_GE(left, -1e-2f);
  EXPECT_GE(bottom, -1e-2f);
  EXPECT_LE(top, room.top + 1e-2f);
  // As large as it goes: it meets the room's sides or its top and bottom.
  EXPECT_TRUE(std::fabs(left) < 1e-2f || std::fabs(bottom) < 1e-2f) << left << ", " << bottom;
}

// The room below the strip, 168 layout units tall: on the game's screen 1920 - 168 pixels.
constexpr float kRoom = 1920 - 168;

INSTANTIATE_TEST_SUITE_P(
    Fits, BoardFitTest,
    ::testing::Values(
        // The screen's own shape: 17 rows are too tall for the room, so they fill its height.
        FitCase{"equal ratios", 9, 16, 1080, 1920, kRoom / 17},
        // Narrower than the room: H + 1 rows span its height.
        FitCase{"narrow map", 5, 20, 1080, 1920, kRoom / 21},
        // Wider than the room: W + 1 columns span the width.
        FitCase{"wide map", 20, 10, 1080, 1920, 1080.0f / 21},
        // 15 / 27 is narrower than 9 / 16 but 16 / 28 is wider: fitted by one side alone the
        // board spilled over the other and cut off its border walls.
        FitCase{"border walls kept", 15, 27, 1080, 1920, kRoom / 28},
        // At half the size the strip is half as tall: 84 pixels.
        FitCase{"960 high", 9, 16, 540, 960, (960.0f - 84) / 17},
        FitCase{"narrow on 960", 3, 9, 540, 960, (960.0f - 84) / 10},
        // A 20 : 9 phone: the strip is 168 layout units of 1.118 pixels, and the width decides.
        FitCase{"20 by 9 phone", 18, 32, 1080, 2400, 1080.0f / 19},
        // A landscape window: the height decides, the board in the middle of the width.
        FitCase{"landscape", 18, 32, 1920, 1080, (1080.0f - 168) / 33}),
    CaseName<FitCase>);

TEST(BoardFitTest, NineBySixteenOnAPortraitPhone) {
  LevelFixture level;
  level.Load(Image::Filled(9, 16, Color::White()));
  EXPECT_NEAR(level.decoder->PixelSize(), 103.0588f, 1e-3f);
  EXPECT_NEAR(level.decoder->UnitSize(), 1.030588f, 1e-5f);
  EXPECT_NEAR(level.decoder->ObjScale(), 12.7233f, 1e-4f);
  EXPECT_NEAR(level.decoder->Offset().x, 4.637647f, 1e-5f);
  EXPECT_NEAR(level.decoder->Offset().y, 9.6f, 1e-5f);
}

TEST(BoardFitTest, ACameraWithoutPixelsFitsToItsWidthInsteadOfDividingByZero) {
  LevelFixture level(Mode::ONE, 1080, 0);
  level.Load(DrawMap({"B.", ".#"}));
  EXPECT_EQ(level.decoder->ScreenRatio(), 0);
  EXPECT_FLOAT_EQ(level.decoder->PixelSize(), 1080.0f / 3);
  EXPECT_TRUE(std::isfinite(level.decoder->Offset().y));
}

TEST(BoardFitTest, AnImageWithoutPixelsBuildsNothing) {
  LevelFixture level;
  level.Load(Image());
  level.Load(Image::Filled(4, 0, Color::Black()));
  EXPECT_EQ(level.root->ChildCount(), 0u);
}

// ------------------------------------------------------------------ pieces

struct ColourCase {
  const char* what;
  Color pixel;
  const char* kind;  // "" for an empty cell
};
void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.what; }

class PieceColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(PieceColourTest, TheRoundedColourPicksThePiece) {
  const ColourCase& c = GetParam();
  LevelFixture level;
  Image map = Image::Filled(3, 3, Color::White());
  map.SetPixel(1, 1, c.pixel);
  level.Load(map);
  // Anything but the four border walls came from the pixel.
  EXPECT_EQ(level.Walls().size(), 4u) << c.what;
  const std::vector<SceneObject*> made = level.Pieces();
  if (std::string(c.kind).empty()) {
    EXPECT_EQ(made.size(), 0u) << c.what;
  } else {
    ASSERT_EQ(made.size(), 1u) << c.what;
    EXPECT_EQ(level.KindOf(*made[0]), c.kind) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Colours, PieceColourTest,
    ::testing::Values(ColourCase{"blue", {0, 0, 1, 1}, "ball"},
                      ColourCase{"red", {1, 0, 0, 1}, "exit"},
                      ColourCase{"green", {0, 1, 0, 1}, "timeBoost"},
                      ColourCase{"yellow", {1, 1, 0, 1}, "teleport"},
                      ColourCase{"magenta", {1, 0, 1, 1}, "teleportExit"},
                      ColourCase{"cyan is no key in mode one", {0, 1, 1, 1}, ""},
                      ColourCase{"white", {1, 1, 1, 1}, ""},
                      ColourCase{"lone black", {0, 0, 0, 1}, ""},
                      ColourCase{"near green", Color::FromBytes(100, 200, 50), "timeBoost"},
                      ColourCase{"transparent blue", {0, 0, 1, 0}, "ball"},
                      ColourCase{"overshoot", {1.5f, 0, 1, 1}, ""}));

TEST(PieceTest, PiecesStandOnTheirCellsWithTheUniformScale) {
  LevelFixture level;
  Image map = Image::Filled(9, 16, Color::White());
  map.SetPixel(0, 0, {0, 0, 1, 1});
  map.SetPixel(8, 15, {1, 0, 0, 1});
  level.Load(map);
  ASSERT_EQ(level.Pieces().size(), 2u);
  const SceneObject& ball = *level.Pieces()[0];
  const SceneObject& exit = *level.Pieces()[1];
  EXPECT_EQ(ball.name, "Ball(Clone)");
  ExpectVec3Near(ball.Position(), {-kLeft, -kBottom, 0});
  ExpectVec3Near(exit.Position(), {8 * kUnit - kLeft, 15 * kUnit - kBottom, 0});
  float s = 60.0f / 9 * 2 * (kUnit / 1.08f);  // the share pieces had of 108 px cells
  ExpectVec3Near(ball.LocalScale(), {s, s, 0});
  ExpectVec3Near(exit.LocalScale(), {s, s, 0});
  EXPECT_EQ(ball.Parent(), level.root);
  // The level root is inactive while it is built, and so are the pieces.
  EXPECT_FALSE(ball.ActiveInHierarchy());
  EXPECT_TRUE(ball.ActiveSelf());
}

TEST(PieceTest, AMissingTemplateLeavesItsCellsEmpty) {
  LevelFixture level;
  level.decoder->ball = {};
  level.Load(DrawMap({"BR"}));
  ASSERT_EQ(level.Pieces().size(), 1u);
  EXPECT_EQ(level.KindOf(*level.Pieces()[0]), "exit");
}

// ------------------------------------------------------------------ wall runs

struct RunCase {
  const char* what;
  std::vector<std::string> map;  // top row first
  std::vector<CellBox> walls;    // the walls before the border walls, in order
};
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.what; }

class WallRunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(WallRunTest, MergesExactlyBlackPixelsIntoStraightWalls) {
  const RunCase& c = GetParam();
  LevelFixture level;
  level.Load(DrawMap(c.map));
  EXPECT_EQ(level.InnerWallBoxes(), c.walls) << c.what;
}

// Maps of 7 x 8 cells; row strings are top (y = 7) to bottom (y = 0).
INSTANTIATE_TEST_SUITE_P(
    Runs, WallRunTest,
    ::testing::Values(RunCase{"horizontal pair",
                              {".......", ".......", "...##..", ".......", ".......", ".......",
                               ".......", "......."},
                              {HorizontalRun(3, 5, 2)}},
                      RunCase{"vertical pair",
                              {".......", "...#...", "...#...", ".......", ".......", ".......",
                               ".......", "......."},
                              {VerticalRun(3, 5, 2)}},
                      RunCase{"lone pixel",
                              {".......", ".......", ".......", "...#...", ".......", ".......",
                               ".......", "......."},
                              {}},
                      // (2, 2) starts the horizontal run and is never looked at for a vertical one;
                      // (2, 3) has nothing black to its right or above it.
                      RunCase{"L shape",
                              {".......", ".......", ".......", ".......", "..#....", "..##...",
                               ".......", "......."},
                              {HorizontalRun(2, 2, 2)}},
                      // A vertical line starting on a horizontal run's first pixel gets its wall
                      // from the next pixel up.
                      RunCase{"vertical line on a run start",
                              {".......", ".......", "..#....", "..#....", "..#....", "..###..",
                               ".......", "......."},
                              {HorizontalRun(2, 2, 3), VerticalRun(2, 3, 3)}},
                      // The horizontal line is found first (column 1), the vertical one at its
                      // lowest pixel (column 3); they overlap on the crossing.
                      RunCase{"plus crossing",
                              {".......", "...#...", "...#...", ".#####.", "...#...", "...#...",
                               ".......", "......."},
                              {HorizontalRun(1, 4, 5), VerticalRun(3, 2, 5)}},
                      // The read past the right edge clamps, so a run ends at x = W and a pixel in
                      // the last column starts a run of its own.
                      RunCase{"right edge",
                              {".......", "....###", ".......", "......#", ".......", ".......",
                               ".......", "......."},
                              {HorizontalRun(4, 6, 3), HorizontalRun(6, 4, 1)}},
                      RunCase{"top edge",
                              {"..#..#.", "..#....", ".......", ".......", ".......", ".......",
                               ".......", "......."},
                              {VerticalRun(2, 6, 2), VerticalRun(5, 7, 1)}},
                      RunCase{"top right corner",
                              {"......#", ".......", ".......", ".......", ".......", ".......",
                               ".......", "......."},
                              {HorizontalRun(6, 7, 1)}},
                      // Dark grey rounds to black but is not exactly black: it is a wall pixel that
                      // never joins a run; left of a black pixel it starts a run that ends on
                      // itself (a wall of length 0), and the black pixel gets no wall.
                      RunCase{"dark grey alone",
                              {".......", ".......", ".......", "...d...", ".......", ".......",
                               ".......", "......."},
                              {}},
                      RunCase{"dark grey before black",
                              {".......", ".......", ".......", "..d#...", ".......", ".......",
                               ".......", "......."},
                              {CellBox{1.5f, 2.5f, 4, 4}}},
                      RunCase{"dark grey inside a line",
                              {".......", ".......", ".......", ".##d##.", ".......", ".......",
                               ".......", "......."},
                              {HorizontalRun(1, 4, 2), CellBox{2.5f, 3.5f, 4, 4},
                               HorizontalRun(4, 4, 2)}},
                      RunCase{"transparent black below black",
                              {".......", ".......", ".......", "...#...", "...t...", ".......",
                               ".......", "......."},
                              {CellBox{2.5f, 3.5f, 3, 3}}},
                      // At (0, 0) the run's "no end yet" marker is the start itself, so a run from
                      // a non-black pixel there walks on over the black pixels that made it start.
                      RunCase{"grey start at the origin, rightward",
                              {".......", ".......", ".......", ".......", ".......", ".......",
                               ".......", "d##...."},
                              {HorizontalRun(0, 0, 3)}},
                      RunCase{"grey start at the origin, upward",
                              {".......", ".......", ".......", ".......", ".......", "#......",
                               "#......", "t......"},
                              {VerticalRun(0, 0, 3)}},
                      RunCase{"grey start one row up",
                              {".......", ".......", ".......", ".......", ".......", ".......",
                               "d##....", "......."},
                              {CellBox{-0.5f, 0.5f, 1, 1}, HorizontalRun(1, 1, 2)}}),
    CaseName<RunCase>);

TEST(WallTest, AHorizontalPairIsStretchedAndCentredOnItsRun) {
  LevelFixture level;
  Image map = Image::Filled(9, 16, Color::White());
  map.SetPixel(3, 5, Color::Black());
  map.SetPixel(4, 5, Color::Black());
  level.Load(map);
  // One run of the layer, no object of its own.
  EXPECT_TRUE(level.Pieces().empty());
  ASSERT_EQ(level.Walls().size(), 5u);
  const LevelFixture::WallPlace wall = level.Walls()[0];
  // 2 x pixelSize / picture width long, moved by half a cell from the start cell.
  ExpectVec3Near(wall.scale, {2 * kUnit, kUnit, 0});
  ExpectVec3Near(wall.position, {3 * kUnit - kLeft + kUnit / 2, 5 * kUnit - kBottom, 0});
}

TEST(WallTest, AVerticalPairStaysOnItsStartCell) {
  LevelFixture level;
  Image map = Image::Filled(9, 16, Color::White());
  map.SetPixel(3, 5, Color::Black());
  map.SetPixel(3, 6, Color::Black());
  level.Load(map);
  ASSERT_EQ(level.Walls().size(), 5u);
  const LevelFixture::WallPlace wall = level.Walls()[0];
  ExpectVec3Near(wall.scale, {kUnit, 2 * kUnit, 0});
  ExpectVec3Near(wall.position, {3 * kUnit - kLeft, 5 * kUnit - kBottom, 0});
}

struct PictureCase {
  const char* what;
  int textureWidth;  // 0: no sprite at all
  float cellScale;   // scale of one cell on a 9 x 16 map on 1080 x 1920
};
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.what; }

class WallPictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(WallPictureTest, WallScaleComesFromTheTemplatesPictureWidth) {
  const PictureCase& c = GetParam();
  LevelFixture level;
  auto* renderer = level.templates.Get("wall").GetComponent<SpriteRenderer>();
  renderer->sprite = c.textureWidth > 0 ? testing::WallPicture(c.textureWidth) : nullptr;
  Image map = Image::Filled(9, 16, Color::White());
  map.SetPixel(3, 5, Color::Black());
  map.SetPixel(4, 5, Color::Black());
  level.Load(map);
  ASSERT_FALSE(level.Walls().empty());
  const LevelFixture::WallPlace wall = level.Walls()[0];
  EXPECT_NEAR(wall.scale.x, 2 * c.cellScale, 1e-4f) << c.what;
  EXPECT_NEAR(wall.scale.y, c.cellScale, 1e-4f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Pictures, WallPictureTest,
                         ::testing::Values(PictureCase{"100 px", 100, kUnit},
                                           PictureCase{"50 px", 50, 2 * kUnit},
                                           PictureCase{"no sprite counts as 100 px", 0, kUnit}));

TEST(WallTest, AWallPictureOfWidthZeroCountsAs100Pixels) {
  LevelFixture level;
  auto texture = std::make_shared<Texture>();
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = texture;
  level.templates.Get("wall").GetComponent<SpriteRenderer>()->sprite = sprite;
  level.Load(Image::Filled(9, 16, Color::White()));
  ASSERT_FALSE(level.Walls().empty());
  EXPECT_NEAR(level.Walls()[0].scale.x, kUnit, 1e-5f);
}

TEST(WallTest, TheWallWidthIsReadFromTheTemplateNotTheClone) {
  // A clone whose own picture differs (here: changed on creation) must not change the
  // wall's scale.
  class Repaint : public Behaviour<Repaint> {
   public:
    void OnCreate() override { GetComponent<SpriteRenderer>()->sprite = testing::WallPicture(25); }
  };
  LevelFixture level;
  level.templates.Get("wall").AddComponent<Repaint>();
  level.Load(Image::Filled(9, 16, Color::White()));
  ASSERT_FALSE(level.Walls().empty());
  EXPECT_NEAR(level.Walls()[0].scale.x, kUnit, 1e-5f);
}

// ------------------------------------------------------------------ border walls

TEST(BorderWallTest, FourBorderWallsFrameTheBoardWithNegativeLengthsOnTheRightAndTop) {
  LevelFixture level;
  level.Load(Image::Filled(9, 16, Color::White()));
  EXPECT_TRUE(level.Pieces().empty());
  ASSERT_EQ(level.Walls().size(), 4u);
  struct Expected {
    Vec3 position;
    Vec3 scale;
  };
  // 9 x 16 on 1080 x 1920: unit 1.08, offset (4.86, 9.18), one cell is scale 1.08.
  const Expected expected[] = {
      {{-kLeft, -kBottom, 0}, {kUnit, 16 * kUnit, 0}},              // left, up column 0
      {{-kLeft + 4 * kUnit, -kBottom, 0}, {9 * kUnit, kUnit, 0}},   // bottom, along row 0
      {{kLeft, 17 * kUnit - kBottom, 0}, {kUnit, -17 * kUnit, 0}},  // right, down from row H + 1
      {{0, 16 * kUnit - kBottom, 0}, {-10 * kUnit, kUnit, 0}},      // top, left from column W + 1
  };
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const LevelFixture::WallPlace wall = level.Walls()[i];
    ExpectVec3Near(wall.position, expected[i].position);
    ExpectVec3Near(wall.scale, expected[i].scale);
  }
  // Together they cover column 0, row 0, column W and row H of the (W + 1) x (H + 1) board.
  EXPECT_EQ(level.WallBoxes(),
            (std::vector<CellBox>{VerticalRun(0, 0, 16), HorizontalRun(0, 0, 9),
                                  VerticalRun(9, 0, 17), HorizontalRun(0, 16, 10)}));
}

TEST(BorderWallTest, ABoardFittedToTheHeightSpansTheRoomBelowTheStripExactly) {
  LevelFixture level;
  level.Load(Image::Filled(4, 10, Color::White()));
  std::vector<CellBox> boxes = level.WallBoxes();
  ASSERT_EQ(boxes.size(), 4u);
  // From the bottom of row 0 to the top of row H: the screen's bottom edge to the strip.
  float u = level.decoder->UnitSize();
  float bottom = boxes[0].bottom * u - level.decoder->Offset().y;
  float top = boxes[3].top * u - level.decoder->Offset().y;
  EXPECT_NEAR(bottom, -9.6f, 1e-4f);
  EXPECT_NEAR(top, 9.6f - kHudStripHeight / 100, 1e-4f);
}

// ------------------------------------------------------------------ child order

TEST(ChildOrderTest, TheWallLayerFirstThenColumnsFromTheLeftBottomToTopWallsWhenFoundThenBorders) {
  LevelFixture level;
  level.Load(DrawMap({
      "B.#",
      "##G",
      "R.#",
  }));
  struct Expected {
    const char* kind;
    Vec2 cell;
  };
  // The pieces as the scan finds them, after the wall layer.
  const Expected expected[] = {{"exit", {0, 0}}, {"ball", {0, 2}}, {"timeBoost", {2, 1}}};
  ASSERT_EQ(level.root->ChildCount(), std::size(expected) + 1);
  EXPECT_NE(level.root->Child(0).GetComponent<WallLayer>(), nullptr);
  EXPECT_EQ(level.root->Child(0).name, kWallLayerName);
  const std::vector<SceneObject*> pieces = level.Pieces();
  ASSERT_EQ(pieces.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(level.KindOf(*pieces[i]), expected[i].kind);
    Vec2 cell = level.CellOf(*pieces[i]);
    EXPECT_NEAR(cell.x, expected[i].cell.x, 1e-4f);
    EXPECT_NEAR(cell.y, expected[i].cell.y, 1e-4f);
  }
  // The runs in the order found: the run (0,1)..(1,1) in column 0, two one-cell runs ended
  // by the image's edge in column 2, then left, bottom, right and top.
  EXPECT_EQ(level.WallBoxes(), (std::vector<CellBox>{HorizontalRun(0, 1, 2), HorizontalRun(2, 0, 1),
                                                     HorizontalRun(2, 2, 1), VerticalRun(0, 0, 3),
                                                     HorizontalRun(0, 0, 3), VerticalRun(3, 0, 4),
                                                     HorizontalRun(0, 3, 4)}));
}

TEST(ChildOrderTest, ASecondMapAddsToTheChildrenAndRefitsTheBoard) {
  LevelFixture level;
  level.Load(Image::Filled(9, 16, Color::White()));
  level.Load(DrawMap({"B"}));
  // A layer of the four borders, then a layer of four more and the ball.
  EXPECT_EQ(level.root->ChildCount(), 3u);
  EXPECT_EQ(level.Walls().size(), 8u);
  EXPECT_FLOAT_EQ(level.decoder->PixelSize(), 1080.0f / 2);
}

}  // namespace
}  // namespace tw
