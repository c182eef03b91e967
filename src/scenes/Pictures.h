// SPDX-License-Identifier: MIT
// The board's pictures, drawn by code with anti-aliased edges in the colours of Palette.h.
// Textures are drawn once and shared (they are immutable); every call hands back a Sprite
// that points at the shared texture.
//
// Board geometry the pictures are made for: a piece object stands at the middle of its
// cell's bottom edge and carries the board's uniform piece scale, under which one cell
// measures between 0.08 and 0.094 units on a 9:16 screen, whatever the map's size (the
// scale and the cell both follow the map's size and the screen's height), so kPieceCell is
// taken in the middle of that range.
// So each piece picture spans kPieceCell with its pivot at the middle of its bottom edge,
// which puts the piece's centre kPieceCentreY above its object, in the middle of the cell.
#pragma once

#include <memory>

#include "platform/Render.h"

namespace tw {

inline constexpr float kPieceCell = 0.087f;
inline constexpr float kPieceCentreY = kPieceCell * 0.5f;
// The ball is 64% to 75% of a cell, so it rolls through a corridor one cell wide without
// rubbing both walls.
inline constexpr float kBallRadius = 0.03f;
// The other pieces, outline included, reach this far from their centre: 68% to 80% of a
// cell across.
inline constexpr float kPieceRadius = 0.032f;

// A square of pure white, 100 x 100 pixels at 100 per unit, pivot at the middle of its
// bottom edge: the map decoder scales and stretches it into wall runs.
std::shared_ptr<const Sprite> WallSprite();
// The pieces, each a distinct shape: a glossy sphere, a portal ring, a star, a diamond, a
// hollow target and a key.
std::shared_ptr<const Sprite> BallSprite();
std::shared_ptr<const Sprite> ExitSprite();
std::shared_ptr<const Sprite> TimeBoostSprite();
std::shared_ptr<const Sprite> TeleportSprite();
std::shared_ptr<const Sprite> TeleportExitSprite();
std::shared_ptr<const Sprite> KeySprite();
// Depth, in pictures of their own (a wall's shadow is drawn by its sprite: see MakeWall):
// - under the ball a soft round shadow; over it dark spots that turn with its rolling and,
//   on top, the light that stays put (BallRoll), so the ball reads as a rolling sphere.
inline constexpr float kBallSpotSize = kBallRadius * 0.55f;  // across, at the middle
std::shared_ptr<const Sprite> BallShineSprite();             // placed like BallSprite
std::shared_ptr<const Sprite> BallSpotSprite();              // centred on its object
std::shared_ptr<const Sprite> BallShadowSprite();            // centred on its object

// The soft radial glow of the bursts, centred on its object, `worldSize` units across at
// scale 1 (the burst grows it to four times that).
std::shared_ptr<const Sprite> GlowSprite(float worldSize);

// A rating star for the UI, near-white so a UIImage's colour tints it: a five-pointed star
// with softly rounded points, centred, filling its picture.
std::shared_ptr<const Sprite> StarSprite();

// The game's icon, `size` pixels square (a desktop's launcher sizes, 16 to 512): a corner of
// a board with its walls, the ball and the exit, drawn with the same shapes as the pieces.
std::shared_ptr<const Texture> AppIconPicture(int size);

}  // namespace tw
