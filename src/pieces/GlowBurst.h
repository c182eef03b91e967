// The glow burst of the teleport exit, the time boost and the key: a clone of the piece's
// "Glow" child that grows to scale 4 and fades out over 0.6 s, through the tween engine of
// mode M, and is destroyed 1 s after the call.
#pragma once

#include "base/Mode.h"
#include "platform/Handle.h"
#include "platform/SceneObject.h"

namespace tw {

// The piece's child named "Glow", or an empty handle.
ObjectHandle FindGlow(const SceneObject& piece);

// Clones `glow` at its world position with no rotation and hangs the clone under the
// piece's parent (keeping its world placement), so the burst shows even when the piece
// hides itself and goes with the level when the level's objects are destroyed. Each call
// makes its own clone. Does nothing when `glow` is empty or its object is gone.
template <Mode M>
void PlayGlowBurst(const ObjectHandle& glow, const SceneObject& piece);

extern template void PlayGlowBurst<Mode::ONE>(const ObjectHandle&, const SceneObject&);
extern template void PlayGlowBurst<Mode::TWO>(const ObjectHandle&, const SceneObject&);

}  // namespace tw
