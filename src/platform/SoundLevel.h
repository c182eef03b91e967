// SPDX-License-Identifier: MIT
// How loud a stretch of samples is, in dB below full scale (dBFS): its peak, its RMS over the
// whole stretch, and the RMS of its loudest short window, which is how loud a short sound
// seems next to a long one. Shared by the tests that balance the game's sounds and the tool
// that measures them as the sound device plays them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tw {

struct SoundLevel {
  double peakDb = -120;
  double rmsDb = -120;
  double loudestDb = -120;  // the loudest window's RMS
};

// The levels of `samples` (every `stride`-th from `first`: one channel of interleaved
// frames) played at `gain`. Silence reads as -120 dBFS.
SoundLevel MeasureLevel(const std::vector<std::int16_t>& samples, int sampleRate, double gain = 1,
                        std::size_t first = 0, std::size_t stride = 1, double windowSeconds = 0.1);

// RMS of each window of `windowSeconds` in turn, in dBFS: a loop's pulse is the spread.
std::vector<double> WindowLevels(const std::vector<std::int16_t>& samples, int sampleRate,
                                 double windowSeconds);

}  // namespace tw
