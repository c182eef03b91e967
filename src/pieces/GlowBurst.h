// SPDX-License-Identifier: MIT
// The glow burst of the teleport exit, the time boost and the key: a clone of the piece's
// "Glow" child that grows to scale 4 and fades out over 0.6 s, through the scene's tween
// engine, and is destroyed 1 s after the call.
#pragma once

#include "platform/Handle.h"
#include "platform/SceneObject.h"

namespace tw {

// The piece's child named "Glow", or an empty handle.
ObjectHandle FindGlow(const SceneObject& piece);

// Clones `glow` at its world position with no rotation and hangs the clone under the
// piece's parent (keeping its world placement), so the burst shows even when the piece
// hides itself and goes with the level when the level's objects are destroyed. Each call
// makes its own clone. Does nothing when `glow` is empty or its object is gone.
void PlayGlowBurst(const ObjectHandle& glow, const SceneObject& piece);

}  // namespace tw
