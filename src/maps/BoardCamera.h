// SPDX-License-Identifier: MIT
// How the board meets the screen: one world unit is 100 screen pixels, so the main camera
// shows half the screen's height over 100 units above and below the origin. The level
// controller sets the game's camera so as a level scene starts, and the map decoder fits
// the board to what that camera shows (MapDecoder.h) with FitBoard. What decodes maps
// without the game's window (the tools, the tests, the benchmarks) sets its camera with
// FitBoardCamera.
#pragma once

#include "base/HudLayout.h"
#include "platform/Camera.h"

namespace tw {

inline constexpr float kBoardPixelsPerUnit = 100;

// The camera's orthographic size (half the visible height, in world units) on a screen
// `screenHeight` pixels tall.
constexpr float BoardOrthographicSize(int screenHeight) {
  return static_cast<float>(screenHeight) / kBoardPixelsPerUnit * 0.5f;
}

// `camera` as a `width` x `height` screen and the level controller leave it: the render
// target's size, and the board's orthographic size for it.
inline void FitBoardCamera(Camera& camera, int width, int height) {
  camera.pixelWidth = width;
  camera.pixelHeight = height;
  camera.orthographicSize = BoardOrthographicSize(height);
}

// A W x H map's board on a screen: (W + 1) x (H + 1) square cells, the border walls
// included, as large as the room below the in-play strip allows (BoardRoom), centred in it.
struct BoardFit {
  float cellPixels = 0;  // a cell's side, in screen pixels
  HudBox board;          // all its cells, in screen pixels from the bottom-left corner
};

// The one fit of a board to a screen: the game's, the tools' and the tests'. A screen
// without height fits the board to its width, centred on its bottom edge.
BoardFit FitBoard(int mapWidth, int mapHeight, float screenWidth, float screenHeight);

}  // namespace tw
