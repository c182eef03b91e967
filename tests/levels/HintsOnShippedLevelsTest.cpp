// SPDX-License-Identifier: MIT
// The first-appearance hints on the shipped levels that introduce each piece: the bubble
// covers neither a ball, nor the next cells of the ball's way to the exit (as the solver
// plans it), nor the piece it names, nor the in-play strip; the clock stands still while it
// is up; and the hints come in the order a ball can reach their pieces, a piece the ball
// comes near jumping the queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ShippedPack.h"

#include "base/HudLayout.h"
#include "clock/TimeCounter.h"
#include "maps/MapDecoder.h"
#include "maps/RealColor.h"
#include "menu/Hints.h"
#include "menu/MenuView.h"
#include "pieces/Ball.h"
#include "pieces/Exit.h"
#include "pieces/TeleportExit.h"
#include "platform/UI.h"
#include "scenes/LevelPack.h"
#include "scenes/PieceHints.h"
#include "solver/BoardReader.h"
#include "support/GameDriver.h"

namespace tw {
namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

// The first level of a pack whose map has a pixel of `colour`.
int FirstLevelWith(Mode mode, Color colour) {
  const LevelPack pack = ShippedPack(mode);
  for (std::size_t i = 0; i < pack.maps.size(); ++i) {
    const Image& map = *pack.maps[i];
    for (int y = 0; y < map.height(); ++y) {
      for (int x = 0; x < map.width(); ++x) {
        if (RoundPixelColor(map.GetPixel(x, y)) == colour) return static_cast<int>(i);
      }
    }
  }
  return -1;
}

// The real mode scene with `level` open, for a player who has seen the hints `seen`.
class HintedLevel {
 public:
  HintedLevel(Mode mode, int level, int seen) {
    const int scene = mode == Mode::TWO ? 2 : 1;
    game.Boot(0);
    game.engine().prefs().SetInt(MenuView::ProgressKey(mode), level);
    game.engine().prefs().SetInt(kHintsSeenKey, seen);
    game.engine().scenes().Load(scene);
    game.Frames(3);
    EXPECT_TRUE(game.Click(std::to_string(level)));
    game.Frames(1);
  }
  PieceHints& hints() { return *game.Get("UI").GetComponent<PieceHints>(); }
  TimeCounter& clock() { return *game.Get("Clock").GetComponent<TimeCounter>(); }
  SceneObject& level() { return game.Get("Level"); }
  std::vector<const SceneObject*> Balls() {
    std::vector<const SceneObject*> balls;
    for (std::size_t i = 0; i < level().ChildCount(); ++i) {
      if (level().Child(i).GetComponent<Ball>()) balls.push_back(&level().Child(i));
    }
    return balls;
  }
  GameDriver game;
};

// The cell under a piece's middle (a piece stands on its cell's bottom edge).
CellPos CellOf(const BoardGeometry& g, const SceneObject& piece) {
  return g.CellAt({piece.Position().x, piece.Position().y + g.unitSize / 2});
}

struct Box {
  float left, bottom, right, top;
};

bool Overlaps(const Box& a, const ScreenRect& r) {
  return std::min(a.right, r.x + r.width) - std::max(a.left, r.x) > 0.5f &&
         std::min(a.top, r.y + r.height) - std::max(a.bottom, r.y) > 0.5f;
}

struct Intro {
  const char* what;
  Mode mode;
  int kind;
  Color colour;
  int level;  // -1: the first level with the colour
};

TEST(HintsOnShippedLevels, TheBubbleKeepsTheBallItsWayAndThePieceInSightAndHoldsTheClock) {
  const Intro intros[] = {
      {"classic ball", Mode::ONE, HINT_BALL, RealColor::blue, -1},
      {"classic exit", Mode::ONE, HINT_EXIT, RealColor::red, -1},
      {"classic 12's exit, at the end of the bottom corridor", Mode::ONE, HINT_EXIT, RealColor::red,
       11},
      {"classic time boost", Mode::ONE, HINT_TIME_BOOST, RealColor::green, -1},
      {"classic teleport", Mode::ONE, HINT_TELEPORT, RealColor::yellow, -1},
      {"classic teleport exit", Mode::ONE, HINT_TELEPORT_EXIT, RealColor::magenta, -1},
      {"keys ball", Mode::TWO, HINT_BALL, RealColor::blue, -1},
      {"keys key", Mode::TWO, HINT_KEY, RealColor::cyan, -1},
      {"keys time boost", Mode::TWO, HINT_TIME_BOOST, RealColor::green, -1},
      {"keys teleport", Mode::TWO, HINT_TELEPORT, RealColor::yellow, -1},
      {"keys teleport exit", Mode::TWO, HINT_TELEPORT_EXIT, RealColor::magenta, -1},
  };
  for (const Intro& intro : intros) {
    const int level = intro.level >= 0 ? intro.level : FirstLevelWith(intro.mode, intro.colour);
    SCOPED_TRACE(std::string(intro.what) + ", level " + std::to_string(level + 1));
    ASSERT_GE(level, 0);
    HintedLevel play(intro.mode, level, kAllHintsSeen & ~intro.kind);
    ASSERT_EQ(play.hints().Showing(), intro.kind);
    const SceneObject* piece = play.hints().ShowingPiece();
    ASSERT_NE(piece, nullptr);
    const ScreenRect bubble = RectOnScreen(play.game.Get("UI/Hint"), kWidth, kHeight);
    EXPECT_GT(bubble.width, 0);
    // Clear of the strip and on the screen.
    EXPECT_LE(bubble.y + bubble.height, Cover(kClockPlace, kWidth, kHeight).bottom);
    EXPECT_GE(bubble.y, 0);

    const auto* decoder = play.level().GetComponent<MapDecoder>();
    ASSERT_NE(decoder, nullptr);
    const CellGrid board = ReadBoard(play.level(), *decoder);
    const BoardGeometry g = GeometryOf(*decoder);
    const float side = g.unitSize * 100;
    auto cellBox = [&](CellPos c) {
      const Vec2 centre = g.CellCentre(c);
      const float x = centre.x * 100 + kWidth / 2.0f;
      const float y = centre.y * 100 + kHeight / 2.0f;
      return Box{x - side / 2, y - side / 2, x + side / 2, y + side / 2};
    };
    const CellPos pieceCell = CellOf(g, *piece);
    EXPECT_FALSE(Overlaps(cellBox(pieceCell), bubble)) << "over the piece it names";
    for (const SceneObject* ball : play.Balls()) {
      const CellPos at = CellOf(g, *ball);
      EXPECT_FALSE(Overlaps(cellBox(at), bubble))
          << "over the ball at " << at.x << "," << at.y << ": " << cellBox(at).bottom << ".."
          << cellBox(at).top << " under " << bubble.y << ".." << bubble.y + bubble.height;
      const Plan plan = PlanFrom(board, at, intro.mode == Mode::ONE);
      for (std::size_t i = 1; i < plan.cells.size() && i <= PieceHints::kRouteCells; ++i) {
        EXPECT_FALSE(Overlaps(cellBox(plan.cells[i]), bubble))
            << "over the way on, cell " << plan.cells[i].x << "," << plan.cells[i].y;
      }
    }
    // The clock stands still while the hint is up, and goes on after it.
    EXPECT_TRUE(play.clock().Held());
    const int left = play.clock().Time();
    play.game.Frames(100);
    EXPECT_EQ(play.hints().Showing(), intro.kind);
    EXPECT_EQ(play.clock().Time(), left);
    play.game.Frames(150);
    EXPECT_EQ(play.hints().Showing(), 0);
    EXPECT_FALSE(play.clock().Held());
    play.game.Frames(60);
    EXPECT_LT(play.clock().Time(), left);
  }
}

// A newcomer on the first teleport level: the hints come in the order the ball can reach
// their pieces along the corridors, the ball's own first.
TEST(HintsOnShippedLevels, HintsComeInTheOrderTheBallCanReachTheirPieces) {
  for (Mode mode : {Mode::ONE, Mode::TWO}) {
    SCOPED_TRACE(mode == Mode::ONE ? "classic" : "keys");
    const int level = FirstLevelWith(mode, RealColor::yellow);
    ASSERT_GE(level, 0);
    HintedLevel play(mode, level, 0);
    const auto* decoder = play.level().GetComponent<MapDecoder>();
    ASSERT_NE(decoder, nullptr);
    const CellGrid board = ReadBoard(play.level(), *decoder);
    const BoardGeometry g = GeometryOf(*decoder);
    const CellPos ball = CellOf(g, *play.Balls().at(0));
    std::vector<int> shown;
    std::vector<int> steps;
    for (int frame = 0; frame < 60 * 50 && shown.size() < 8; ++frame) {
      const int kind = play.hints().Showing();
      if (kind != 0 && (shown.empty() || shown.back() != kind)) {
        shown.push_back(kind);
        const SceneObject* piece = play.hints().ShowingPiece();
        steps.push_back(piece ? StepsToNearest(board, ball, {CellOf(g, *piece)}) : -1);
      }
      play.game.Frames(1);
    }
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[0], HINT_BALL);
    for (std::size_t i = 1; i + 1 < steps.size(); ++i) {
      // Mode two's exit shows only once the key is taken: it may come late.
      if (shown[i + 1] == HINT_EXIT || steps[i + 1] < 0) continue;
      EXPECT_LE(steps[i], steps[i + 1]) << "hint " << shown[i] << " before " << shown[i + 1];
    }
    EXPECT_NE(std::find(shown.begin(), shown.end(), HINT_TELEPORT), shown.end());
  }
}

// A ball that comes near a piece whose hint waits brings it on at once, in place of one
// that has been up a while.
TEST(HintsOnShippedLevels, APieceTheBallComesNearIsPointedAtAtOnce) {
  const int level = FirstLevelWith(Mode::ONE, RealColor::magenta);
  ASSERT_GE(level, 0);
  HintedLevel play(Mode::ONE, level, kAllHintsSeen & ~(HINT_EXIT | HINT_TELEPORT_EXIT));
  const int first = play.hints().Showing();
  ASSERT_NE(first, 0);
  const int other = first == HINT_EXIT ? HINT_TELEPORT_EXIT : HINT_EXIT;
  SceneObject* target = nullptr;
  for (std::size_t i = 0; i < play.level().ChildCount() && !target; ++i) {
    SceneObject& child = play.level().Child(i);
    const bool wanted = other == HINT_TELEPORT_EXIT ? child.GetComponent<TeleportExit>() != nullptr
                                                    : child.GetComponent<Exit>() != nullptr;
    if (wanted) target = &child;
  }
  ASSERT_NE(target, nullptr);
  // A free cell a few steps from it, where the ball is set down.
  const auto* decoder = play.level().GetComponent<MapDecoder>();
  ASSERT_NE(decoder, nullptr);
  const CellGrid board = ReadBoard(play.level(), *decoder);
  const BoardGeometry g = GeometryOf(*decoder);
  const std::vector<int> steps = StepsFrom(board, CellOf(g, *target));
  CellPos near{-1, -1};
  for (int y = 0; y < board.Height() && near.x < 0; ++y) {
    for (int x = 0; x < board.Width() && near.x < 0; ++x) {
      const int n = steps[board.Index({x, y})];
      bool piece = false;
      for (const Piece& p : board.Pieces()) piece = piece || p.cell == CellPos{x, y};
      if (n >= 2 && n <= PieceHints::kNearSteps && !piece) near = {x, y};
    }
  }
  ASSERT_GE(near.x, 0);
  play.game.Frames(60);  // more than the second a hint is up before it may give way
  EXPECT_EQ(play.hints().Showing(), first);
  SceneObject& ball = *const_cast<SceneObject*>(play.Balls().at(0));
  ball.SetPosition({static_cast<float>(near.x) * g.unitSize - g.offset.x,
                    static_cast<float>(near.y) * g.unitSize - g.offset.y, 0});
  play.game.Frames(2);
  EXPECT_EQ(play.hints().Showing(), other);
  EXPECT_EQ(play.hints().ShowingPiece(), target);
}

}  // namespace
}  // namespace tw
