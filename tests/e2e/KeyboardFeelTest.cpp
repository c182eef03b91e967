// SPDX-License-Identifier: MIT
// How the ball answers the keys, the stick and the tilt in the real level scene, with its
// real physics: the speed over time of a long hold and of a short tap, frame by frame.
#include <cmath>
#include <cstdio>

#include "E2EKit.h"
#include "platform/Physics.h"

namespace tw::e2e {
namespace {

// One wide room: the ball starts at the left end of the middle row with 18 cells of floor
// ahead of it, and no exit to end the run.
std::vector<AsciiLevel> Room() {
  std::vector<std::string> rows(20, std::string(20, '.'));
  rows[10][1] = 'B';
  return {{rows, 60}};
}

class KeyboardFeelTest : public E2ETest {
 protected:
  std::vector<AsciiLevel> ClassicPack() const override { return Room(); }
};

enum class Device { KEYS, STICK, TILT };

// What one push to the right did: the figures a player feels.
struct Feel {
  float topSpeed = 0;                 // cells a second, the most the ball reached
  double toTopSeconds = -1;           // from the press until 95% of the top speed
  double speedingUpAfterRelease = 0;  // seconds the ball kept gaining after the release
  float runOnCells = 0;               // how far it rolled on after the release
};

constexpr float kDt = Engine::kFixedDeltaTime;

Feel Push(GameDriver& game, SceneObject& ball, float unit, Device device, double holdSeconds) {
  Input& input = game.engine().input();
  auto* body = ball.GetComponent<Rigidbody2D>();
  std::vector<float> speeds;
  std::vector<float> xs;
  const int holdFrames = static_cast<int>(std::lround(holdSeconds / kDt));
  const int frames = holdFrames + static_cast<int>(2.0 / kDt);
  for (int i = 0; i < frames; ++i) {
    const bool held = i < holdFrames;
    // What the device backend hands the game each frame.
    switch (device) {
      case Device::KEYS:
        input.SetKeyboardAxis("Horizontal", held ? 1 : 0);
        input.Ramp(kDt);
        break;
      case Device::STICK:
        input.SetStickAxis("Horizontal", held ? 1.0f : 0.0f);
        break;
      case Device::TILT:
        input.SetSensorAcceleration({held ? 0.125f : 0.0f, 0, -0.99f});
        break;
    }
    game.Frames(1);
    speeds.push_back(body->Velocity().Magnitude() / unit);
    xs.push_back(ball.Position().x / unit);
  }
  Feel feel;
  for (float s : speeds) feel.topSpeed = std::max(feel.topSpeed, s);
  for (std::size_t i = 0; i < speeds.size(); ++i) {
    if (speeds[i] >= 0.95f * feel.topSpeed) {
      feel.toTopSeconds = static_cast<double>(i + 1) * kDt;
      break;
    }
  }
  const std::size_t release = static_cast<std::size_t>(holdFrames) - 1;
  std::size_t peak = release;
  for (std::size_t i = release; i < speeds.size(); ++i) {
    if (speeds[i] > speeds[peak] + 1e-3f) peak = i;
  }
  feel.speedingUpAfterRelease = static_cast<double>(peak - release) * kDt;
  feel.runOnCells = xs.back() - xs[release];
  // Let it come to rest for the next push.
  input.SetKeyboardAxis("Horizontal", 0);
  input.Ramp(1);
  input.SetStickAxis("Horizontal", 0);
  input.SetSensorAcceleration({0, 0, -1});
  return feel;
}

// Keys and the stick answer within about 0.3 s and stop pushing when let go; the tilt
// keeps the slow, rolling build-up of a marble. Each case prints its figures.
struct FeelCase {
  const char* name;
  Device device;
  double holdSeconds;
  double toTopAtMost;  // seconds to 95% of the top speed
  double toTopAtLeast;
  double gainingAfterReleaseAtMost;
  float runOnAtMost;  // cells
};

TEST_F(KeyboardFeelTest, SpeedOverTime) {
  const FeelCase cases[] = {
      {"keys held", Device::KEYS, 1.6, 0.32, 0, 0.02, 1.0f},
      {"keys tapped 0.35 s", Device::KEYS, 0.35, 0.32, 0, 0.02, 1.0f},
      {"stick held", Device::STICK, 1.6, 0.32, 0, 0.02, 1.0f},
      {"tilt 7 degrees held", Device::TILT, 1.6, 2, 1.0, 0.02, 20},
  };
  for (const FeelCase& c : cases) {
    Start(1);
    ASSERT_TRUE(game().Click("0"));
    game().engine().input().SetDesktopDevelopment(c.device != Device::TILT);
    std::vector<SceneObject*> balls = Balls();
    ASSERT_EQ(balls.size(), 1u);
    const float unit = game().Get("Level").GetComponent<MapDecoder>()->UnitSize();
    Feel f = Push(game(), *balls[0], unit, c.device, c.holdSeconds);
    std::printf(
        "%-22s top %5.2f cells/s, 95%% after %.2f s, gains %.2f s after release, "
        "runs on %.2f cells\n",
        c.name, f.topSpeed, f.toTopSeconds, f.speedingUpAfterRelease, f.runOnCells);
    EXPECT_GT(f.topSpeed, 5) << c.name;
    EXPECT_LE(f.toTopSeconds, c.toTopAtMost) << c.name;
    EXPECT_GE(f.toTopSeconds, c.toTopAtLeast) << c.name;
    EXPECT_LE(f.speedingUpAfterRelease, c.gainingAfterReleaseAtMost) << c.name;
    EXPECT_LE(f.runOnCells, c.runOnAtMost) << c.name;
  }
}

}  // namespace
}  // namespace tw::e2e
