// SPDX-License-Identifier: MIT
#include "replay/RunPlayback.h"

#include <cmath>

namespace tw {

namespace {
bool JumpsAt(const RunRecording& run, int ball, int sample) {
  for (const RunEvent& e : run.events) {
    if (e.kind == RunEventKind::TELEPORT && e.ball == ball && e.sample == sample) return true;
  }
  return false;
}
}  // namespace

Vec2 RunPlaceAt(const RunRecording& run, int ball, double seconds) {
  if (ball < 0 || ball >= static_cast<int>(run.balls.size())) return {};
  const auto& track = run.balls[static_cast<std::size_t>(ball)];
  if (track.empty()) return {};
  // The moment counted in samples: 1.23 s at 50 ms a sample is 24.6, so the place lies six tenths
  // of the way from sample 24 to sample 25.
  const double at = seconds * 1000.0 / run.periodMs;
  // Written as a negation so that NaN also lands on the first place instead of reaching the cast
  // to an index.
  if (!(at > 0)) return track.front();
  const auto last = static_cast<double>(track.size() - 1);
  // Past this line i + 1 is a valid index; a track of one place gets no further.
  if (at >= last) return track.back();
  const auto i = static_cast<std::size_t>(std::floor(at));
  const Vec2 a = track[i];
  const Vec2 b = track[i + 1];
  if (JumpsAt(run, ball, static_cast<int>(i + 1))) return a;
  return a + (b - a) * static_cast<float>(at - static_cast<double>(i));
}

double RunEventSeconds(const RunRecording& run, const RunEvent& event) {
  return event.sample * run.periodMs / 1000.0;
}

double RunBallInSeconds(const RunRecording& run, int ball) {
  for (const RunEvent& e : run.events) {
    if (e.kind == RunEventKind::EXIT && e.ball == ball) return RunEventSeconds(run, e);
  }
  return run.Seconds();
}

}  // namespace tw
