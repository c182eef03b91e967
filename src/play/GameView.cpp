// SPDX-License-Identifier: MIT
#include "play/GameView.h"

#include <algorithm>
#include <string>

#include "clock/TimeCounter.h"
#include "maps/BoardCamera.h"
#include "maps/MapDecoder.h"
#include "pieces/Ball.h"
#include "pieces/Exit.h"
#include "pieces/Key.h"
#include "pieces/Teleport.h"
#include "pieces/TeleportExit.h"
#include "pieces/TimeBoost.h"
#include "platform/Engine.h"
#include "platform/Haptics.h"
#include "platform/SceneLoader.h"
#include "solver/BoardReader.h"
#include "solver/CellGrid.h"
#include "tween/Tweener.h"

namespace tw {

namespace {

constexpr float kBoostFadeSeconds = 0.15f;
constexpr float kGlideSeconds = 0.2f;
constexpr float kShrinkSeconds = 0.5f;
constexpr float kEndWaitSeconds = 1.0f;

// An object of the current level, or nothing: a remembered key or exit of an earlier level
// (a map without one) is destroyed, or about to be, and must not be touched.
SceneObject* Live(const ObjectHandle& handle) {
  SceneObject* obj = handle.Get();
  return obj && !obj->IsDestroyPending() ? obj : nullptr;
}

void ShowAdvertWhenReady() {
  Adverts& ads = Engine::Current().services().Ads();
  if (ads.IsInterstitialReady()) ads.ShowInterstitial();
}

}  // namespace

void GameView::OnCreate() {
  MobileServices& services = Engine::Current().services();
  if (!services.IsInitialised()) services.Initialise();
}

void GameView::Start() {
  Engine& engine = Engine::Current();
  engine.device().sleepTimeout = Device::kNeverSleep;
  tweener_ = &Tweener::Init(engine);
  mapDecoder_ = GetComponent<MapDecoder>();
  if (timeCounter) timeCounter->OutOfTime.Subscribe(this, &GameView::HandleOutOfTime);
  gameObject().SetActive(false);
  engine.mainCamera().orthographicSize = BoardOrthographicSize(engine.device().screenHeight);
}

bool GameView::CanOpenLevel(int level) {
  if (level < 0 || level >= LevelCount()) return false;
  std::string error;
  if (maps.Get(static_cast<std::size_t>(level), error)) return true;
  if (!error.empty())
    Engine::Current().device().Log("level " + std::to_string(level + 1) + ": " + error);
  return false;
}

void GameView::CreateLevel(int level) {
  // The menu only offers levels it has maps for; anything else would read past the list.
  if (level < 0 || level >= LevelCount() || !mapDecoder_) return;
  const std::shared_ptr<const Image> map = maps[static_cast<std::size_t>(level)];
  if (!map) return;
  numBalls_ = 0;
  level_ = level;
  mapDecoder_->LoadMap(*map);
  const int limit =
      level < static_cast<int>(timeLimits.size()) ? timeLimits[static_cast<std::size_t>(level)] : 0;
  if (timeCounter) timeCounter->SetTime(limit);
  run_ = LevelRun{};
  timedOut_ = false;
  run_.timeLimit = limit > 0 ? limit : 0;
  run_.par =
      level < static_cast<int>(parTimes.size()) ? parTimes[static_cast<std::size_t>(level)] : 0;
  teleportExits_.clear();
  SceneObject& root = gameObject();
  for (std::size_t i = 0; i < root.ChildCount(); ++i) {
    SceneObject& child = root.Child(i);
    // A restart builds the new board while the old one waits for the end of the frame.
    if (child.IsDestroyPending()) continue;
    if (auto* boost = child.GetComponent<TimeBoost>()) {
      boost->OnTrigger.Subscribe(this, &GameView::HandleTimeBoost);
    }
    if (ModeHasKey(mode_)) {
      if (auto* key = child.GetComponent<Key>()) key->OnTrigger.Subscribe(this, &GameView::KeyUse);
    }
    if (auto* exit = child.GetComponent<Exit>()) {
      exit->OnTrigger.Subscribe(this, &GameView::HandleExit);
    }
    if (auto* ball = child.GetComponent<Ball>()) {
      ball->inPlay = true;
      ++numBalls_;
    }
    if (auto* teleport = child.GetComponent<Teleport>()) {
      teleport->OnTrigger.Subscribe(this, &GameView::HandleTeleport);
    }
    if (auto* teleportExit = child.GetComponent<TeleportExit>()) {
      teleportExits_.emplace_back(teleportExit);
    }
  }
  StartLevel();
}

void GameView::StartLevel() {
  gameObject().SetActive(true);
  if (timeCounter) timeCounter->StartCount();
  startedAt_ = Engine::Current().GameTime();
}

void GameView::HandleTimeBoost(SceneObject& boost) {
  if (Tweener* tweener = tweener_.Get()) tweener->FadeTo(boost, 0, kBoostFadeSeconds, 0);
  if (timeCounter) timeCounter->AddTime(timeBoostAmount);
  run_.bonusSeconds += timeBoostAmount;
}

void GameView::HandleExit(SceneObject& exit, SceneObject& ball) {
  auto* piece = ball.GetComponent<Ball>();
  if (!piece || !piece->inPlay) return;
  piece->SetState(false);
  if (Tweener* tweener = tweener_.Get()) {
    tweener->MoveTo(ball, exit.Position(), kGlideSeconds, 0);
    tweener->ScaleTo(ball, {0, 0, 0}, kShrinkSeconds, kGlideSeconds);
    tweener->FadeTo(ball, 0, kShrinkSeconds, kGlideSeconds);
  }
  --numBalls_;
  if (numBalls_ <= 0) {
    run_.finished = true;
    run_.seconds = Engine::Current().GameTime() - startedAt_;
    if (menu && !timedOut_) menu->LevelWon(level_);
    StartTask(EndLevel(true));
  }
}

void GameView::HandleTeleport(SceneObject& /*teleport*/, SceneObject& ball) {
  if (!teleportExits_.empty()) {
    int i = RandomRange(0, static_cast<int>(teleportExits_.size()));
    if (TeleportExit* target = teleportExits_[static_cast<std::size_t>(i)].Get()) {
      ball.SetPosition(target->gameObject().Position());
      target->Trigger();
    }
  }
  if (ModeHasKey(mode_)) {
    // Every teleport locks the exit again and puts the key back.
    if (SceneObject* exitObj = Live(mapDecoder_->exitObj)) exitObj->SetActive(false);
    if (SceneObject* key = Live(mapDecoder_->key)) key->SetActive(true);
  }
}

void GameView::KeyUse(SceneObject& /*key*/) {
  if (ModeHasKey(mode_)) {
    if (SceneObject* key = Live(mapDecoder_->key)) key->SetActive(false);
    if (SceneObject* exitObj = Live(mapDecoder_->exitObj)) exitObj->SetActive(true);
  }
}

void GameView::HandleOutOfTime() {
  timedOut_ = true;
  if (menu) menu->TimeRanOut();
  run_.seconds = Engine::Current().GameTime() - startedAt_;
  MeasureWhatWasLeft();
  StartTask(EndLevel(false));
}

void GameView::MeasureWhatWasLeft() {
  // Along the corridors, in cells: the farthest ball still out from its nearest goal. The
  // goal is an exit, or in mode two the key while the exit is locked.
  run_.keyLeft = false;
  run_.cellsLeft = -1;
  if (!mapDecoder_) return;
  SceneObject& root = gameObject();
  const CellGrid board = ReadBoard(root, *mapDecoder_);
  const BoardGeometry geometry = GeometryOf(*mapDecoder_);
  auto cellOf = [&](const SceneObject& obj) {
    const Vec3 p = obj.Position();
    return geometry.CellAt({p.x, p.y});
  };
  std::vector<CellPos> goals;
  if (ModeHasKey(mode_)) {
    SceneObject* key = Live(mapDecoder_->key);
    SceneObject* exitObj = Live(mapDecoder_->exitObj);
    if (exitObj && !exitObj->ActiveSelf() && key && key->ActiveSelf()) {
      run_.keyLeft = true;
      goals.push_back(cellOf(*key));
    }
  }
  for (std::size_t i = 0; i < root.ChildCount() && !run_.keyLeft; ++i) {
    SceneObject& child = root.Child(i);
    if (!child.IsDestroyPending() && child.GetComponent<Exit>()) {
      goals.push_back(cellOf(child));
    }
  }
  for (std::size_t i = 0; i < root.ChildCount(); ++i) {
    SceneObject& child = root.Child(i);
    auto* ball = child.GetComponent<Ball>();
    if (!ball || !ball->inPlay || child.IsDestroyPending()) continue;
    const int steps = StepsToNearest(board, cellOf(child), goals);
    if (steps >= 0) run_.cellsLeft = std::max({run_.cellsLeft, steps, 1});
  }
}

Task GameView::EndLevel(bool completed) {
  if (timeCounter) timeCounter->StopCount();
  // The end of a level is felt as well as seen: a firm pulse for a win, a longer dull one
  // for the time running out.
  Rumble(completed ? 0.7f : 0.45f, completed ? 0.25f : 0.4f);
  co_await WaitSeconds(kEndWaitSeconds);
  if (menu) menu->EndOfLevel(level_, completed);
  StopTweens();
  DestroyLevel();
}

void GameView::DestroyLevel() {
  SceneObject& root = gameObject();
  root.SetActive(false);
  for (std::size_t i = 0; i < root.ChildCount(); ++i) {
    SceneObject& child = root.Child(i);
    if (auto* boost = child.GetComponent<TimeBoost>()) {
      boost->OnTrigger.Unsubscribe(this, &GameView::HandleTimeBoost);
    }
    if (auto* exit = child.GetComponent<Exit>()) {
      exit->OnTrigger.Unsubscribe(this, &GameView::HandleExit);
    }
    if (auto* teleport = child.GetComponent<Teleport>()) {
      teleport->OnTrigger.Unsubscribe(this, &GameView::HandleTeleport);
    }
    if (ModeHasKey(mode_)) {
      if (auto* key = child.GetComponent<Key>())
        key->OnTrigger.Unsubscribe(this, &GameView::KeyUse);
    }
  }
  for (std::size_t i = 0; i < root.ChildCount(); ++i) Destroy(root.Child(i));
}

void GameView::ReturnMenu() {
  if (menu) menu->EndOfLevel(level_, false);
  StopTweens();
  DestroyLevel();
  if (menu) menu->ShowLevelList();
  Engine::Current().SetTimeScale(1);
  if (SceneObject* panel = pauseMenu.Get()) panel->SetActive(false);
  ShowAdvertWhenReady();
}

void GameView::RestartLevel() {
  const int again = level_;
  TakeBackWin();
  if (timeCounter) timeCounter->StopCount();
  StopTweens();
  // Deactivating the level root also ends an end-of-level wait already under way.
  DestroyLevel();
  // The old board goes at the end of the frame; until then it must not wake up with the
  // level root, be drawn or touch the new ball.
  SceneObject& root = gameObject();
  for (std::size_t i = 0; i < root.ChildCount(); ++i) root.Child(i).SetActive(false);
  if (SceneObject* panel = pauseMenu.Get()) panel->SetActive(false);
  Engine::Current().SetTimeScale(1);
  CreateLevel(again);
}

void GameView::PauseMenu() {
  if (SceneObject* panel = pauseMenu.Get()) panel->SetActive(true);
  Engine::Current().SetTimeScale(0);
}

void GameView::ResumeGame() {
  if (SceneObject* panel = pauseMenu.Get()) panel->SetActive(false);
  Engine::Current().SetTimeScale(1);
}

void GameView::MainScreen() {
  TakeBackWin();
  // First: a load outside a frame replaces the scene at once, this controller with it.
  StopTweens();
  Engine::Current().scenes().Load(homeScene);
  Engine::Current().SetTimeScale(1);
  ShowAdvertWhenReady();
}

void GameView::TakeBackWin() {
  // The menu holds a kept win only within the end's wait; once the card shows, the win
  // stands and this does nothing.
  if (menu) menu->WinTakenBack(level_);
}

void GameView::ResetComputedState() {
  mapDecoder_ = nullptr;
  tweener_ = {};
  teleportExits_.clear();
  numBalls_ = 0;
  level_ = 0;
  startedAt_ = 0;
  run_ = LevelRun{};
}

}  // namespace tw
