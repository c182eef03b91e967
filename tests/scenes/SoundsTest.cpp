// SPDX-License-Identifier: MIT
// The game's sounds side by side, at the volume each is played at: how loud each is, and a
// rolling loop that neither pulses nor clicks where it wraps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pieces/BallFeel.h"
#include "platform/SoundLevel.h"
#include "scenes/Sounds.h"

namespace tw {
namespace {

// Each sound at the volume the game plays it at (the player's volume at 100%), and the
// band its loudest tenth of a second must fall in: the events of play together around a
// hard knock, the ticks and the locked knocks below them, the rolling ball under all.
struct Played {
  const char* name;
  std::shared_ptr<const Sound> sound;
  double gain;
  double loudestAtLeast;
  double loudestAtMost;
};

std::vector<Played> EverySound() {
  const double keysTop = BallFeel::kRollVolume * BallFeel::RollLoudness(5.5f);
  return {
      {"button click", ButtonClickSound(), kClickVolume, -24, -18},
      {"level done", ExitSound(), 1, -18, -12},
      {"teleport", TeleportSound(), 1, -18, -12},
      {"time boost", TimeBoostSound(), 1, -18, -12},
      {"key", KeySound(), 1, -18, -12},
      {"out of time", AlarmSound(), 1, -18, -12},
      {"locked level", LockedSound(), kLockedVolume, -24, -18},
      {"hard knock", HitSound(), BallFeel::kHitVolume, -18, -12},
      {"soft knock", HitSound(), BallFeel::kHitVolume * BallFeel::HitLoudness(2), -40, -24},
      {"rolling, keys' top speed", RollSound(1), keysTop, -26, -19},
      {"rolling, full tilt", RollSound(2), BallFeel::kRollVolume, -24, -16},
  };
}

TEST(SoundLevels, EachSitsInItsBandAndNoneClips) {
  std::printf("| sound | peak dBFS | RMS dBFS | loudest 0.1 s dBFS |\n|---|---|---|---|\n");
  for (const Played& p : EverySound()) {
    SoundLevel l = MeasureLevel(p.sound->samples, p.sound->sampleRate, p.gain);
    std::printf("| %s | %.1f | %.1f | %.1f |\n", p.name, l.peakDb, l.rmsDb, l.loudestDb);
    EXPECT_GE(l.loudestDb, p.loudestAtLeast) << p.name;
    EXPECT_LE(l.loudestDb, p.loudestAtMost) << p.name;
    EXPECT_LT(l.peakDb, -1) << p.name << " would clip";
  }
}

TEST(SoundLevels, TheWinIsNearAHardKnockAndTheRollNotFarUnder) {
  const double win = MeasureLevel(ExitSound()->samples, ExitSound()->sampleRate).loudestDb;
  const double knock =
      MeasureLevel(HitSound()->samples, HitSound()->sampleRate, BallFeel::kHitVolume).loudestDb;
  const double roll = MeasureLevel(RollSound(1)->samples, RollSound(1)->sampleRate,
                                   BallFeel::kRollVolume * BallFeel::RollLoudness(5.5f))
                          .loudestDb;
  EXPECT_LE(std::abs(win - knock), 6);
  EXPECT_LE(win - roll, 10) << "the roll is drowned by the events";
  EXPECT_GE(win - roll, 3) << "the roll covers the events";
}

// Played twice in a row (as the device loops it), each loop's level holds steady through
// the wrap: no pulse once a loop, no click where the end meets the start.
TEST(RollLoops, SteadyThroughTheWrapAndEquallyLoud) {
  double first = 0;
  for (int b = 0; b < kRollBands; ++b) {
    SCOPED_TRACE("loop " + std::to_string(b));
    auto loop = RollSound(b);
    std::vector<std::int16_t> twice = loop->samples;
    twice.insert(twice.end(), loop->samples.begin(), loop->samples.end());
    std::vector<double> w = WindowLevels(twice, loop->sampleRate, 0.1);
    EXPECT_LT(*std::max_element(w.begin(), w.end()) - *std::min_element(w.begin(), w.end()), 3);
    // The step across the wrap is no bigger than the loop's biggest step elsewhere.
    int biggest = 0;
    const auto& x = loop->samples;
    for (std::size_t i = 1; i < x.size(); ++i)
      biggest = std::max(biggest, std::abs(x[i] - x[i - 1]));
    EXPECT_LE(std::abs(x.front() - x.back()), biggest);
    const double rms = MeasureLevel(x, loop->sampleRate).rmsDb;
    if (b == 0) first = rms;
    EXPECT_NEAR(rms, first, 1) << "the cross-fade would swell or sink";
  }
}

// The loops' shares by speed: the lowest alone when slow, the highest alone at full speed,
// their powers adding up to one all the way.
TEST(RollLoops, SharesMoveUpWithSpeedAtEqualPower) {
  float lastCentre = -1;
  for (float speed : {0.0f, 0.3f, 2.0f, 4.0f, 6.15f, 8.0f, 10.0f, 12.0f, 20.0f}) {
    float power = 0;
    float centre = 0;
    for (int i = 0; i < kRollBands; ++i) {
      float share = BallFeel::RollShare(speed, i, kRollBands);
      power += share * share;
      centre += share * share * static_cast<float>(i);
    }
    EXPECT_NEAR(power, 1, 1e-4f) << speed;
    EXPECT_GE(centre, lastCentre) << "the pitch falls at " << speed;
    lastCentre = centre;
  }
  EXPECT_FLOAT_EQ(BallFeel::RollShare(0, 0, kRollBands), 1);
  EXPECT_FLOAT_EQ(BallFeel::RollShare(30, kRollBands - 1, kRollBands), 1);
}

}  // namespace
}  // namespace tw
