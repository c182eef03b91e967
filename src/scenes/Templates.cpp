// SPDX-License-Identifier: MIT
#include "scenes/Templates.h"

#include <memory>
#include <string>

#include "pieces/Ball.h"
#include "pieces/BallFeel.h"
#include "pieces/Depth.h"
#include "pieces/Exit.h"
#include "pieces/Key.h"
#include "pieces/Teleport.h"
#include "pieces/TeleportExit.h"
#include "pieces/TimeBoost.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "scenes/Palette.h"
#include "scenes/Pictures.h"
#include "scenes/Sounds.h"

namespace tw {

namespace {

// Draw order: walls, then the pieces, the glow bursts over them, the ball on top.
constexpr int kShadowOrder = -1;  // on the floor, under the walls and every piece
constexpr int kWallOrder = 0;
constexpr int kPieceOrder = 1;
constexpr int kGlowOrder = 2;
constexpr int kBallOrder = 3;
constexpr int kBallSpotOrder = 4;
constexpr int kBallShineOrder = 5;

// A trigger piece notices the ball once their centres are within about half a cell, that
// is once the ball has rolled well into the piece's cell.
constexpr float kTriggerRadius = 0.02f;

// The ball's body. With gravity off the only pull is the control force F, so the top speed
// is F / (mass x drag) and the ball gets there with a time constant of 1 / drag:
// - keyboard: the ball adds its own extra drag (Ball::kKeyDrag) to a stronger push, for
//   the same 5.5 units/s, about 11 cells a second on a 20-row board, within 0.3 s;
// - a typical 10-degree tilt (F about 15): 7.7 units/s; a full 30-degree tilt (F 44 to
//   50): 22 to 25 units/s, fast, and still far below the speeds at which the walls were
//   measured to hold (90 units/s).
constexpr float kBallMass = 1.0f;
constexpr float kBallDrag = 2.0f;

// The burst grows its glow to 4 times the glow picture. The glow is sized from the screen,
// as the board is, so that on any screen a burst ends about 3 cells of a 16- to 20-row
// board across (its soft rim is faint, so it looks smaller than that).
constexpr float kGlowShareOfScreenHeight = 0.00045f;  // world units per screen pixel

// Made as a root template, then hung under `parent` (a template too) without moving.
SceneObject& ChildTemplate(Engine& engine, SceneObject& parent, std::string name) {
  SceneObject& child = engine.CreateTemplate(std::move(name));
  child.SetParent(&parent, false);
  return child;
}

SpriteRenderer& AddSprite(SceneObject& obj, std::shared_ptr<const Sprite> sprite, int order) {
  auto& renderer = obj.AddComponent<SpriteRenderer>();
  renderer.sprite = std::move(sprite);
  renderer.sortingOrder = order;
  return renderer;
}

SceneObject& Piece(Engine& engine, std::string name, std::shared_ptr<const Sprite> sprite) {
  SceneObject& piece = engine.CreateTemplate(std::move(name));
  AddSprite(piece, std::move(sprite), kPieceOrder);
  return piece;
}

void AddTrigger(SceneObject& piece) {
  auto& trigger = piece.AddComponent<CircleCollider2D>();
  trigger.isTrigger = true;
  trigger.radius = kTriggerRadius;
  trigger.offset = {0, kPieceCentreY};
}

void AddSound(SceneObject& piece, std::shared_ptr<const Sound> clip) {
  piece.AddComponent<AudioSource>().clip = std::move(clip);
}

// The "Glow" child rests at scale 0, so it never shows on the board; a burst clones it at
// the root, where the clone keeps that scale and grows from nothing to 4 while it fades.
// It sits at the piece's centre, so the burst does too.
void AddGlow(Engine& engine, SceneObject& piece, Color tint) {
  SceneObject& glow = ChildTemplate(engine, piece, "Glow");
  float size = static_cast<float>(engine.mainCamera().pixelHeight) * kGlowShareOfScreenHeight;
  // A pastel of the piece's colour reads as light on the dark board.
  AddSprite(glow, GlowSprite(size), kGlowOrder).color = tint + (palette::kGlow - tint) * 0.35f;
  glow.SetLocalPosition({0, kPieceCentreY, 0});
  glow.SetLocalScale({0, 0, 0});
}

SceneObject& MakeWall(Engine& engine) {
  SceneObject& wall = engine.CreateTemplate("Wall");
  SpriteRenderer& picture = AddSprite(wall, WallSprite(), kWallOrder);
  picture.color = palette::kWall;
  // Its shadow, a share of a cell down and to the right (light from the upper left), is drawn
  // by the renderer in a darker ink under every wall and piece: the wall stays pure white,
  // and a board needs no object per shadow.
  picture.shadow = {palette::kWallShadow, {0.16f, -0.16f}, kShadowOrder};
  auto& box = wall.AddComponent<BoxCollider2D>();
  box.size = {1, 1};
  box.offset = {0, 0.5f};  // the picture stands on its pivot at the bottom edge
  return wall;
}

SceneObject& MakeBall(Engine& engine, Mode mode) {
  SceneObject& ball = engine.CreateTemplate("Ball");
  AddSprite(ball, BallSprite(), kBallOrder);
  auto& body = ball.AddComponent<Rigidbody2D>();
  body.bodyType = BodyType::DYNAMIC;
  body.mass = kBallMass;
  body.linearDrag = kBallDrag;
  body.fixedRotation = true;
  auto& collider = ball.AddComponent<CircleCollider2D>();
  collider.radius = kBallRadius;
  collider.offset = {0, kPieceCentreY};
  ball.AddComponent<Ball>(mode);
  // Sound and rumble of the ball's own motion: the knock plays on the ball.
  ball.AddComponent<AudioSource>().clip = HitSound();
  ball.AddComponent<BallFeel>().rollClips = RollSounds();
  // Depth: a shadow under it, marks on its surface that turn as it rolls, the light on top.
  const Vec3 centre{0, kPieceCentreY, 0};
  SceneObject& shadow = ChildTemplate(engine, ball, "Shadow");
  AddSprite(shadow, BallShadowSprite(), kShadowOrder);
  shadow.SetLocalPosition(centre + Vec3{kBallRadius * 0.28f, -kBallRadius * 0.36f, 0});
  for (int i = 0; i < BallRoll::kSpots; ++i) {
    SceneObject& spot = ChildTemplate(engine, ball, "Spot" + std::to_string(i));
    AddSprite(spot, BallSpotSprite(), kBallSpotOrder);
    spot.SetLocalPosition(centre);
  }
  AddSprite(ChildTemplate(engine, ball, "Shine"), BallShineSprite(), kBallShineOrder);
  auto& roll = ball.AddComponent<BallRoll>();
  roll.radius = kBallRadius;
  roll.centre = {0, kPieceCentreY};
  return ball;
}

SceneObject& MakeExit(Engine& engine) {
  SceneObject& exit = Piece(engine, "Exit", ExitSprite());
  AddTrigger(exit);
  exit.AddComponent<Exit>();
  AddSound(exit, ExitSound());
  return exit;
}

SceneObject& MakeTimeBoost(Engine& engine) {
  SceneObject& boost = Piece(engine, "TimeBoost", TimeBoostSprite());
  // It spins every few seconds: about its own middle, not the edge of its cell.
  boost.GetComponent<SpriteRenderer>()->turnAboutCentre = true;
  AddTrigger(boost);
  // So does its trigger: turned about the piece's origin it would sweep the cells below
  // and beside it, and a ball resting there would collect the boost.
  boost.GetComponent<CircleCollider2D>()->turnAboutCentre = true;
  boost.AddComponent<TimeBoost>();
  AddSound(boost, TimeBoostSound());
  AddGlow(engine, boost, palette::kTimeBoost);
  return boost;
}

SceneObject& MakeTeleport(Engine& engine) {
  // The sprite on the teleport itself is the one whose tint the flash sets.
  SceneObject& teleport = Piece(engine, "Teleport", TeleportSprite());
  AddTrigger(teleport);
  teleport.AddComponent<Teleport>();
  AddSound(teleport, TeleportSound());
  return teleport;
}

SceneObject& MakeTeleportExit(Engine& engine) {
  // No collider: a ball rolling over a teleport exit causes nothing.
  SceneObject& teleportExit = Piece(engine, "TeleportExit", TeleportExitSprite());
  teleportExit.AddComponent<TeleportExit>();
  AddGlow(engine, teleportExit, palette::kTeleportExit);
  return teleportExit;
}

SceneObject& MakeKey(Engine& engine) {
  SceneObject& key = Piece(engine, "Key", KeySprite());
  AddTrigger(key);
  key.AddComponent<Key>();
  AddSound(key, KeySound());
  AddGlow(engine, key, palette::kKey);
  return key;
}

}  // namespace

BoardTemplates CreateBoardTemplates(Engine& engine, Mode mode) {
  BoardTemplates t;
  t.wall = MakeWall(engine);
  t.ball = MakeBall(engine, mode);
  t.exit = MakeExit(engine);
  t.timeBoost = MakeTimeBoost(engine);
  t.teleport = MakeTeleport(engine);
  t.teleportExit = MakeTeleportExit(engine);
  if (ModeHasKey(mode)) t.keyObj = MakeKey(engine);
  return t;
}

}  // namespace tw
