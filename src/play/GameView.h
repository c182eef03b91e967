// SPDX-License-Identifier: MIT
// The level controller of a mode scene, on the level root next to the map decoder. It
// builds a level from its map, wires the pieces' events to its handlers, runs the clock,
// draws balls into the exit, ends the level one second after the last ball is in (or the
// clock runs out), reports to the menu and clears the board. Mode two adds the lock: the
// key opens the exit, every teleport locks it again.
#pragma once

#include <memory>
#include <vector>

#include "base/Mode.h"
#include "maps/LevelMaps.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Image.h"
#include "platform/Task.h"
#include "play/LevelMenu.h"
#include "replay/RunRecorder.h"
#include "solver/BoardReader.h"
#include "tween/Tweener.h"

namespace tw {

class TimeCounter;
class MapDecoder;
class TeleportExit;
class SceneObject;

// How the last level went, for the menu's records: measured in game time, so pauses do not
// count. Kept until the next level starts.
struct LevelRun {
  bool finished = false;  // the last ball reached an exit
  double seconds = 0;     // from the start to the last ball's exit (or to the end of the time)
  int timeLimit = 0;      // the level's limit; 0 for a level without one
  int bonusSeconds = 0;   // added by the time boosts collected
  int par = 0;            // the level's par time in seconds; 0 for none
  // Out of time: how far the ball still was from where it had to go, in cells (the exit,
  // or in mode two the key while the exit is still locked); -1 when it cannot be told.
  int cellsLeft = -1;
  bool keyLeft = false;  // mode two: the key was still to be taken
  // Played without the clock (the relaxed setting, as it stood when the level started): no
  // countdown, boosts add nothing, and the win is counted apart from the records.
  bool relaxed = false;

  // Seconds on the clock at the finish: the limit plus the bonus seconds, less the time.
  double SecondsLeft() const { return static_cast<double>(timeLimit + bonusSeconds) - seconds; }
};

class GameView : public Behaviour<GameView> {
 public:
  explicit GameView(Mode mode = Mode::ONE) : mode_(mode) {}

  ComponentHandle<LevelMenu> menu;
  ComponentHandle<TimeCounter> timeCounter;
  int timeBoostAmount = 5;
  LevelMaps maps;  // one per level, decoded when played
  std::vector<int> timeLimits;
  std::vector<int> parTimes;  // per level, 0 where a level has none
  ObjectHandle returnMenu;
  ObjectHandle pauseMenu;
  // Where Home goes: the front screen, or the editor for a level it opened to be tried.
  int homeScene = 0;

  void CreateLevel(int level);
  // Whether level `level`'s map can be read (decoding it now, kept for CreateLevel); when
  // not, its reason goes to the log once and the menu stays where it is.
  bool CanOpenLevel(int level);
  // A ball's picture with no body: cloned onto the board as the best run's ghost.
  ObjectHandle ghostTemplate;
  // Shown while a recorded run is being watched.
  ObjectHandle watchBanner;

  // Plays the recorded `run` of `level` on the real board, with the clock as it ran: the
  // balls follow the run, its pieces are taken and its teleports jump where they did. Pause
  // and Restart work as in play; the back key leaves. It never counts as a win: the menu
  // hears WatchEnded, never LevelWon.
  void WatchLevel(int level, std::shared_ptr<const RunRecording> run);
  bool Watching() const { return watched_ != nullptr; }
  // Shows the way through `level` (replay/WayRun.h) on the real board, as a watched run:
  // its balls roll it with the clock running, pause, Restart and the back key work as in a
  // watch, and it never counts as a win. When it ends, or the back key leaves it, the level
  // starts again for the player to play, from its start with a full clock.
  void ShowWay(int level);
  bool ShowingWay() const { return showingWay_; }
  void ReturnMenu();
  void PauseMenu();
  void ResumeGame();
  void MainScreen();
  // The pause panel's Restart: the level in play starts again from the beginning, with a
  // full clock; the attempt it replaces counts for nothing.
  void RestartLevel();

  // Read-only views for the menu, the tools and tests.
  Mode mode() const { return mode_; }
  int LevelCount() const { return static_cast<int>(maps.size()); }
  int CurrentLevel() const { return level_; }
  int BallsLeft() const { return numBalls_; }
  const LevelRun& LastRun() const { return run_; }
  // Game time since the level in play (or watched) started.
  double LevelSeconds() const;
  // The last win as recorded; nullptr until a level is won (and from the next start on).
  std::shared_ptr<const RunRecording> LastRecording() const { return lastRecording_; }

  void OnCreate() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void ResetComputedState() override;

 private:
  void BuildLevel(int level);
  void StartGhosts();
  void DriveWatch();
  void PlayWatchEvent(const RunEvent& event);
  void LeaveWatch();
  void StartAgain();
  Task EndWatch();
  int BallIndex(const SceneObject& ball) const;
  int Places(Vec2* places) const;
  Vec2 CellOf(const SceneObject& obj) const;
  void TakeBackWin();
  void StartLevel();
  void DestroyLevel();
  Task EndLevel(bool completed);

  void HandleTimeBoost(SceneObject& boost);
  void HandleExit(SceneObject& exit, SceneObject& ball);
  void HandleTeleport(SceneObject& teleport, SceneObject& ball);
  void HandleOutOfTime();
  void KeyUse(SceneObject& key);  // mode two: the lock of the exit
  void MeasureWhatWasLeft();
  void StopTweens() {
    if (Tweener* tweener = tweener_.Get()) tweener->Stop();
  }

  Mode mode_;
  MapDecoder* mapDecoder_ = nullptr;  // on this same object
  ComponentHandle<Tweener> tweener_;  // the scene's, made at Start
  std::vector<ComponentHandle<TeleportExit>> teleportExits_;
  int numBalls_ = 0;
  int level_ = 0;
  double startedAt_ = 0;   // game time at StartLevel
  bool timedOut_ = false;  // the clock ran out: a ball reaching an exit after it does not win
  LevelRun run_;
  BoardGeometry geometry_;
  std::vector<ObjectHandle> balls_;  // the level's balls, in the order the run records them
  RunRecorder recorder_;
  std::uint32_t mapChecksum_ = 0;  // of the level being built
  std::shared_ptr<const RunRecording> lastRecording_;
  std::shared_ptr<const RunRecording> watched_;  // while a run is watched
  bool showingWay_ = false;                      // the run watched is the way (ShowWay)
  std::size_t watchNext_ = 0;                    // its next event
  unsigned watchIn_ = 0;                         // its balls already in, one bit each
  Vec2 watchLanding_;                            // where the teleport being played lands
};

}  // namespace tw
