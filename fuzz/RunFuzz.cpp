// SPDX-License-Identifier: MIT
// A best run's file as a damaged disk, another program or a hostile hand may leave it: the
// decoder either reads a run or refuses it in one line, never reading past the input or
// reserving more than the input could hold; a run it reads is written and read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "replay/RunPlayback.h"
#include "replay/RunRecording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tw::RunRecording run;
  std::string error;
  if (!tw::DecodeRun(bytes, run, error)) {
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();
    if (!run.balls.empty() || !run.events.empty()) std::abort();
    return 0;
  }
  // What was read plays back anywhere in its time without reading outside it.
  for (int b = 0; b < static_cast<int>(run.balls.size()); ++b) {
    for (double t : {-1.0, 0.0, run.Seconds() / 2, run.Seconds(), run.Seconds() + 5}) {
      (void)tw::RunPlaceAt(run, b, t);
    }
    (void)tw::RunBallInSeconds(run, b);
  }
  tw::RunRecording again;
  if (!tw::DecodeRun(tw::EncodeRun(run), again, error)) std::abort();
  if (again.SampleCount() != run.SampleCount() || again.events.size() != run.events.size() ||
      again.timeMs != run.timeMs || again.mapChecksum != run.mapChecksum) {
    std::abort();
  }
  return 0;
}
