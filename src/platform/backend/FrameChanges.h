// SPDX-License-Identifier: MIT
// Drawing only what changed: a frame is collected first (VideoFrame.h) and compared with
// what its target last drew. When nothing differs, the target already holds this very
// frame: it is neither drawn nor presented again, so a still screen costs only the
// collection. When little differs, on a target that keeps its pixels, only the areas that
// changed are drawn.
//
// Private to src/platform/backend.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/backend/VideoFrame.h"

namespace tw::video {

// Whether `now` would draw exactly what `last` describes.
bool SameFrame(const FrameKey& last, const FrameKey& now);

// Fills `dirty` with the areas of a `width` x `height` target where `now` differs from
// `last`: disjoint, so that nothing is blended twice. False, with `dirty` empty, when the
// whole target is to be drawn - `last` is not known to be held, the background or the count
// of sprites or UI primitives differs, or the changes cover more than half of the target.
bool FindChangedAreas(const FrameKey& last, const FrameKey& now, int width, int height,
                      std::vector<SDL_Rect>& dirty);

}  // namespace tw::video
