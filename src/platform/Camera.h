// SPDX-License-Identifier: MIT
// The orthographic main camera, centred on the world origin. Its pixel size is the size of
// the render target (the window's letterboxed view, or the headless target).
#pragma once

#include "platform/Math.h"

namespace tw {

class Camera {
 public:
  float orthographicSize = 4.8f;  // half the visible height, in world units
  int pixelWidth = 540;
  int pixelHeight = 960;
  Color backgroundColor{0.1f, 0.1f, 0.15f, 1};

  // World point to screen pixels, origin at the bottom-left of the view.
  Vec3 WorldToScreenPoint(Vec3 world) const {
    float unitsToPixels = static_cast<float>(pixelHeight) / (2 * orthographicSize);
    return {world.x * unitsToPixels + static_cast<float>(pixelWidth) * 0.5f,
            world.y * unitsToPixels + static_cast<float>(pixelHeight) * 0.5f, world.z};
  }
};

}  // namespace tw
