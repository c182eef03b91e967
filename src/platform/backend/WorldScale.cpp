// SPDX-License-Identifier: MIT
#include "platform/backend/WorldScale.h"

#include <algorithm>
#include <cmath>

namespace tw::physics {

float WorldScaleForCell(float cell) {
  if (!(cell > 0) || !std::isfinite(cell) || cell >= kReferenceCell) return 1;
  return std::min(kMaxWorldScale, kReferenceCell / cell);
}

}  // namespace tw::physics
