// SPDX-License-Identifier: MIT
// Reading a recorded run back at any moment: where each ball was, and which events had
// happened. Used by the ghost in play and by watching a run; neither allocates.
#pragma once

#include "replay/RunRecording.h"

namespace tw {

// Where ball `ball` of `run` was `seconds` after the start, in cells: between two samples
// on the line between them, except across a teleport's jump, where it stays at the earlier
// place until the later sample's moment. The first place before the start, the last after
// the end; {0, 0} for a ball the run does not have.
Vec2 RunPlaceAt(const RunRecording& run, int ball, double seconds);

// The moment an event is played back: its sample's.
double RunEventSeconds(const RunRecording& run, const RunEvent& event);

// The moment ball `ball` reached the exit, or the run's end when it has no such event.
double RunBallInSeconds(const RunRecording& run, int ball);

}  // namespace tw
