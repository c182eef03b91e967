// SPDX-License-Identifier: MIT
// The countdown clock: its ticks, its colours, its one out-of-time event and alarm, and the
// placement of its label from the drawn frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clock/TimeCounter.h"
#include "maps/BoardCamera.h"
#include "platform/Engine.h"
#include "platform/UI.h"
#include "platform/backend/SdlVideo.h"
#include "scenes/BoardLevel.h"
#include "scenes/Palette.h"
#include "scenes/Templates.h"
#include "support/AsciiMap.h"

namespace tw {
namespace {

constexpr Color kRed{1, 0, 0, 1};

struct ClockRig {
  Engine engine;
  SceneObject& obj = engine.CreateObject("Clock");
  Text& label = obj.AddComponent<Text>();
  RectTransform& rect = obj.AddComponent<RectTransform>();
  AudioSource& alarm = obj.AddComponent<AudioSource>();
  TimeCounter& clock = obj.AddComponent<TimeCounter>();
  int outOfTime = 0;
  int alarmsHeardByHandler = -1;

  ClockRig() { clock.OutOfTime.Subscribe(this, &ClockRig::HandleOutOfTime); }
  void HandleOutOfTime() {
    ++outOfTime;
    alarmsHeardByHandler = alarm.playCount();
  }
  void Seconds(float s) { engine.RunFrames(static_cast<int>(s * 50 + 0.5f), 0.02f); }
};

// --- what the label shows ---

struct Shown {
  int time;
  bool shown;
  Color color;
  std::string text;
};

class ClockSetTimeTest : public ::testing::TestWithParam<Shown> {};

TEST_P(ClockSetTimeTest, ShowsTheSecondsInTheirColour) {
  ClockRig rig;
  const Shown c = GetParam();
  rig.clock.SetTime(c.time);
  EXPECT_EQ(rig.label.text, c.text);
  EXPECT_EQ(rig.label.shown, c.shown);
  EXPECT_EQ(rig.label.color, c.color);
  EXPECT_EQ(rig.clock.Time(), c.time);
}

INSTANTIATE_TEST_SUITE_P(Limits, ClockSetTimeTest,
                         ::testing::Values(Shown{30, true, Color::White(), "30"},
                                           Shown{6, true, Color::White(), "6"},
                                           Shown{5, true, kRed, "5"}, Shown{3, true, kRed, "3"},
                                           Shown{0, false, kRed, "0"},
                                           Shown{-5, true, kRed, "-5"}));

// --- counting ---

TEST(ClockCount, TicksEverySecondAndRunsOutOnce) {
  ClockRig rig;
  rig.clock.SetTime(6);
  rig.clock.StartCount();
  std::vector<std::string> texts{rig.label.text};
  for (int i = 0; i < 6; ++i) {
    rig.Seconds(1);
    texts.push_back(rig.label.text);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"6", "5", "4", "3", "2", "1", "0"}));
  EXPECT_EQ(rig.label.color, kRed);
  EXPECT_EQ(rig.outOfTime, 1);
  EXPECT_EQ(rig.alarm.playCount(), 1);
  EXPECT_EQ(rig.alarmsHeardByHandler, 0);  // the handler runs before the alarm
  rig.Seconds(5);
  EXPECT_EQ(rig.label.text, "0");
  EXPECT_EQ(rig.outOfTime, 1);
  EXPECT_EQ(rig.alarm.playCount(), 1);
  EXPECT_EQ(rig.clock.TaskCount("Count"), 0);
}

TEST(ClockCount, TurnsRedAtFive) {
  ClockRig rig;
  rig.clock.SetTime(6);
  rig.clock.StartCount();
  EXPECT_EQ(rig.label.color, Color::White());
  rig.Seconds(0.98f);
  EXPECT_EQ(rig.label.text, "6");  // the first tick is a full second after the start
  rig.Seconds(0.02f);
  EXPECT_EQ(rig.label.text, "5");
  EXPECT_EQ(rig.label.color, kRed);
}

TEST(ClockCount, NoTimeLeftMeansNoCount) {
  for (int limit : {0, -5}) {
    ClockRig rig;
    rig.clock.SetTime(limit);
    rig.clock.StartCount();
    rig.Seconds(8);
    EXPECT_EQ(rig.clock.Time(), limit);
    EXPECT_EQ(rig.outOfTime, 0);
    EXPECT_EQ(rig.alarm.playCount(), 0);
  }
}

TEST(ClockCount, AddedSecondsCountOnAndCanTurnTheLabelWhite) {
  ClockRig rig;
  rig.clock.SetTime(5);
  rig.clock.StartCount();
  rig.Seconds(1);
  ASSERT_EQ(rig.label.text, "4");
  rig.clock.AddTime(10);
  EXPECT_EQ(rig.label.text, "14");
  EXPECT_EQ(rig.label.color, Color::White());
  rig.Seconds(1);
  EXPECT_EQ(rig.label.text, "13");
}

TEST(ClockCount, AddTimeKeepsTheLabelHiddenOrShown) {
  ClockRig rig;
  rig.clock.SetTime(0);
  rig.clock.AddTime(5);
  EXPECT_FALSE(rig.label.shown);
  EXPECT_EQ(rig.label.text, "5");
}

TEST(ClockCount, AddTimeAfterZeroDoesNotRestartTheCount) {
  ClockRig rig;
  rig.clock.SetTime(1);
  rig.clock.StartCount();
  rig.Seconds(1);
  ASSERT_EQ(rig.outOfTime, 1);
  rig.clock.AddTime(5);
  EXPECT_EQ(rig.label.text, "5");
  rig.Seconds(3);
  EXPECT_EQ(rig.label.text, "5");
  EXPECT_EQ(rig.outOfTime, 1);
}

TEST(ClockCount, StopThenStartResumesWithAFullFirstSecond) {
  ClockRig rig;
  rig.clock.SetTime(10);
  rig.clock.StartCount();
  rig.Seconds(2.5f);
  rig.clock.StopCount();
  rig.Seconds(4);
  EXPECT_EQ(rig.label.text, "8");
  rig.clock.StartCount();
  rig.Seconds(0.98f);
  EXPECT_EQ(rig.label.text, "8");
  rig.Seconds(0.02f);
  EXPECT_EQ(rig.label.text, "7");
}

TEST(ClockCount, StartingTwiceCountsTwiceAsFastAndStillRunsOutOnce) {
  ClockRig rig;
  rig.clock.SetTime(5);
  rig.clock.StartCount();
  rig.clock.StartCount();
  rig.Seconds(1);
  EXPECT_EQ(rig.label.text, "3");
  rig.Seconds(2);
  EXPECT_EQ(rig.outOfTime, 1);  // reaching zero stops every count of the clock
  EXPECT_EQ(rig.alarm.playCount(), 1);
  EXPECT_EQ(rig.clock.TaskCount("Count"), 0);
}

TEST(ClockCount, APauseHoldsTheSecondsLeft) {
  ClockRig rig;
  rig.clock.SetTime(20);
  rig.clock.StartCount();
  rig.Seconds(3.5f);
  rig.engine.SetTimeScale(0);
  rig.Seconds(10);
  EXPECT_EQ(rig.label.text, "17");
  rig.engine.SetTimeScale(1);
  rig.Seconds(0.5f);
  EXPECT_EQ(rig.label.text, "16");
}

TEST(ClockCount, HidingTheClockEndsTheCountAndShowingItDoesNotRestartIt) {
  ClockRig rig;
  rig.clock.SetTime(10);
  rig.clock.StartCount();
  rig.Seconds(1);
  rig.obj.SetActive(false);
  rig.Seconds(3);
  rig.obj.SetActive(true);
  rig.Seconds(3);
  EXPECT_EQ(rig.label.text, "9");
}

TEST(ClockLabel, AClockMadeWhileHiddenStillFindsItsLabel) {
  Engine engine;
  SceneObject& obj = engine.CreateObject("Clock");
  obj.SetActive(false);
  Text& label = obj.AddComponent<Text>();
  auto& clock = obj.AddComponent<TimeCounter>();
  clock.SetTime(7);
  EXPECT_EQ(label.text, "7");
}

// --- placing the label from the drawn frame ---

// Hands the clock a prepared frame: one colour per row of the centre column (rows from the
// bottom), and records what was asked for.
class FakeFrame : public RenderSystem {
 public:
  std::vector<Color> column;        // column x = WW
  std::vector<Color> besideColumn;  // column x = WW + 1; empty: as `column`
  int renders = 0;
  struct Request {
    int x, y, width, height;
  };
  std::vector<Request> requests;

  void Render() override { ++renders; }
  bool ReadPixels(int x, int y, int width, int height, PixelRect& out) override {
    requests.push_back({x, y, width, height});
    out.x = x;
    out.y = y;
    out.width = width;
    out.height = height;
    out.rgba.assign(static_cast<std::size_t>(width * height) * 4, 0);
    for (int r = 0; r < height; ++r) {
      for (int c = 0; c < width; ++c) {
        const std::vector<Color>& src = (c == 1 && !besideColumn.empty()) ? besideColumn : column;
        Color px = r < static_cast<int>(src.size()) ? src[static_cast<std::size_t>(r)] : kDark;
        std::uint8_t* p = &out.rgba[(static_cast<std::size_t>(r * width + c)) * 4];
        p[0] = Byte(px.r);
        p[1] = Byte(px.g);
        p[2] = Byte(px.b);
        p[3] = Byte(px.a);
      }
    }
    return true;
  }
  void Present() override {}
  bool IsWindowed() const override { return false; }

  static constexpr Color kDark{0.08f, 0.1f, 0.16f, 1};

 private:
  static std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(v * 255.0f + 0.5f); }
};

// A column from runs of (colour, rows), bottom first.
std::vector<Color> Column(std::initializer_list<std::pair<Color, int>> runs) {
  std::vector<Color> out;
  for (const auto& [color, rows] : runs)
    out.insert(out.end(), static_cast<std::size_t>(rows), color);
  return out;
}

struct ScanCase {
  std::string name;
  std::vector<Color> column;
  bool placed;
  float y;  // the label's anchored y when placed
};

class ClockScanTest : public ::testing::TestWithParam<ScanCase> {};

const Color kWhite = Color::White();
const Color kDark = FakeFrame::kDark;
const Color kNearWhite = Color::FromBytes(255, 255, 254);

TEST_P(ClockScanTest, PlacesTheLabelBelowTheFirstWhiteBand) {
  ClockRig rig;
  FakeFrame frame;
  frame.column = GetParam().column;
  rig.engine.systems().renderer = &frame;
  rig.engine.mainCamera().pixelWidth = 540;
  rig.engine.mainCamera().pixelHeight = 960;
  rig.rect.anchoredPosition = {5, 7};
  rig.clock.SetTime(0);  // placement runs with or without a count
  rig.clock.StartCount();
  EXPECT_EQ(frame.renders, 0);  // it waits for the frame to be drawn
  rig.engine.Frame(0.02f);
  EXPECT_EQ(frame.renders, 1);
  ASSERT_EQ(frame.requests.size(), 1u);
  EXPECT_EQ(frame.requests[0].x, 270);
  EXPECT_EQ(frame.requests[0].y, 0);
  EXPECT_EQ(frame.requests[0].width, 2);
  EXPECT_EQ(frame.requests[0].height, 480);
  if (GetParam().placed) {
    EXPECT_EQ(rig.rect.anchoredPosition, (Vec2{0, GetParam().y}));
  } else {
    EXPECT_EQ(rig.rect.anchoredPosition, (Vec2{5, 7}));
  }
  EXPECT_EQ(rig.clock.TaskCount("SetPosition"), 0);
  rig.engine.systems().renderer = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Columns, ClockScanTest,
    ::testing::Values(
        ScanCase{"BoardAboveADarkMargin", Column({{kDark, 40}, {kWhite, 6}, {kDark, 300}}), true,
                 -48},
        ScanCase{"WallAtTheBottomEdge", Column({{kWhite, 4}, {kDark, 10}}), true, -6},
        ScanCase{"OnlyTheFirstBandCounts",
                 Column({{kDark, 3}, {kWhite, 2}, {kDark, 5}, {kWhite, 9}, {kDark, 5}}), true, -7},
        ScanCase{"AlmostWhiteIsNotWhite",
                 Column({{kNearWhite, 20}, {kDark, 2}, {kWhite, 3}, {kNearWhite, 1}}), true, -27},
        ScanCase{"NoWhite", Column({{kDark, 480}}), false, 0},
        ScanCase{"WhiteToTheTop", Column({{kDark, 100}, {kWhite, 380}}), false, 0}),
    [](const ::testing::TestParamInfo<ScanCase>& c) { return c.param.name; });

TEST(ClockScan, OnlyTheLeftColumnOfTheStripIsScanned) {
  ClockRig rig;
  FakeFrame frame;
  frame.column = Column({{kDark, 480}});
  frame.besideColumn = Column({{kDark, 10}, {kWhite, 5}, {kDark, 465}});
  rig.engine.systems().renderer = &frame;
  rig.rect.anchoredPosition = {5, 7};
  rig.clock.StartCount();
  rig.engine.Frame(0.02f);
  EXPECT_EQ(rig.rect.anchoredPosition, (Vec2{5, 7}));
  rig.engine.systems().renderer = nullptr;
}

TEST(ClockScan, AnOddHeightDropsTheHalfRow) {
  ClockRig rig;
  FakeFrame frame;
  frame.column = Column({{kDark, 959}, {kWhite, 1}});  // white only in the last row read
  rig.engine.systems().renderer = &frame;
  rig.engine.mainCamera().pixelWidth = 1081;
  rig.engine.mainCamera().pixelHeight = 1921;
  rig.rect.anchoredPosition = {5, 7};
  rig.clock.StartCount();
  rig.engine.Frame(0.02f);
  ASSERT_EQ(frame.requests.size(), 1u);
  EXPECT_EQ(frame.requests[0].x, 540);
  EXPECT_EQ(frame.requests[0].height, 960);
  EXPECT_EQ(rig.rect.anchoredPosition, (Vec2{5, 7}));  // rows 0 to 959: no row above it
  rig.engine.systems().renderer = nullptr;
}

TEST(ClockScan, NothingDrawnLeavesTheLabelWhereItIs) {
  ClockRig rig;  // no renderer: no frame to read
  rig.rect.anchoredPosition = {5, 7};
  rig.clock.StartCount();
  rig.engine.RunFrames(3);
  EXPECT_EQ(rig.rect.anchoredPosition, (Vec2{5, 7}));
  EXPECT_EQ(rig.clock.TaskCount("SetPosition"), 0);
}

TEST(ClockScan, StopCountLeavesThePlacementRunning) {
  ClockRig rig;
  FakeFrame frame;
  frame.column = Column({{kWhite, 4}, {kDark, 10}});
  rig.engine.systems().renderer = &frame;
  rig.clock.SetTime(10);
  rig.clock.StartCount();
  rig.clock.StopCount();
  rig.engine.Frame(0.02f);
  EXPECT_EQ(rig.rect.anchoredPosition, (Vec2{0, -6}));
  rig.engine.systems().renderer = nullptr;
}

// The real thing: a decoded board drawn by the headless renderer and read back.
TEST(ClockScan, FindsTheTopOfTheBottomBorderWallInTheDrawnFrame) {
  ClockRig rig;
  std::string error;
  auto video = SdlVideo::Create(
      rig.engine, VideoOptions{.window = {.width = 540, .height = 960}, .headless = true}, error);
  ASSERT_NE(video, nullptr) << error;
  Camera& camera = rig.engine.mainCamera();
  camera.orthographicSize = BoardOrthographicSize(camera.pixelHeight);  // as in play
  camera.backgroundColor = palette::kBackground;
  BoardTemplates templates = CreateBoardTemplates(rig.engine, Mode::ONE);
  // 9 x 9 cells on a 9:16 screen: fitted to the width, 54 pixels a cell, so the board's
  // 10 rows leave 210 rows of background below it, then the bottom wall is 54 rows high.
  const Image map = AsciiMap({".........", ".B.E.T...", ".........", ".P.X.....", "....B....",
                              "....E....", "....T....", "....X....", "....P...."});
  DecodeBoard(rig.engine, Mode::ONE, templates, map).root.SetActive(true);
  rig.clock.SetTime(30);
  rig.clock.StartCount();
  rig.engine.Frame(0.02f);
  EXPECT_EQ(rig.rect.anchoredPosition, (Vec2{0, -(210 + 54 + 2)}));
  video.reset();
}

}  // namespace
}  // namespace tw
