// SPDX-License-Identifier: MIT
#include "replay/RunRecorder.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {
// Pieces taken and jumps made in a level are few; this covers the busiest shipped one.
constexpr std::size_t kEventsReserved = 64;
constexpr double kDefaultSeconds = 60;
}  // namespace

void RunRecorder::Begin(Mode mode, std::uint32_t mapChecksum, const std::string& version,
                        int ballCount, double expectSeconds) {
  const int balls = std::clamp(ballCount, 1, kMaxRunBalls);
  run_.version = version;
  run_.mapChecksum = mapChecksum;
  run_.mode = mode;
  run_.periodMs = kRunPeriodMs;
  run_.timeMs = 0;
  run_.balls.resize(static_cast<std::size_t>(balls));
  const double seconds =
      std::min<double>(expectSeconds > 0 ? expectSeconds : kDefaultSeconds, kMaxRunSeconds);
  // A time boost or two adds to the limit; the vectors grow only past that.
  const auto reserve = static_cast<std::size_t>(seconds * 1.5 * 1000 / kRunPeriodMs) + 2;
  for (auto& track : run_.balls) {
    track.clear();
    track.reserve(std::min(reserve, static_cast<std::size_t>(kMaxRunSamples)));
  }
  run_.events.clear();
  run_.events.reserve(kEventsReserved);
  lastSeconds_ = 0;
  recording_ = true;
  for (Vec2& p : last_) p = {};
}

int RunRecorder::SampleAt(double seconds) const {
  return static_cast<int>(std::ceil(seconds * 1000.0 / run_.periodMs - 1e-9));
}

void RunRecorder::Step(double seconds, const Vec2* places, int count) {
  if (!recording_) return;
  const int balls = static_cast<int>(run_.balls.size());
  const int n = std::min(count, balls);
  const double period = run_.periodMs / 1000.0;
  if (run_.SampleCount() == 0) {
    // The first call is the start's place.
    for (int b = 0; b < balls; ++b) {
      const Vec2 p = b < n ? places[b] : Vec2{};
      run_.balls[static_cast<std::size_t>(b)].push_back(p);
      last_[b] = p;
    }
    lastSeconds_ = 0;
  }
  while (true) {
    const int next = run_.SampleCount();
    const double at = next * period;
    if (at > seconds + 1e-9) break;
    if (next >= kMaxRunSamples) {
      recording_ = false;
      return;
    }
    const double span = seconds - lastSeconds_;
    const float f = span > 1e-12 ? static_cast<float>((at - lastSeconds_) / span) : 1.0f;
    for (int b = 0; b < balls; ++b) {
      const Vec2 to = b < n ? places[b] : last_[b];
      run_.balls[static_cast<std::size_t>(b)].push_back(last_[b] + (to - last_[b]) * f);
    }
  }
  for (int b = 0; b < n; ++b) last_[b] = places[b];
  lastSeconds_ = seconds;
}

void RunRecorder::Jump(double seconds, int ball, Vec2 landing) {
  if (!recording_ || ball < 0 || ball >= static_cast<int>(run_.balls.size())) return;
  // The places before the jump stay where they were: no sample slides across the board.
  last_[ball] = landing;
  Note(RunEventKind::TELEPORT, seconds, ball, landing);
}

void RunRecorder::Note(RunEventKind kind, double seconds, int ball, Vec2 at) {
  if (!recording_ || run_.events.size() >= static_cast<std::size_t>(kMaxRunEvents)) return;
  const int b = std::clamp(ball, 0, static_cast<int>(run_.balls.size()) - 1);
  run_.events.push_back({kind, b, std::max(SampleAt(seconds), 0), at});
}

std::shared_ptr<const RunRecording> RunRecorder::Finish(double seconds, const Vec2* places,
                                                        int count) {
  if (!recording_) return nullptr;
  Step(seconds, places, count);
  if (!recording_) return nullptr;
  recording_ = false;
  // One place more, at or after the end, so the last moment is in the run.
  const int end = std::max(SampleAt(seconds), 1);
  if (run_.SampleCount() <= end && end < kMaxRunSamples) {
    for (int b = 0; b < static_cast<int>(run_.balls.size()); ++b) {
      run_.balls[static_cast<std::size_t>(b)].push_back(b < count ? places[b] : last_[b]);
    }
  }
  const int last = run_.SampleCount() - 1;
  for (RunEvent& e : run_.events) e.sample = std::min(e.sample, last);
  run_.timeMs = static_cast<int>(std::lround(seconds * 1000));
  return std::make_shared<const RunRecording>(std::move(run_));
}

}  // namespace tw
