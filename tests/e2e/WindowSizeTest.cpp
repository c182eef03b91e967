// SPDX-License-Identifier: MIT
// The game's screen is the same at every window size: the board's fit below the in-play
// strip, the clock's place in it and the ball's roll come out exactly as headless at
// 1080 x 1920, whether the window shows the screen smaller, larger or between bars.
#include <cstdlib>

#include "E2EKit.h"
#include "platform/backend/SdlVideo.h"

namespace tw::e2e {
namespace {

using WindowSizeTest = E2ETest;

struct Outcome {
  int shownWidth = 0;
  float orthographicSize = 0;
  Vec2 clockPlace;
  Vec2 boardOffset;
  float cell = 0;
  Vec3 ball;
};

TEST_F(WindowSizeTest, TheBoardAndTheClocksReadingOfItAreTheSameAtEveryWindowSize) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!driver || std::string(driver) != "dummy") GTEST_SKIP() << "needs SDL_VIDEODRIVER=dummy";
  auto play = [&](bool headless, int width, int height) {
    driver_ = std::make_unique<GameDriver>((root_ / "data").string(), width, height, headless);
    game().Boot(1);
    game().Frames(2);
    Outcome out;
    out.shownWidth = game().platform().video().ShownWidth();
    EXPECT_TRUE(game().Click("0"));
    game().Frames(2);
    out.orthographicSize = game().engine().mainCamera().orthographicSize;
    out.clockPlace = game().Get("Clock").GetComponent<RectTransform>()->anchoredPosition;
    const MapDecoder* decoder = game().Get("Level").GetComponent<MapDecoder>();
    EXPECT_NE(decoder, nullptr);
    if (decoder) {
      out.boardOffset = decoder->Offset();
      out.cell = decoder->PixelSize();
    }
    Roll(1, 0.3f);
    game().Frames(20);
    std::vector<SceneObject*> balls = Balls();
    EXPECT_EQ(balls.size(), 1u);
    if (!balls.empty()) out.ball = balls[0]->Position();
    driver_.reset();
    return out;
  };
  const Outcome reference = play(true, 1080, 1920);
  EXPECT_GT(reference.cell, 0) << "the board was fitted";
  // The dummy display is 1024 x 768: larger windows are fitted into it, still all different.
  const struct {
    int width, height;
  } windows[] = {{540, 960}, {270, 480}, {1080, 1920}, {700, 700}, {500, 760}, {333, 517}};
  for (auto [width, height] : windows) {
    Outcome got = play(false, width, height);
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    EXPECT_LT(got.shownWidth, 1080) << "drawn at the size shown, not the game's screen size";
    EXPECT_EQ(got.orthographicSize, reference.orthographicSize);
    EXPECT_EQ(got.clockPlace, reference.clockPlace);
    EXPECT_EQ(got.boardOffset, reference.boardOffset);
    EXPECT_EQ(got.cell, reference.cell);
    EXPECT_EQ(got.ball, reference.ball);
  }
}

}  // namespace
}  // namespace tw::e2e
