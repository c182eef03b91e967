// SPDX-License-Identifier: MIT
// `tiltwick-level inspect`: the board of a map as the game decodes it, for level authors
// and scripts.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "Inspect.h"
#include "maps/MapTestKit.h"
#include "platform/Engine.h"

namespace tw {
namespace {

using Json = nlohmann::ordered_json;

const std::string kMaps = std::string(TILTWICK_TEST_FIXTURES) + "/maps/";

struct ToolRun {
  int code = -1;
  std::string out;
  std::string err;
};

ToolRun Inspect(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  ToolRun r;
  r.code = RunInspect(args, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

std::vector<std::string> Keys(const Json& object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

void ExpectNumbers(const Json& array, std::vector<float> expected) {
  ASSERT_TRUE(array.is_array());
  ASSERT_EQ(array.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(array[i].get<float>(), expected[i], 1e-4f) << "entry " << i;
  }
}

// small.png, top row first:  B.##  /  ....  /  R.G.   (4 x 3 on 1080 x 1920: fit to width,
// 216 pixels per cell, unit 2.16, piece scale 60 / 4 x 2 = 30; centred in the room below
// the 168 pixel strip, 0.84 units below the screen's middle: offset (4.32, 5.16))
TEST(InspectTest, JsonHasTheBoardAndEveryObjectInChildOrder) {
  ToolRun r = Inspect({kMaps + "small.png", "--json"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  Json j = Json::parse(r.out);
  EXPECT_EQ(Keys(j), (std::vector<std::string>{"map", "board", "objects"}));
  EXPECT_EQ(j["map"], Json::parse(R"({"width": 4, "height": 3})"));

  const Json& board = j["board"];
  EXPECT_EQ(Keys(board),
            (std::vector<std::string>{"unitSize", "pixelSize", "objScale", "offset", "mapSize"}));
  EXPECT_NEAR(board["unitSize"].get<float>(), 2.16f, 1e-5f);
  EXPECT_NEAR(board["pixelSize"].get<float>(), 216, 1e-4f);
  EXPECT_NEAR(board["objScale"].get<float>(), 30, 1e-4f);
  ExpectNumbers(board["offset"], {4.32f, 5.16f});
  EXPECT_EQ(board["mapSize"], Json::parse("[5, 4]"));

  const Json& objects = j["objects"];
  std::vector<std::string> kinds;
  for (const Json& o : objects) {
    EXPECT_EQ(Keys(o),
              (std::vector<std::string>{"template", "name", "position", "scale", "active"}));
    kinds.push_back(o["template"].get<std::string>());
  }
  // Column by column from the left, bottom to top; the border walls last.
  EXPECT_EQ(kinds, (std::vector<std::string>{"exit", "ball", "timeBoost", "wall", "wall", "wall",
                                             "wall", "wall", "wall"}));
  ASSERT_EQ(objects.size(), 9u);
  EXPECT_EQ(objects[0]["name"], "Exit(Clone)");
  ExpectNumbers(objects[0]["position"], {-4.32f, -5.16f, 0});
  ExpectNumbers(objects[0]["scale"], {30, 30, 0});
  EXPECT_EQ(objects[0]["active"], true);
  // The top row's run of two, centred on its cells...
  ExpectNumbers(objects[3]["position"], {1.08f, -0.84f, 0});
  ExpectNumbers(objects[3]["scale"], {4.32f, 2.16f, 0});
  // ...and its last pixel's vertical run of one, ended by the clamped read above the edge.
  ExpectNumbers(objects[4]["position"], {2.16f, -0.84f, 0});
  ExpectNumbers(objects[4]["scale"], {2.16f, 2.16f, 0});
  // The right border runs down from row H + 1.
  ExpectNumbers(objects[7]["position"], {4.32f, 3.48f, 0});
  ExpectNumbers(objects[7]["scale"], {2.16f, -8.64f, 0});
}

TEST(InspectTest, ModeTwoShowsTheHiddenExitAndTheKeyUnderTheirOwnNames) {
  // keys.png, top row first:  C.R  /  B..
  ToolRun r = Inspect({kMaps + "keys.png", "--mode", "two", "--json"});
  ASSERT_EQ(r.code, 0) << r.err;
  Json objects = Json::parse(r.out)["objects"];
  ASSERT_GE(objects.size(), 3u);
  EXPECT_EQ(objects[0]["template"], "ball");
  EXPECT_EQ(objects[1]["template"], "keyObj");
  EXPECT_EQ(objects[1]["name"], "Key");
  EXPECT_EQ(objects[1]["active"], true);
  EXPECT_EQ(objects[2]["template"], "exit");
  EXPECT_EQ(objects[2]["name"], "Exit");
  EXPECT_EQ(objects[2]["active"], false);

  // The same map in mode one: no key, and the exit is an ordinary shown clone.
  Json one = Json::parse(Inspect({kMaps + "keys.png", "--json", "--mode=one"}).out)["objects"];
  EXPECT_EQ(one[1]["template"], "exit");
  EXPECT_EQ(one[1]["name"], "Exit(Clone)");
  EXPECT_EQ(one[1]["active"], true);
}

TEST(InspectTest, TheScreenOptionRefitsTheBoard) {
  ToolRun r = Inspect({kMaps + "small.png", "--json", "--screen", "540x960"});
  ASSERT_EQ(r.code, 0) << r.err;
  const Json board = Json::parse(r.out)["board"];
  EXPECT_NEAR(board["pixelSize"].get<float>(), 108, 1e-4f);
  EXPECT_NEAR(board["objScale"].get<float>(), 15, 1e-4f);  // 60 / 4, orthographic factor 1
}

TEST(InspectTest, TheSummaryCountsPiecesAndWalls) {
  ToolRun r = Inspect({kMaps + "small.png"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("4 x 3 map, mode one, on a 1080 x 1920 screen"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("pieces: 1 ball, 1 exit, 1 time boost, 0 teleports, 0 teleport exits\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("walls: 6 (2 from the map, 4 border)"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("warning"), std::string::npos) << r.out;
}

struct Warned {
  const char* what;
  Mode mode;
  std::vector<std::string> map;
  std::string warning;  // a part of the one expected warning line; "" for none
};
void PrintTo(const Warned& c, std::ostream* os) { *os << c.what; }

class InspectWarningTest : public ::testing::TestWithParam<Warned> {};

TEST_P(InspectWarningTest, WarnsAboutWhatTheDecodedBoardCannotDo) {
  const Warned& c = GetParam();
  Engine engine;
  SetBoardCamera(engine, {});
  Inspection ins =
      InspectMap(engine, testing::DrawMap(c.map), c.mode, {}, CreateBoardTemplates(engine, c.mode));
  if (c.warning.empty()) {
    EXPECT_TRUE(ins.warnings.empty()) << ins.warnings.front();
  } else {
    ASSERT_EQ(ins.warnings.size(), 1u) << c.what;
    EXPECT_NE(ins.warnings[0].find(c.warning), std::string::npos) << ins.warnings[0];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Maps, InspectWarningTest,
    ::testing::Values(
        Warned{"playable", Mode::ONE, {"B.R"}, ""},
        Warned{"no ball", Mode::ONE, {"..R"}, "no ball"},
        Warned{"no exit", Mode::ONE, {"B.."}, "no exit"},
        Warned{"no key", Mode::TWO, {"B.R"}, "no key"},
        Warned{"cyan in mode one", Mode::ONE, {"BCR"}, "1 cyan pixel"},
        Warned{"two exits", Mode::TWO, {"R..", "BCR"}, "2 exits"},
        // The later key in scan order is the lower one, a column further right.
        Warned{"two keys", Mode::TWO, {"C..", "BCR"}, "at cell (1, 0)"},
        Warned{"grey next to black", Mode::ONE, {"d#.R", "B..."}, "1 wall of length 0 at (0, 1)"}));

struct BadArgs {
  const char* what;
  std::vector<std::string> args;
  int code;
};
void PrintTo(const BadArgs& c, std::ostream* os) { *os << c.what; }

class InspectRefusalTest : public ::testing::TestWithParam<BadArgs> {};

TEST_P(InspectRefusalTest, RefusesWithOneLineAndTheExitCode) {
  const BadArgs& c = GetParam();
  std::vector<std::string> args;
  for (const auto& a : c.args) args.push_back(a.rfind("@", 0) == 0 ? kMaps + a.substr(1) : a);
  ToolRun r = Inspect(args);
  EXPECT_EQ(r.code, c.code) << r.err;
  EXPECT_EQ(r.out, "");
  ASSERT_FALSE(r.err.empty());
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;  // exactly one line
}

// "@name" stands for a fixture map.
INSTANTIATE_TEST_SUITE_P(
    Refusals, InspectRefusalTest,
    ::testing::Values(BadArgs{"no map", {}, 2}, BadArgs{"two maps", {"@small.png", "@keys.png"}, 2},
                      BadArgs{"unknown option", {"@small.png", "--colour"}, 2},
                      BadArgs{"bad mode", {"@small.png", "--mode", "three"}, 2},
                      BadArgs{"mode without value", {"@small.png", "--mode"}, 2},
                      BadArgs{"screen of zero", {"@small.png", "--screen", "0x1920"}, 2},
                      BadArgs{"screen not WxH", {"@small.png", "--screen=1080"}, 2},
                      BadArgs{"screen with sign", {"@small.png", "--screen", "-5x10"}, 2},
                      BadArgs{"missing file", {"@no_such_map.png"}, 1},
                      BadArgs{"not a PNG", {"@not_a_png.png"}, 1}));

}  // namespace
}  // namespace tw
