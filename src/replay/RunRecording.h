// SPDX-License-Identifier: MIT
// A won run as it happened: every ball's place at a fixed rate, and what happened on the way
// (pieces taken, teleport jumps, balls in), with the game's version and the checksum of the
// level's map. Places, not inputs: a run plays back the same wherever it is shown, whatever
// the physics of that build would have made of the same tilt.
//
// Places are in board cells (BoardGeometry::ToCell), in 1/kRunQuantum of a cell, so a run
// recorded on a phone's screen plays on a desktop window of another shape. On disk a run is
// a few hundred bytes to a few kilobytes:
//   "TWRN", format byte, the game's version (length, bytes), the map's checksum (4 bytes),
//   the mode, the sample period in ms, the run's time in ms, the ball count, the sample count,
//   then per ball its first place and each later one as the difference from the one before
//   (zigzag varints: a rolling ball moves a few units a sample), the event count and the
//   events (kind, ball, samples since the event before, place), and an FNV-1a checksum of all
//   of it. Every count has a ceiling, checked before anything is reserved, so a hostile file
//   can make the decoder neither allocate much nor read past its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Mode.h"
#include "platform/Math.h"

namespace tw {

class Image;

inline constexpr std::uint8_t kRunFormat = 1;
inline constexpr int kRunQuantum = 64;      // places are kept to 1/64 of a cell
inline constexpr int kRunPeriodMs = 50;     // 20 places a second
inline constexpr int kMaxRunSeconds = 600;  // a longer win is kept as a time, not as a run
inline constexpr int kMaxRunSamples = kMaxRunSeconds * 1000 / kRunPeriodMs + 1;
inline constexpr int kMaxRunBalls = 4;
inline constexpr int kMaxRunEvents = 2048;
inline constexpr std::size_t kMaxRunVersionBytes = 64;
// No run the game writes comes near this (docs/records.md has the measured sizes); a file
// larger is not read.
inline constexpr std::size_t kMaxRunBytes = 64 * 1024;

enum class RunEventKind : std::uint8_t {
  TIME_BOOST = 0,  // a time boost taken at `at`
  KEY = 1,         // the key taken at `at`
  TELEPORT = 2,    // the ball jumped; `at` is where it landed, its place from `sample` on
  EXIT = 3,        // the ball reached the exit at `at`
};
inline constexpr int kRunEventKinds = 4;

struct RunEvent {
  RunEventKind kind = RunEventKind::TIME_BOOST;
  int ball = 0;
  int sample = 0;  // the first sample at or after the moment it happened
  Vec2 at;         // in cells
};

struct RunRecording {
  std::string version;  // the game's version that recorded it
  std::uint32_t mapChecksum = 0;
  Mode mode = Mode::ONE;
  int periodMs = kRunPeriodMs;
  int timeMs = 0;                        // from the start to the last ball in
  std::vector<std::vector<Vec2>> balls;  // per ball, one place (in cells) a sample
  std::vector<RunEvent> events;          // in the order they happened

  int SampleCount() const { return balls.empty() ? 0 : static_cast<int>(balls[0].size()); }
  double Seconds() const { return timeMs / 1000.0; }
};

// The map's identity: its size and every pixel at 8 bits a channel.
std::uint32_t MapChecksum(const Image& map);

// The bytes of a run, places rounded to 1/kRunQuantum of a cell.
std::string EncodeRun(const RunRecording& run);
// False, with a one-line reason in `error`, for anything EncodeRun did not write: cut off,
// a wrong mark or format, counts above their ceilings, events out of order or out of
// range, a checksum that does not match, bytes left over.
bool DecodeRun(std::string_view bytes, RunRecording& out, std::string& error);

}  // namespace tw
