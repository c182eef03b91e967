// SPDX-License-Identifier: MIT
#include "platform/backend/WorldScale.h"

#include <algorithm>
#include <cmath>

namespace tw::physics {

WorldScale WorldScaleForCell(float cell) {
  // Without the last test, a cell of 0.5 would be shrunk, at scale 0.4.
  if (!(cell > 0) || !std::isfinite(cell) || cell >= kReferenceCell) return {};
  const float scale = std::min(kMaxWorldScale, kReferenceCell / cell);
  if (cell * scale >= kLeastCell) return {scale, 1};
  // A cell of 0.0105 reaches only 0.0315 at scale 3, but 0.063 at 6.
  return {std::min(kMaxWorldScale * kMaxSubsteps, kReferenceCell / cell), kMaxSubsteps};
}

}  // namespace tw::physics
