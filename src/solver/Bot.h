// SPDX-License-Identifier: MIT
// The autoplay bot: plays a level the way a player would, by tilting or by the keyboard
// axes, through the real physics. It plans a walk over the board's cells with the same
// search as `validate` (CellGrid.h) and steers the ball along it with a waypoint follower:
// along each straight stretch it rolls as fast as it can still stop for the next turn, and
// it holds the ball on the corridor's centre line across it.
//
// It re-plans whenever the ball ends up somewhere the plan did not expect: after a
// teleport, after collecting or losing the key (mode two), when it has been pushed off the
// plan, or when it makes no progress. With two balls it steers one at a time (both feel
// the same tilt), the one closest to finishing first.
//
// Use: make it after the level controller's CreateLevel, then call Steer() before every
// engine frame. It only sets input (Input::SetAxis, or SetAcceleration with keyboard
// control switched off), so a run with a bot is a run with a player.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/Mode.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "solver/BoardReader.h"
#include "solver/CellGrid.h"

namespace tw {

class Engine;
class SceneObject;

enum class BotInput {
  KEYS,  // the axes, as a desktop player: at most Ball::KeyForceOf per axis
  TILT,  // the accelerometer, as a phone player
};

// A person steering the bot's route, for time limits fit for people: the route is the
// bot's, but the turns come a reaction time late, so does the braking for a corner (the
// person sees the need only once the ball is on its way there), the keys are either
// pressed or not, and the push is a little off. The figures are fitted to a script that
// played the real window by key presses along a perfect route (see docs/levels.md).
struct HumanModel {
  bool enabled = false;
  double reactionSeconds = 0.25;  // from the ball reaching a corner to the new key press
  float lateCells = 1.0f;         // braking starts this much nearer the corner besides
  float pushError = 0.3f;         // share of the push that goes astray, drawn now and then
  double errorSeconds = 0.3;
  unsigned seed = 1;  // the error draws; the same seed makes the same run
};

// How the bot is driven: the input it uses and, optionally, a person's steering.
struct BotStyle {
  BotStyle(BotInput in = BotInput::KEYS) : input(in) {}  // NOLINT: a plain input reads well
  BotStyle(BotInput in, const HumanModel& h) : input(in), human(h) {}
  BotInput input;
  HumanModel human;
};

struct BotStats {
  int plans = 0;      // times a path was planned
  int teleports = 0;  // jumps noticed
  int stuck = 0;      // times it gave up on a plan for lack of progress
};

class Bot {
 public:
  // `levelRoot` carries the level controller and the map decoder; the level must be built.
  Bot(Engine& engine, SceneObject& levelRoot, const BotStyle& style);
  ~Bot();
  Bot(const Bot&) = delete;
  Bot& operator=(const Bot&) = delete;

  // Reads the balls and sets the input for the coming frame.
  void Steer();
  // Puts the input back as it found it: no override of the axes, the device lying flat, and
  // keyboard control on or off as before.
  void Release();

  // True once every ball still in play has been planned for and none has a way to an exit
  // (a map that cannot be won): waiting longer changes nothing.
  bool NoWayOut() const;

  const CellGrid& Board() const { return board_; }
  const BoardGeometry& Geometry() const { return geometry_; }
  const BotStats& Stats() const { return stats_; }
  // The plan of the ball being steered (cells), for drawing or debugging.
  const std::vector<CellPos>& CurrentPlan() const;

 private:
  struct Track;

  bool HasKey() const;
  void Refresh();
  void Replan(Track& t, bool hasKey);
  Vec2 Control(Track& t);
  void Apply(Vec2 force);
  Vec2 PushError();

  Engine& engine_;
  ObjectHandle root_;
  Mode mode_ = Mode::ONE;  // the decoder's
  BotInput input_;
  HumanModel human_;
  std::uint32_t errorState_ = 1;
  double errorUntil_ = -1;
  Vec2 error_;
  double waitUntil_ = -1;  // a person's reaction: the previous push lasts until then
  Vec2 held_;
  CellGrid board_;
  BoardGeometry geometry_;
  std::vector<std::unique_ptr<Track>> tracks_;
  Track* active_ = nullptr;
  BotStats stats_;
  bool lastKey_ = false;
};

}  // namespace tw
