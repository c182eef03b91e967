// SPDX-License-Identifier: MIT
// Records a run while it is played: the level controller hands it the balls' places (in
// cells) every physics step and tells it of the pieces taken and the teleports' jumps. It
// keeps one place a ball every kRunPeriodMs of game time, each placed on the line between
// the two steps around that moment, so a run does not depend on the length of a step. The
// places are reserved when a level starts: a steady frame of play allocates nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "replay/RunRecording.h"

namespace tw {

class RunRecorder {
 public:
  // A new run of `ballCount` balls (at most kMaxRunBalls are followed), room made for
  // `expectSeconds` of play (a level's limit; 0 for none, then a minute).
  void Begin(Mode mode, std::uint32_t mapChecksum, const std::string& version, int ballCount,
             double expectSeconds);
  bool Recording() const { return recording_; }
  // `seconds` since the level's start, `places[i]` ball i's place. Runs longer than
  // kMaxRunSeconds stop being recorded.
  void Step(double seconds, const Vec2* places, int count);
  // Ball `ball` jumped to `landing` (a teleport), at `seconds`.
  void Jump(double seconds, int ball, Vec2 landing);
  void Note(RunEventKind kind, double seconds, int ball, Vec2 at);
  // The won run, ending at `seconds` with the balls at `places`; nullptr when it was not
  // being recorded (or ran too long). Recording stops.
  std::shared_ptr<const RunRecording> Finish(double seconds, const Vec2* places, int count);
  // Forgets the run under way (the time ran out, the level was left).
  void Stop() { recording_ = false; }

 private:
  int SampleAt(double seconds) const;

  bool recording_ = false;
  RunRecording run_;
  double lastSeconds_ = 0;
  Vec2 last_[kMaxRunBalls] = {};
};

}  // namespace tw
