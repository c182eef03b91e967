// SPDX-License-Identifier: MIT
// A map's family signature read back from its picture, and the list that tells the
// families apart: boards carved by hand for each, one that falls between two families, and
// a picture whose walls lie on no grid of rooms.
#include "LevelSignature.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Maze.h"

namespace tw {
namespace {

struct Piece {
  PieceKind kind;
  Room room;
};

Image Drawn(const Maze& maze, std::initializer_list<Piece> pieces) {
  Image map = maze.Draw();
  for (const Piece& p : pieces) DrawPiece(map, maze.PixelOf(p.room), p.kind);
  return map;
}

// Every room joined to every neighbour: one open floor.
void OpenAll(Maze& m) {
  for (int k = 0; k < m.RoomCount(); ++k) {
    m.SetOpen(m.RoomAt(k), 0, true);
    m.SetOpen(m.RoomAt(k), 1, true);
  }
}

// Two corridors up the sides of a 4 x 7 maze, met across its middle row.
void TwoCorridors(Maze& m) {
  for (int j = 0; j + 1 < 7; ++j) {
    m.SetOpen({0, j}, 1, true);
    m.SetOpen({3, j}, 1, true);
  }
  for (int i = 0; i < 3; ++i) m.SetOpen({i, 3}, 0, true);
}

// Lanes up the board, joined at alternate ends: a sweep.
void Lanes(Maze& m) {
  for (int i = 0; i < m.Columns(); ++i) {
    for (int j = 0; j + 1 < m.Rows(); ++j) m.SetOpen({i, j}, 1, true);
    if (i + 1 < m.Columns()) m.SetOpen({i, i % 2 == 0 ? m.Rows() - 1 : 0}, 0, true);
  }
}

// A comb down each side, its teeth towards the middle, the halves joined at the bottom: a
// decision at every tooth, the same on both sides.
void MirroredCombs(Maze& m) {
  const int last = m.Columns() - 1;
  for (int j = 0; j + 1 < m.Rows(); ++j) {
    m.SetOpen({0, j}, 1, true);
    m.SetOpen({last, j}, 1, true);
  }
  for (int j = 0; j < m.Rows(); ++j) {
    m.SetOpen({0, j}, 0, true);
    m.SetOpen({last, j}, 2, true);
  }
  m.SetOpen({1, 0}, 0, true);
}

TEST(LevelSignature, EachFamilyIsToldApartByItsOwnFigure) {
  struct Case {
    const char* what;
    std::function<Image()> board;
    const char* family;
  };
  const Case cases[] = {
      {"one open floor",
       [] {
         Maze m(4, 7, 2);
         OpenAll(m);
         return Drawn(m, {{PieceKind::BALL, {0, 0}}, {PieceKind::EXIT, {3, 6}}});
       },
       "hall"},
      {"lanes joined at alternate ends",
       [] {
         Maze m(4, 7, 1);
         Lanes(m);
         return Drawn(m, {{PieceKind::BALL, {0, 0}}, {PieceKind::EXIT, {3, 0}}});
       },
       "sweep"},
      {"two corridors met across the middle, one ball going down as the other goes up",
       [] {
         Maze m(4, 7, 1);
         TwoCorridors(m);
         return Drawn(
             m, {{PieceKind::BALL, {0, 6}}, {PieceKind::BALL, {3, 0}}, {PieceKind::EXIT, {1, 3}}});
       },
       "two balls"},
      {"the same corridors, both balls going down together",
       [] {
         Maze m(4, 7, 1);
         TwoCorridors(m);
         return Drawn(
             m, {{PieceKind::BALL, {0, 6}}, {PieceKind::BALL, {3, 6}}, {PieceKind::EXIT, {1, 3}}});
       },
       ""},
      {"two halves joined only by a teleport",
       [] {
         Maze m(4, 8, 1);
         OpenAll(m);
         for (int i = 0; i < 4; ++i) m.SetOpen({i, 3}, 1, false);
         return Drawn(m, {{PieceKind::BALL, {0, 0}},
                          {PieceKind::TELEPORT, {3, 3}},
                          {PieceKind::TELEPORT_EXIT, {0, 4}},
                          {PieceKind::EXIT, {3, 7}}});
       },
       "chambers"},
      {"combs mirrored across the middle",
       [] {
         Maze m(4, 7, 1);
         MirroredCombs(m);
         return Drawn(m, {{PieceKind::BALL, {0, 6}}, {PieceKind::EXIT, {3, 6}}});
       },
       "mirror"},
      {"a floor of three rows and a corridor: neither a hall nor rooms",
       [] {
         Maze m(4, 8, 1);
         for (int i = 0; i < 4; ++i) {
           for (int j = 0; j < 3; ++j) {
             if (i + 1 < 4) m.SetOpen({i, j}, 0, true);
             if (j + 1 < 3) m.SetOpen({i, j}, 1, true);
           }
         }
         for (int j = 2; j < 7; ++j) m.SetOpen({0, j}, 1, true);
         for (int i = 0; i < 3; ++i) m.SetOpen({i, 7}, 0, true);
         for (int j = 3; j < 7; ++j) m.SetOpen({3, j}, 1, true);
         for (int i = 1; i < 3; ++i) {
           for (int j = 3; j < 7; ++j) m.SetOpen({i, j}, 1, j < 6);
         }
         m.SetOpen({1, 3}, 2, true);
         m.SetOpen({2, 3}, 2, true);
         return Drawn(m, {{PieceKind::BALL, {0, 0}}, {PieceKind::EXIT, {3, 3}}});
       },
       ""},
  };
  for (const Case& c : cases) {
    LevelSignature s;
    std::string error;
    ASSERT_TRUE(MeasureSignature(c.board(), Mode::ONE, s, error)) << c.what << ": " << error;
    EXPECT_EQ(FamilyOfSignature(s), c.family)
        << c.what << ": open floor " << s.openFloor << ", largest area " << s.largestArea
        << ", run " << s.run << ", one hand " << s.oneHand << ", symmetry " << s.symmetry
        << ", dead ends " << s.deadEnds << ", interference " << s.interference;
  }
}

// Each step of the list leaves a gap between its family's side and the later families'.
TEST(LevelSignature, EveryRuleLeavesAGapBelowItsThreshold) {
  for (const FamilyRule& rule : FamilyRules()) {
    EXPECT_LE(rule.othersBound, rule.threshold) << rule.family;
  }
  EXPECT_EQ(std::string(FamilyRules().back().family), "maze");
}

TEST(LevelSignature, APictureOffTheGridOfRoomsIsSaidSoInOneLine) {
  Image odd = Image::Filled(7, 11, Color::White());
  odd.SetPixel(3, 5, Color::Black());
  odd.SetPixel(4, 5, Color::Black());
  odd.SetPixel(2, 2, PieceColor(PieceKind::BALL));
  LevelSignature s;
  std::string error;
  EXPECT_FALSE(MeasureSignature(odd, Mode::ONE, s, error));
  EXPECT_EQ(error, "the walls do not lie on a grid of rooms");
}

}  // namespace
}  // namespace tw
