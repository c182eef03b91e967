// SPDX-License-Identifier: MIT
// The ghost of the best run: a picture of a ball, translucent and drawn under the real one,
// that follows a recorded run from the level's start. It has no body and no collider, so it
// never touches a wall, takes a piece or reaches an exit; once its ball of the run is in,
// it fades away.
#pragma once

#include <memory>

#include "platform/Component.h"
#include "replay/RunRecording.h"
#include "solver/BoardReader.h"

namespace tw {

class GhostBall : public Behaviour<GhostBall> {
 public:
  // Follows ball `ball` of `run` on a board of `geometry`, counting from game time `startedAt`.
  void Follow(std::shared_ptr<const RunRecording> run, int ball, const BoardGeometry& geometry,
              double startedAt);
  // Where it is to be at `seconds` after the start, in world units (z kept).
  Vec2 PlaceAt(double seconds) const;

  void Update() override;
  void ResetComputedState() override;

 private:
  std::shared_ptr<const RunRecording> run_;
  int ball_ = 0;
  BoardGeometry geometry_;
  double startedAt_ = 0;
  double inAt_ = 0;
  float alpha_ = -1;  // the picture's own alpha, read at the first Update
};

}  // namespace tw
