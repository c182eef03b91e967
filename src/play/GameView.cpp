#include "play/GameView.h"

#include <algorithm>

#include "clock/TimeCounter.h"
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

template <Mode M>
void GameViewOf<M>::OnCreate() {
  MobileServices& services = Engine::Current().services();
  if (!services.IsInitialised()) services.Initialise();
}

template <Mode M>
void GameViewOf<M>::Start() {
  Engine& engine = Engine::Current();
  engine.device().sleepTimeout = Device::kNeverSleep;
  TweenerOf<M>::Init();
  mapDecoder_ = this->template GetComponent<MapDecoderOf<M>>();
  if (timeCounter) timeCounter->OutOfTime.Subscribe(this, &GameViewOf::HandleOutOfTime);
  this->gameObject().SetActive(false);
  engine.mainCamera().orthographicSize =
      static_cast<float>(engine.device().screenHeight) / 100.0f * 0.5f;
}

template <Mode M>
void GameViewOf<M>::CreateLevel(int level) {
  // The menu only offers levels it has maps for; anything else would read past the list.
  if (level < 0 || level >= LevelCount() || !mapDecoder_ || !maps[level]) return;
  numBalls_ = 0;
  level_ = level;
  mapDecoder_->LoadMap(*maps[static_cast<std::size_t>(level)]);
  const int limit =
      level < static_cast<int>(timeLimits.size()) ? timeLimits[static_cast<std::size_t>(level)] : 0;
  if (timeCounter) timeCounter->SetTime(limit);
  run_ = LevelRun{};
  run_.timeLimit = limit > 0 ? limit : 0;
  teleportExits_.clear();
  SceneObject& root = this->gameObject();
  for (std::size_t i = 0; i < root.ChildCount(); ++i) {
    SceneObject& child = root.Child(i);
    // A restart builds the new board while the old one waits for the end of the frame.
    if (child.IsDestroyPending()) continue;
    if (auto* boost = child.GetComponent<TimeBoostOf<M>>()) {
      boost->OnTrigger.Subscribe(this, &GameViewOf::HandleTimeBoost);
    }
    if constexpr (M == Mode::TWO) {
      if (auto* key = child.GetComponent<Key>())
        key->OnTrigger.Subscribe(this, &GameViewOf::KeyUse);
    }
    if (auto* exit = child.GetComponent<ExitOf<M>>()) {
      exit->OnTrigger.Subscribe(this, &GameViewOf::HandleExit);
    }
    if (auto* ball = child.GetComponent<BallOf<M>>()) {
      ball->inPlay = true;
      ++numBalls_;
    }
    if (auto* teleport = child.GetComponent<TeleportOf<M>>()) {
      teleport->OnTrigger.Subscribe(this, &GameViewOf::HandleTeleport);
    }
    if (auto* teleportExit = child.GetComponent<TeleportExitOf<M>>()) {
      teleportExits_.emplace_back(teleportExit);
    }
  }
  StartLevel();
}

template <Mode M>
void GameViewOf<M>::StartLevel() {
  this->gameObject().SetActive(true);
  if (timeCounter) timeCounter->StartCount();
  startedAt_ = Engine::Current().GameTime();
}

template <Mode M>
void GameViewOf<M>::HandleTimeBoost(SceneObject& boost) {
  TweenerOf<M>::FadeTo(boost, 0, kBoostFadeSeconds, 0);
  if (timeCounter) timeCounter->AddTime(timeBoostAmount);
  run_.bonusSeconds += timeBoostAmount;
}

template <Mode M>
void GameViewOf<M>::HandleExit(SceneObject& exit, SceneObject& ball) {
  auto* piece = ball.GetComponent<BallOf<M>>();
  if (!piece || !piece->inPlay) return;
  piece->SetState(false);
  TweenerOf<M>::MoveTo(ball, exit.Position(), kGlideSeconds, 0);
  TweenerOf<M>::ScaleTo(ball, {0, 0, 0}, kShrinkSeconds, kGlideSeconds);
  TweenerOf<M>::FadeTo(ball, 0, kShrinkSeconds, kGlideSeconds);
  --numBalls_;
  if (numBalls_ <= 0) {
    run_.finished = true;
    run_.seconds = Engine::Current().GameTime() - startedAt_;
    this->StartTask(EndLevel(true));
  }
}

template <Mode M>
void GameViewOf<M>::HandleTeleport(SceneObject& /*teleport*/, SceneObject& ball) {
  if (!teleportExits_.empty()) {
    int i = RandomRange(0, static_cast<int>(teleportExits_.size()));
    if (TeleportExitOf<M>* target = teleportExits_[static_cast<std::size_t>(i)].Get()) {
      ball.SetPosition(target->gameObject().Position());
      target->Trigger();
    }
  }
  if constexpr (M == Mode::TWO) {
    // Every teleport locks the exit again and puts the key back.
    if (SceneObject* exitObj = Live(mapDecoder_->exitObj)) exitObj->SetActive(false);
    if (SceneObject* key = Live(mapDecoder_->key)) key->SetActive(true);
  }
}

template <Mode M>
void GameViewOf<M>::KeyUse(SceneObject& /*key*/) {
  if constexpr (M == Mode::TWO) {
    if (SceneObject* key = Live(mapDecoder_->key)) key->SetActive(false);
    if (SceneObject* exitObj = Live(mapDecoder_->exitObj)) exitObj->SetActive(true);
  }
}

template <Mode M>
void GameViewOf<M>::HandleOutOfTime() {
  if (menu) menu->TimeRanOut();
  run_.seconds = Engine::Current().GameTime() - startedAt_;
  MeasureWhatWasLeft();
  this->StartTask(EndLevel(false));
}

template <Mode M>
void GameViewOf<M>::MeasureWhatWasLeft() {
  // Along the corridors, in cells: the farthest ball still out from its nearest goal. The
  // goal is an exit, or in mode two the key while the exit is locked.
  run_.keyLeft = false;
  run_.cellsLeft = -1;
  if (!mapDecoder_) return;
  SceneObject& root = this->gameObject();
  const CellGrid board = ReadBoard(root, *mapDecoder_);
  const BoardGeometry geometry = GeometryOf(*mapDecoder_);
  auto cellOf = [&](const SceneObject& obj) {
    const Vec3 p = obj.Position();
    return geometry.CellAt({p.x, p.y});
  };
  std::vector<CellPos> goals;
  if constexpr (M == Mode::TWO) {
    SceneObject* key = Live(mapDecoder_->key);
    SceneObject* exitObj = Live(mapDecoder_->exitObj);
    if (exitObj && !exitObj->ActiveSelf() && key && key->ActiveSelf()) {
      run_.keyLeft = true;
      goals.push_back(cellOf(*key));
    }
  }
  for (std::size_t i = 0; i < root.ChildCount() && !run_.keyLeft; ++i) {
    SceneObject& child = root.Child(i);
    if (!child.IsDestroyPending() && child.GetComponent<ExitOf<M>>()) {
      goals.push_back(cellOf(child));
    }
  }
  for (std::size_t i = 0; i < root.ChildCount(); ++i) {
    SceneObject& child = root.Child(i);
    auto* ball = child.GetComponent<BallOf<M>>();
    if (!ball || !ball->inPlay || child.IsDestroyPending()) continue;
    const int steps = StepsToNearest(board, cellOf(child), goals);
    if (steps >= 0) run_.cellsLeft = std::max({run_.cellsLeft, steps, 1});
  }
}

template <Mode M>
Task GameViewOf<M>::EndLevel(bool completed) {
  if (timeCounter) timeCounter->StopCount();
  // The end of a level is felt as well as seen: a firm pulse for a win, a longer dull one
  // for the time running out.
  Rumble(completed ? 0.7f : 0.45f, completed ? 0.25f : 0.4f);
  co_await WaitSeconds(kEndWaitSeconds);
  if (menu) menu->EndOfLevel(level_, completed);
  TweenerOf<M>::Stop();
  DestroyLevel();
}

template <Mode M>
void GameViewOf<M>::DestroyLevel() {
  SceneObject& root = this->gameObject();
  root.SetActive(false);
  for (std::size_t i = 0; i < root.ChildCount(); ++i) {
    SceneObject& child = root.Child(i);
    if (auto* boost = child.GetComponent<TimeBoostOf<M>>()) {
      boost->OnTrigger.Unsubscribe(this, &GameViewOf::HandleTimeBoost);
    }
    if (auto* exit = child.GetComponent<ExitOf<M>>()) {
      exit->OnTrigger.Unsubscribe(this, &GameViewOf::HandleExit);
    }
    if (auto* teleport = child.GetComponent<TeleportOf<M>>()) {
      teleport->OnTrigger.Unsubscribe(this, &GameViewOf::HandleTeleport);
    }
    if constexpr (M == Mode::TWO) {
      if (auto* key = child.GetComponent<Key>())
        key->OnTrigger.Unsubscribe(this, &GameViewOf::KeyUse);
    }
  }
  for (std::size_t i = 0; i < root.ChildCount(); ++i) Destroy(root.Child(i));
}

template <Mode M>
void GameViewOf<M>::ReturnMenu() {
  if (menu) menu->EndOfLevel(level_, false);
  TweenerOf<M>::Stop();
  DestroyLevel();
  if (menu) menu->ShowLevelList();
  Engine::Current().SetTimeScale(1);
  if (SceneObject* panel = pauseMenu.Get()) panel->SetActive(false);
  ShowAdvertWhenReady();
}

template <Mode M>
void GameViewOf<M>::RestartLevel() {
  const int again = level_;
  if (timeCounter) timeCounter->StopCount();
  TweenerOf<M>::Stop();
  // Deactivating the level root also ends an end-of-level wait already under way.
  DestroyLevel();
  // The old board goes at the end of the frame; until then it must not wake up with the
  // level root, be drawn or touch the new ball.
  SceneObject& root = this->gameObject();
  for (std::size_t i = 0; i < root.ChildCount(); ++i) root.Child(i).SetActive(false);
  if (SceneObject* panel = pauseMenu.Get()) panel->SetActive(false);
  Engine::Current().SetTimeScale(1);
  CreateLevel(again);
}

template <Mode M>
void GameViewOf<M>::PauseMenu() {
  if (SceneObject* panel = pauseMenu.Get()) panel->SetActive(true);
  Engine::Current().SetTimeScale(0);
}

template <Mode M>
void GameViewOf<M>::ResumeGame() {
  if (SceneObject* panel = pauseMenu.Get()) panel->SetActive(false);
  Engine::Current().SetTimeScale(1);
}

template <Mode M>
void GameViewOf<M>::MainScreen() {
  Engine::Current().scenes().Load(0);
  TweenerOf<M>::Stop();
  Engine::Current().SetTimeScale(1);
  ShowAdvertWhenReady();
}

template <Mode M>
void GameViewOf<M>::ResetComputedState() {
  mapDecoder_ = nullptr;
  teleportExits_.clear();
  numBalls_ = 0;
  level_ = 0;
  startedAt_ = 0;
  run_ = LevelRun{};
}

template class GameViewOf<Mode::ONE>;
template class GameViewOf<Mode::TWO>;

}  // namespace tw
