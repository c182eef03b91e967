// SPDX-License-Identifier: MIT
// First-appearance hints: the first time a kind of piece is on a level's board, a short
// bubble points at it ("This star adds 5 seconds"); in Keys mode the key's hint says the
// exit is hidden until the ball takes it. Each kind is shown once per player (the bits
// under kHintsSeenKey in the preference store), one hint at a time, a few seconds each.
//
// A hint comes before its piece matters: the pieces a ball can reach sooner along the
// corridors are pointed at first, and a piece a ball comes near is pointed at at once. The
// clock stands still while a hint is up to be read, and the bubble sits where it covers
// neither the ball, nor the next cells of its way to the exit, nor the piece it names.
#pragma once

#include <vector>

#include "base/Mode.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "solver/BoardReader.h"
#include "solver/CellGrid.h"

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
  // A hint gives way to one whose piece a ball has come this near, once it has been up
  // this long.
  static constexpr int kNearSteps = 5;
  static constexpr float kMinShowSeconds = 1;
  // The cells of the ball's way on that a bubble keeps clear of.
  static constexpr int kRouteCells = 10;

  ComponentHandle<GameView> game;  // its mode is the hints'
  // The bubble: a canvas element anchored at the bottom-left with a "Text" child label;
  // hidden while no hint shows.
  ObjectHandle bubble;

  // The hint on screen now (0: none) and the piece it names, for tests.
  int Showing() const { return showingKind_; }
  const SceneObject* ShowingPiece() const { return piece_.Get(); }
  // The cells the bubble keeps clear of besides the balls and the piece, for tests.
  const std::vector<CellPos>& RouteShown() const { return route_; }

  void Update() override;
  void ResetComputedState() override;

 private:
  struct Pending {
    int kind;
    ObjectHandle piece;
    std::vector<int> steps;  // from the piece to every cell (StepsFrom)
  };
  void Queue(SceneObject& root);
  bool BringNearOnesForward(SceneObject& root);
  void ShowNext();
  void Show(Pending& hint);
  void Hide();
  void Place(SceneObject& piece);
  void HoldClock(bool held);
  Mode GameMode() const;

  bool levelWasActive_ = false;
  std::vector<Pending> queue_;
  ObjectHandle piece_;
  int showingKind_ = 0;
  bool showingNear_ = false;  // the hint up was brought forward by a ball nearby
  float shownFor_ = 0;
  CellGrid board_;
  BoardGeometry geometry_;
  std::vector<CellPos> route_;
};

}  // namespace tw
