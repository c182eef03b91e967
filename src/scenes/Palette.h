// SPDX-License-Identifier: MIT
// The game's colours: one palette for the board, the pieces and the menus, so every screen
// reads as the same game. Dark ink background, pure white walls, and one saturated hue per
// piece (each piece also has its own shape, so colour is never the only cue).
//
// Pure white (255, 255, 255, 255) is reserved for the walls: the browser tests' player finds
// them by exactly that colour in the drawn frame. Nothing else on the board may be drawn in
// it.
#pragma once

#include "platform/Math.h"

namespace tw::palette {

constexpr Color Rgb(int r, int g, int b, int a = 255) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
          static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f};
}

// --- the board ---
inline constexpr Color kBackground = Rgb(20, 24, 40);  // deep ink, never white
inline constexpr Color kWall = Rgb(255, 255, 255);     // exactly white, see above
inline constexpr Color kWallShadow = Rgb(9, 11, 20);   // the floor in a wall's shadow

// --- the pieces: base, light and dark tone of each ---
inline constexpr Color kBall = Rgb(74, 158, 255);  // azure
inline constexpr Color kBallLight = Rgb(214, 234, 255);
inline constexpr Color kBallDark = Rgb(22, 70, 160);
// The ball's azure deep enough to carry light text (4.9:1 under kText).
inline constexpr Color kBallDeep = Rgb(30, 100, 205);

inline constexpr Color kExit = Rgb(255, 96, 104);  // coral
inline constexpr Color kExitDark = Rgb(92, 18, 44);

inline constexpr Color kTimeBoost = Rgb(78, 222, 148);  // mint
inline constexpr Color kTimeBoostLight = Rgb(196, 255, 220);
inline constexpr Color kTimeBoostDark = Rgb(22, 120, 74);

// Light, so that the orange flash (a tint multiplied in) shows as a clear orange.
inline constexpr Color kTeleport = Rgb(255, 240, 168);  // pale lemon
inline constexpr Color kTeleportDark = Rgb(204, 150, 36);

inline constexpr Color kTeleportExit = Rgb(226, 104, 230);  // orchid
inline constexpr Color kTeleportExitDark = Rgb(112, 36, 128);

inline constexpr Color kKey = Rgb(84, 226, 238);  // aqua
inline constexpr Color kKeyDark = Rgb(20, 112, 130);

// The glow burst: a warm cream gradient, tinted per piece.
inline constexpr Color kGlow = Rgb(255, 246, 222);

// --- the interface ---
inline constexpr Color kPanel = Rgb(34, 40, 66);
inline constexpr Color kPanelEdge = Rgb(62, 72, 112);
inline constexpr Color kButton = Rgb(52, 62, 100);
inline constexpr Color kButtonLocked = Rgb(40, 44, 62);
inline constexpr Color kText = Rgb(236, 240, 250);
inline constexpr Color kTextDim = Rgb(150, 160, 192);
inline constexpr Color kAccent = Rgb(255, 196, 76);  // gold: titles, completed levels
inline constexpr Color kProgress = kBall;

}  // namespace tw::palette
