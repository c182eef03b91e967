// SPDX-License-Identifier: MIT
#include "platform/SoundLevel.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {
// An amplitude of one millionth, since 20 * log10(0.000001) is -120.
constexpr double kFloorDb = -120;

// Half of full scale, 0.5, gives about -6.02 dB. Zero takes the floor directly, as its logarithm
// is minus infinity.
double ToDb(double amplitude) {
  return amplitude > 0 ? std::max(kFloorDb, 20 * std::log10(amplitude)) : kFloorDb;
}
}  // namespace

SoundLevel MeasureLevel(const std::vector<std::int16_t>& samples, int sampleRate, double gain,
                        std::size_t first, std::size_t stride, double windowSeconds) {
  SoundLevel level;
  // A zero stride would never end the loop below, and an empty `x` would divide by zero; the
  // result then keeps its -120 defaults.
  if (stride == 0 || sampleRate <= 0 || first >= samples.size()) return level;
  std::vector<double> x;
  for (std::size_t i = first; i < samples.size(); i += stride) {
    x.push_back(static_cast<double>(samples[i]) / 32768.0 * gain);
  }
  double peak = 0;
  double sum = 0;
  for (double v : x) {
    peak = std::max(peak, std::fabs(v));
    sum += v * v;
  }
  level.peakDb = ToDb(peak);
  level.rmsDb = ToDb(std::sqrt(sum / static_cast<double>(x.size())));
  // A running window: a sound shorter than the window counts over its own length.
  const std::size_t window =
      std::clamp<std::size_t>(static_cast<std::size_t>(windowSeconds * sampleRate), 1, x.size());
  double run = 0;
  double loudest = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    run += x[i] * x[i];
    // Drops the square that has just left the window: with a window of 3, i = 3 removes x[0] and
    // leaves x[1] to x[3].
    if (i >= window) run -= x[i - window] * x[i - window];
    // Partly filled windows at the start are not compared.
    if (i + 1 >= window) loudest = std::max(loudest, run);
  }
  level.loudestDb = ToDb(std::sqrt(std::max(0.0, loudest) / static_cast<double>(window)));
  return level;
}

// Windows do not overlap and a partial last one is dropped: 250 samples in windows of 100 give two
// levels.
std::vector<double> WindowLevels(const std::vector<std::int16_t>& samples, int sampleRate,
                                 double windowSeconds) {
  std::vector<double> out;
  // At least one sample, or `start` would never advance.
  const auto window = static_cast<std::size_t>(std::max(1.0, windowSeconds * sampleRate));
  for (std::size_t start = 0; start + window <= samples.size(); start += window) {
    double sum = 0;
    for (std::size_t i = start; i < start + window; ++i) {
      double v = static_cast<double>(samples[i]) / 32768.0;
      sum += v * v;
    }
    out.push_back(ToDb(std::sqrt(sum / static_cast<double>(window))));
  }
  return out;
}

}  // namespace tw
