// SPDX-License-Identifier: MIT
// The shipped level packs as files: 60 levels a mode, plain 8-bit PNGs in pure colours that
// any paint program opens, boards in the screen's portrait shape, every map clean under
// `validate` in its own mode, no two alike, small boards first, and every piece shown on
// its own before it is combined with others.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BoardWalls.h"
#include "Curve.h"
#include "Inspect.h"
#include "KeyOrder.h"
#include "LevelSignature.h"
#include "PhoneCell.h"
#include "platform/Engine.h"
#include "scenes/BoardDecoder.h"
#include "scenes/LevelPack.h"
#include "solver/BoardReader.h"
#include "solver/CellGrid.h"
#include "solver/Validate.h"

namespace tw {

// Test names and failures name the mode rather than its bytes.
static void PrintTo(Mode mode, std::ostream* os) {
  *os << (mode == Mode::TWO ? "keys" : "classic");
}

namespace {

std::string PackPath(Mode mode) {
  return std::string(TILTWICK_LEVELS_DIR) + (mode == Mode::TWO ? "/keys" : "/classic");
}

class ShippedPack : public ::testing::TestWithParam<Mode> {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(LoadLevelPack(PackPath(GetParam()), pack, error)) << error;
  }
  LevelPack pack;
};

TEST_P(ShippedPack, HasSixtyLevelsWithLimitsAndABonus) {
  EXPECT_EQ(pack.levels.size(), 60u);
  EXPECT_EQ(pack.maps.size(), pack.levels.size());
  EXPECT_GT(pack.timeBoostAmount, 0);
  for (const LevelEntry& e : pack.levels) EXPECT_GT(e.timeLimit, 0) << e.map;
}

// Colour type 2 (RGB) or 6 (RGBA) at 8 bits, read from the file's header, and every pixel a
// pure palette corner, fully opaque.
TEST_P(ShippedPack, MapsArePlainPngsInPureColours) {
  for (std::size_t i = 0; i < pack.levels.size(); ++i) {
    const std::string path = PackPath(GetParam()) + "/" + pack.levels[i].map;
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> head(26);
    in.read(reinterpret_cast<char*>(head.data()), 26);
    ASSERT_TRUE(in) << path;
    EXPECT_EQ(head[24], 8) << path << ": bit depth";
    EXPECT_TRUE(head[25] == 2 || head[25] == 6) << path << ": colour type " << int(head[25]);
    const std::shared_ptr<const Image> held = pack.maps[i];
    const Image& map = *held;
    for (int y = 0; y < map.height(); ++y) {
      for (int x = 0; x < map.width(); ++x) {
        const Color c = map.GetPixel(x, y);
        for (float ch : {c.r, c.g, c.b})
          ASSERT_TRUE(ch == 0 || ch == 1) << path << " " << x << "," << y;
        ASSERT_EQ(c.a, 1) << path << " " << x << "," << y;
      }
    }
  }
}

TEST_P(ShippedPack, EveryMapIsCleanUnderValidate) {
  Engine engine;
  SetBoardCamera(engine, ScreenSize{});
  const BoardDecoder decoder(engine, GetParam());
  for (std::size_t i = 0; i < pack.maps.size(); ++i) {
    const ValidationReport report = ValidateMap(decoder, *pack.maps[i]);
    for (const Finding& f : report.findings) ADD_FAILURE() << FormatFinding(pack.levels[i].map, f);
  }
}

// Phone-sized: fitted by the game's own fit below the in-play strip of a 6.1-inch phone
// (1170 x 2532 at 460 pixels an inch), every cell is at least 4 mm across, where a thumb
// reads it.
TEST_P(ShippedPack, BoardsArePortraitWithCellsAThumbCanReadAndGrow) {
  std::vector<int> areas;
  for (std::size_t i = 0; i < pack.maps.size(); ++i) {
    const std::shared_ptr<const Image> held = pack.maps[i];
    const Image& map = *held;
    const float ratio = static_cast<float>(map.width()) / static_cast<float>(map.height());
    EXPECT_GE(ratio, 0.5f) << pack.levels[i].map;
    EXPECT_LE(ratio, 0.62f) << pack.levels[i].map;
    EXPECT_GE(PhoneCellMm(map), kSmallestCellMm)
        << pack.levels[i].map << ", " << map.width() << " x " << map.height();
    areas.push_back(map.width() * map.height());
  }
  ASSERT_EQ(areas.size(), 60u);
  int firstMax = 0;
  for (int i = 0; i < 10; ++i) firstMax = std::max(firstMax, areas[static_cast<std::size_t>(i)]);
  std::vector<int> late(areas.begin() + 40, areas.end());
  std::sort(late.begin(), late.end());
  EXPECT_LT(firstMax, late[late.size() / 2])
      << "the first ten boards are smaller than most late ones";
}

// On the tall boards the top rows of cells lie under the clock and the buttons.
TEST_P(ShippedPack, NoPieceHidesUnderTheClock) {
  for (std::size_t i = 0; i < pack.maps.size(); ++i) {
    const std::shared_ptr<const Image> held = pack.maps[i];
    const Image& map = *held;
    if (map.height() < 24) continue;
    for (int y = map.height() - 2; y < map.height(); ++y) {
      for (int x = 0; x < map.width(); ++x) {
        const Color c = map.GetPixel(x, y);
        EXPECT_TRUE(c == Color::White() || c == Color::Black())
            << pack.levels[i].map << ": a piece at " << x << "," << y;
      }
    }
  }
}

TEST_P(ShippedPack, NoTwoLevelsAlike) {
  // Held here: the pack keeps only the map decoded last.
  std::vector<std::shared_ptr<const Image>> maps;
  for (std::size_t i = 0; i < pack.maps.size(); ++i) maps.push_back(pack.maps[i]);
  for (std::size_t i = 0; i < maps.size(); ++i) {
    for (std::size_t j = i + 1; j < maps.size(); ++j) {
      const Image& a = *maps[i];
      const Image& b = *maps[j];
      if (a.width() != b.width() || a.height() != b.height()) continue;
      int differing = 0;
      for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
          differing += a.GetPixel(x, y) == b.GetPixel(x, y) ? 0 : 1;
      }
      // More than a moved piece: the mazes themselves differ.
      EXPECT_GT(differing, a.width() * a.height() / 10)
          << pack.levels[i].map << " and " << pack.levels[j].map;
    }
  }
}

// A level's features: time boosts, teleports, two balls.
struct Features {
  bool boosts = false;
  bool teleports = false;
  bool twoBalls = false;
  int Count() const { return int(boosts) + int(teleports) + int(twoBalls); }
};

TEST_P(ShippedPack, EachPieceAppearsAloneBeforeItIsCombined) {
  Engine engine;
  SetBoardCamera(engine, ScreenSize{});
  const BoardDecoder decoder(engine, GetParam());
  std::vector<Features> features;
  for (std::size_t i = 0; i < pack.maps.size(); ++i) {
    const CellGrid board = decoder.Decode(*pack.maps[i]);
    Features f;
    f.boosts = !board.PiecesOf(PieceKind::TIME_BOOST).empty();
    f.teleports = !board.PiecesOf(PieceKind::TELEPORT).empty();
    f.twoBalls = board.PiecesOf(PieceKind::BALL).size() > 1;
    if (GetParam() == Mode::TWO) {
      EXPECT_EQ(board.PiecesOf(PieceKind::KEY).size(), 1u);
    }
    EXPECT_EQ(f.teleports, !board.PiecesOf(PieceKind::TELEPORT_EXIT).empty());
    features.push_back(f);
  }
  // The first level with a piece has no other piece, and comes before any level that
  // combines it with another.
  auto check = [&](bool Features::*has, const char* name) {
    std::size_t first = features.size();
    for (std::size_t i = 0; i < features.size() && first == features.size(); ++i) {
      if (features[i].*has) first = i;
    }
    ASSERT_LT(first, features.size()) << "no level has " << name;
    EXPECT_EQ(features[first].Count(), 1)
        << name << " first appear in level " << first + 1 << " together with another piece";
    for (std::size_t i = 0; i < first; ++i) EXPECT_LE(features[i].Count(), 1) << i + 1;
  };
  check(&Features::boosts, "time boosts");
  check(&Features::teleports, "teleports");
  check(&Features::twoBalls, "two balls");
  // The first three levels are plain: the basics before any piece.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(features[i].Count(), 0) << i + 1;
}

// What the pack file says of each level beyond what the game reads: its family and whether
// it is a breather, as the generator wrote them.
struct Designed {
  std::string family;
  bool breather = false;
};

std::vector<Designed> DesignOf(Mode mode) {
  std::ifstream in(PackPath(mode) + "/pack.json");
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  std::vector<Designed> out;
  if (doc.is_discarded()) return out;
  for (const auto& entry : doc["levels"]) {
    out.push_back({entry.value("family", std::string()), entry.value("breather", false)});
  }
  return out;
}

// Every level plays as its family does: its figures fall inside its family's signature and
// in no other's (LevelSignature.h), and every family comes back several times.
TEST_P(ShippedPack, EveryLevelPlaysAsItsFamily) {
  const std::vector<Designed> design = DesignOf(GetParam());
  ASSERT_EQ(design.size(), pack.maps.size());
  std::map<std::string, int> seen;
  for (std::size_t i = 0; i < pack.maps.size(); ++i) {
    LevelSignature s;
    std::string error;
    ASSERT_TRUE(MeasureSignature(*pack.maps[i], GetParam(), s, error))
        << pack.levels[i].map << ": " << error;
    EXPECT_EQ(FamilyOfSignature(s), design[i].family) << pack.levels[i].map;
    ++seen[design[i].family];
  }
  EXPECT_EQ(seen.size(), FamilyRules().size());
  for (const auto& [family, count] : seen) EXPECT_GE(count, 4) << family;
}

// Route, turns and decisions rise with the level (Curve.h): no level dips unmarked, a
// breather is never shorter than half the levels around it, no family comes back simpler.
TEST_P(ShippedPack, TheCurveRises) {
  const std::vector<Designed> design = DesignOf(GetParam());
  ASSERT_EQ(design.size(), pack.maps.size());
  std::vector<CurvePoint> points;
  for (std::size_t i = 0; i < pack.maps.size(); ++i) {
    LevelSignature s;
    std::string error;
    ASSERT_TRUE(MeasureSignature(*pack.maps[i], GetParam(), s, error)) << error;
    points.push_back(
        {design[i].family, design[i].breather, s.routeRooms * s.pitch, s.turns, s.decisions});
  }
  for (const std::string& fault : CurveFaults(points)) ADD_FAILURE() << fault;
}

// Keys levels are built on the key: no way back from it retraces more than half the way
// out, and a teleport trap in one connected board stands where the careless walk (the
// shortest by way of the key, ignoring the relock) steps on it, so the right order pays.
TEST(ShippedPacks, KeysOrderMattersWhereTrapsStand) {
  LevelPack keys;
  std::string error;
  ASSERT_TRUE(LoadLevelPack(PackPath(Mode::TWO), keys, error)) << error;
  Engine engine;
  SetBoardCamera(engine, ScreenSize{});
  const BoardDecoder decoder(engine, Mode::TWO);
  int traps = 0;
  for (std::size_t k = 0; k < keys.maps.size(); ++k) {
    const Image& map = *keys.maps[k];
    const CellGrid board = decoder.Decode(map);
    LevelSignature s;
    ASSERT_TRUE(MeasureSignature(map, Mode::TWO, s, error)) << error;
    const KeyOrderFigures order = MeasureKeyOrder(board);
    if (s.bridged) continue;  // the key lies beyond the bridge
    ASSERT_TRUE(order.measured) << keys.levels[k].map;
    EXPECT_LE(order.retraced, kMostRetraced) << keys.levels[k].map;
    if (board.PiecesOf(PieceKind::TELEPORT).empty()) continue;
    ++traps;
    EXPECT_TRUE(order.trapOnTheWay) << keys.levels[k].map;
    EXPECT_GT(order.careless, order.best) << keys.levels[k].map;
  }
  EXPECT_GE(traps, 10);
}

// Keys has boards of its own: none shares more than half its walls with a Classic board.
TEST(ShippedPacks, NoKeysBoardIsAClassicBoardAgain) {
  LevelPack classic;
  LevelPack keys;
  std::string error;
  ASSERT_TRUE(LoadLevelPack(PackPath(Mode::ONE), classic, error)) << error;
  ASSERT_TRUE(LoadLevelPack(PackPath(Mode::TWO), keys, error)) << error;
  std::vector<std::shared_ptr<const Image>> classicMaps;
  for (std::size_t c = 0; c < classic.maps.size(); ++c) classicMaps.push_back(classic.maps[c]);
  for (std::size_t k = 0; k < keys.maps.size(); ++k) {
    const std::shared_ptr<const Image> board = keys.maps[k];
    for (std::size_t c = 0; c < classicMaps.size(); ++c) {
      EXPECT_LE(SharedWalls(*board, *classicMaps[c]), kMostSharedWalls)
          << "keys " << keys.levels[k].map << " and classic " << classic.levels[c].map;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, ShippedPack, ::testing::Values(Mode::ONE, Mode::TWO),
                         [](const ::testing::TestParamInfo<Mode>& p) {
                           return std::string(p.param == Mode::TWO ? "Keys" : "Classic");
                         });

}  // namespace
}  // namespace tw
