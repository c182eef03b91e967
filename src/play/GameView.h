// The level controller of a mode scene, on the level root next to the map decoder. It
// builds a level from its map, wires the pieces' events to its handlers, runs the clock,
// draws balls into the exit, ends the level one second after the last ball is in (or the
// clock runs out), reports to the menu and clears the board. Mode two adds the lock: the
// key opens the exit, every teleport locks it again.
#pragma once

#include <memory>
#include <vector>

#include "maps/Mode.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Image.h"
#include "platform/Task.h"

namespace tw {

template <Mode M>
class MenuViewOf;
template <Mode M>
class TimeCounterOf;
template <Mode M>
class MapDecoderOf;
template <Mode M>
class TeleportExitOf;
class SceneObject;

template <Mode M>
class GameViewOf : public Behaviour<GameViewOf<M>> {
 public:
  ComponentHandle<MenuViewOf<M>> menu;
  ComponentHandle<TimeCounterOf<M>> timeCounter;
  int timeBoostAmount = 5;
  std::vector<std::shared_ptr<const Image>> maps;
  std::vector<int> timeLimits;
  ObjectHandle returnMenu;
  ObjectHandle pauseMenu;

  void CreateLevel(int level);
  void ReturnMenu();
  void PauseMenu();
  void ResumeGame();
  void MainScreen();

  // Read-only views for the menu, the tools and tests.
  int LevelCount() const { return static_cast<int>(maps.size()); }
  int CurrentLevel() const { return level_; }
  int BallsLeft() const { return numBalls_; }

  void OnCreate() override;
  void Start() override;
  void ResetComputedState() override;

 private:
  void StartLevel();
  void DestroyLevel();
  Task EndLevel(bool completed);

  void HandleTimeBoost(SceneObject& boost);
  void HandleExit(SceneObject& exit, SceneObject& ball);
  void HandleTeleport(SceneObject& teleport, SceneObject& ball);
  void HandleOutOfTime();
  void KeyUse(SceneObject& key);  // mode two: the lock of the exit

  MapDecoderOf<M>* mapDecoder_ = nullptr;  // on this same object
  std::vector<ComponentHandle<TeleportExitOf<M>>> teleportExits_;
  int numBalls_ = 0;
  int level_ = 0;
};

extern template class GameViewOf<Mode::ONE>;
extern template class GameViewOf<Mode::TWO>;

using GameView = GameViewOf<Mode::ONE>;
using GameViewTwo = GameViewOf<Mode::TWO>;

}  // namespace tw
