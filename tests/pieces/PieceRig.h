// SPDX-License-Identifier: MIT
// A small board for the trigger pieces: a level root holding the piece, a ball that enters
// it (by a direct trigger call), the scene's tween engine, and a recorder for the events.
#pragma once

#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "tween/Tweener.h"

namespace tw::test {

// Records every event it hears, in order, with the names of the objects it was handed.
struct EventLog {
  std::vector<std::string> entries;
  // What the piece's sound had been played so far when the handler ran.
  std::vector<int> soundPlaysSeen;
  const AudioSource* sound = nullptr;

  void OnPieceAndBall(SceneObject& piece, SceneObject& ball) { Note(piece.name + "+" + ball.name); }
  void OnPiece(SceneObject& piece) { Note(piece.name); }
  void Note(std::string entry) {
    entries.push_back(std::move(entry));
    soundPlaysSeen.push_back(sound ? sound->playCount() : -1);
  }
};

struct PieceRig {
  Engine engine;
  SceneObject& level = engine.CreateObject("Level");
  SceneObject& ball = engine.CreateObject("Ball");
  Tweener& tweener = Tweener::Init(engine);
  EventLog log;

  // A piece under the level root, at `position`, with a sprite and a sound, and optionally
  // a "Glow" child offset from it.
  SceneObject& Piece(const std::string& name, Vec3 position, bool withGlow = true) {
    SceneObject& piece = engine.CreateObject(name);
    piece.SetParent(&level);
    piece.SetPosition(position);
    piece.AddComponent<SpriteRenderer>();
    log.sound = &piece.AddComponent<AudioSource>();
    if (withGlow) {
      SceneObject& glow = engine.CreateObject("Glow");
      glow.SetParent(&piece, false);
      glow.SetLocalPosition({0, 0.5f, 0});
      glow.SetLocalEulerAngles({0, 0, 30});
      glow.SetLocalScale({0.5f, 0.5f, 0.5f});
      glow.AddComponent<SpriteRenderer>().materialColor = {1, 1, 1, 1};
    }
    return piece;
  }

  // The children of the level root that are glow bursts.
  std::vector<SceneObject*> Bursts() const {
    std::vector<SceneObject*> out;
    for (const auto& child : level.Children()) {
      if (child->name == "Glow(Clone)") out.push_back(child.get());
    }
    return out;
  }

  // Start hooks run in the first frame after the pieces were made.
  void Settle() { engine.Frame(0.02f); }
};

}  // namespace tw::test
