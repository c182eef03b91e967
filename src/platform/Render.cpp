// SPDX-License-Identifier: MIT
#include "platform/Render.h"

namespace tw {

// Divides the texture's pixels by pixelsPerUnit, so 200 x 50 at 100 gives 2 x 0.5 units.
Vec2 SpriteRenderer::SpriteSize() const {
  if (!sprite || !sprite->texture || sprite->pixelsPerUnit <= 0) return {0, 0};
  return {static_cast<float>(sprite->texture->width) / sprite->pixelsPerUnit,
          static_cast<float>(sprite->texture->height) / sprite->pixelsPerUnit};
}

}  // namespace tw
