// SPDX-License-Identifier: MIT
// First-appearance hints: the first time a kind of piece is on a level's board, a short
// bubble points at it ("This star adds 5 seconds"); in Keys mode the key's hint says the
// exit is hidden until the ball takes it. Each kind is shown once per player (the bits
// under kHintsSeenKey in the preference store), one hint at a time, a few seconds each.
#pragma once

#include <vector>

#include "base/Mode.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace tw {

class GameView;

enum HintKind : int {
  HINT_BALL = 1,
  HINT_EXIT = 2,
  HINT_TIME_BOOST = 4,
  HINT_TELEPORT = 8,
  HINT_TELEPORT_EXIT = 16,
  HINT_KEY = 32,
};

class PieceHints : public Behaviour<PieceHints> {
 public:
  static constexpr float kShowSeconds = 3.5f;

  ComponentHandle<GameView> game;  // its mode is the hints'
  // The bubble: a canvas element anchored at the bottom-left with a "Text" child label;
  // hidden while no hint shows.
  ObjectHandle bubble;

  // The hint on screen now (0: none), for tests.
  int Showing() const { return showingKind_; }

  void Update() override;
  void ResetComputedState() override;

 private:
  struct Pending {
    int kind;
    ObjectHandle piece;
  };
  void Queue(SceneObject& root);
  void Show(const Pending& hint);
  void Hide();
  void Place(SceneObject& piece);
  Mode GameMode() const;

  bool levelWasActive_ = false;
  std::vector<Pending> queue_;
  ObjectHandle piece_;
  int showingKind_ = 0;
  float shownFor_ = 0;
};

}  // namespace tw
