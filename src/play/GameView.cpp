// SPDX-License-Identifier: MIT
#include "play/GameView.h"

#include <algorithm>
#include <string>

#include "base/BuildInfo.h"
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
#include "play/GhostBall.h"
#include "replay/RunPlayback.h"
#include "replay/WayRun.h"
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

// The piece of kind T under the level root nearest to `at` (world units), or nothing.
template <class T>
T* Nearest(SceneObject& root, Vec2 at) {
  T* best = nullptr;
  float bestDistance = 0;
  for (std::size_t i = 0; i < root.ChildCount(); ++i) {
    SceneObject& child = root.Child(i);
    T* piece = child.IsDestroyPending() ? nullptr : child.GetComponent<T>();
    if (!piece) continue;
    const Vec3 p = child.Position();
    const float d = (Vec2{p.x, p.y} - at).SqrMagnitude();
    if (!best || d < bestDistance) {
      best = piece;
      bestDistance = d;
    }
  }
  return best;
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
  watched_ = nullptr;
  showingWay_ = false;
  BuildLevel(level);
}

void GameView::WatchLevel(int level, std::shared_ptr<const RunRecording> run) {
  if (!run) return;
  watched_ = std::move(run);
  showingWay_ = false;
  BuildLevel(level);
}

void GameView::ShowWay(int level) {
  watched_ = nullptr;
  showingWay_ = true;
  BuildLevel(level);
}

void GameView::BuildLevel(int level) {
  // The menu only offers levels it has maps for; anything else would read past the list.
  if (level < 0 || level >= LevelCount() || !mapDecoder_) return;
  const std::shared_ptr<const Image> map = maps[static_cast<std::size_t>(level)];
  if (!map) return;
  numBalls_ = 0;
  lastRecording_ = nullptr;
  balls_.clear();
  level_ = level;
  mapDecoder_->LoadMap(*map);
  mapChecksum_ = MapChecksum(*map);
  const int limit =
      level < static_cast<int>(timeLimits.size()) ? timeLimits[static_cast<std::size_t>(level)] : 0;
  run_ = LevelRun{};
  timedOut_ = false;
  run_.timeLimit = limit > 0 ? limit : 0;
  // A watched run plays with the clock it ran with, whatever the player plays with now; the
  // way shown, against the level's clock.
  run_.relaxed = !watched_ && !showingWay_ && Engine::Current().settings().relaxed;
  if (timeCounter) {
    if (run_.relaxed) {
      timeCounter->ShowRelaxed();
    } else {
      timeCounter->SetTime(limit);
    }
  }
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
      // Watched, the balls follow the run and have no say: their bodies are still, so they
      // touch nothing, and the run's own events take the pieces.
      if (watched_ || showingWay_) ball->SetState(false);
      ++numBalls_;
      balls_.push_back(child.Handle());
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
  geometry_ = GeometryOf(*mapDecoder_);
  watchNext_ = 0;
  watchIn_ = 0;
  if (showingWay_) {
    // Made afresh from the board as built, so a Restart shows it again from the start.
    Vec2 places[kMaxRunBalls];
    const int n = Places(places);
    watched_ = WayRun(ReadBoard(gameObject(), *mapDecoder_), std::vector<Vec2>(places, places + n),
                      mode_, mapChecksum_);
    if (!watched_) showingWay_ = false;
  }
  if (SceneObject* banner = watchBanner.Get()) banner->SetActive(watched_ != nullptr);
  if (watched_) {
    recorder_.Stop();
    DriveWatch();
    return;
  }
  recorder_.Begin(mode_, mapChecksum_, GameVersion(), static_cast<int>(balls_.size()),
                  run_.timeLimit);
  Vec2 places[kMaxRunBalls];
  recorder_.Step(0, places, Places(places));
  StartGhosts();
}

void GameView::StartGhosts() {
  const SceneObject* original = ghostTemplate.Get();
  // The best run is a race against the clock, which relaxed play leaves out.
  if (!menu || !original || run_.relaxed) return;
  std::shared_ptr<const RunRecording> run = menu->GhostRun(level_);
  // A run of another number of balls is not a run of this board.
  if (!run || run->balls.size() != balls_.size()) return;
  Engine& engine = Engine::Current();
  for (std::size_t i = 0; i < balls_.size(); ++i) {
    SceneObject* ball = balls_[i].Get();
    if (!ball) continue;
    SceneObject& ghost = engine.Instantiate(*original);
    ghost.SetParent(&gameObject());
    ghost.SetLocalScale(ball->LocalScale());
    ghost.SetPosition(ball->Position());
    ghost.SetActive(true);
    if (auto* follow = ghost.GetComponent<GhostBall>()) {
      follow->Follow(run, static_cast<int>(i), geometry_, startedAt_);
    }
  }
}

double GameView::LevelSeconds() const { return Engine::Current().GameTime() - startedAt_; }

Vec2 GameView::CellOf(const SceneObject& obj) const {
  const Vec3 p = obj.Position();
  return geometry_.ToCell({p.x, p.y});
}

int GameView::Places(Vec2* places) const {
  const int n = std::min(static_cast<int>(balls_.size()), kMaxRunBalls);
  for (int i = 0; i < n; ++i) {
    const SceneObject* ball = balls_[static_cast<std::size_t>(i)].Get();
    places[i] = ball ? CellOf(*ball) : Vec2{};
  }
  return n;
}

int GameView::BallIndex(const SceneObject& ball) const {
  for (std::size_t i = 0; i < balls_.size(); ++i) {
    if (balls_[i].Get() == &ball) return static_cast<int>(i);
  }
  return 0;
}

void GameView::FixedUpdate() {
  if (!recorder_.Recording()) return;
  // A run being timed lives in real time: the frame loop never rests under it.
  Engine::Current().WakeWithin(0);
  Vec2 places[kMaxRunBalls];
  const int n = Places(places);
  recorder_.Step(Engine::Current().GameTime() - startedAt_, places, n);
}

void GameView::Update() {
  if (!watched_) return;
  // A run watched plays in real time, standing still where the player stood: every frame.
  Engine::Current().WakeWithin(0);
  DriveWatch();
}

void GameView::DriveWatch() {
  const RunRecording& run = *watched_;
  const double t = Engine::Current().GameTime() - startedAt_;
  for (std::size_t i = 0; i < balls_.size() && i < 32; ++i) {
    SceneObject* ball = balls_[i].Get();
    if (!ball || (watchIn_ & (1u << i)) != 0) continue;
    const Vec2 cell = RunPlaceAt(run, static_cast<int>(i), t);
    const Vec3 now = ball->Position();
    ball->SetPosition({cell.x * geometry_.unitSize - geometry_.offset.x,
                       cell.y * geometry_.unitSize - geometry_.offset.y, now.z});
  }
  while (watchNext_ < run.events.size() && watched_ &&
         RunEventSeconds(run, run.events[watchNext_]) <= t + 1e-9) {
    PlayWatchEvent(run.events[watchNext_++]);
  }
  // A run whose balls never went in (none the game writes) still ends.
  if (watched_ && numBalls_ > 0 && t > run.Seconds() + kEndWaitSeconds) {
    numBalls_ = 0;
    StartTask(EndWatch());
  }
}

void GameView::PlayWatchEvent(const RunEvent& event) {
  // The pieces play as they did: each event goes to the nearest piece of its kind, through
  // the piece's own trigger, so its sound, glow and effect on the clock are the live ones.
  SceneObject& root = gameObject();
  SceneObject* ball = static_cast<std::size_t>(event.ball) < balls_.size()
                          ? balls_[static_cast<std::size_t>(event.ball)].Get()
                          : nullptr;
  if (!ball) return;
  const Vec2 at{event.at.x * geometry_.unitSize - geometry_.offset.x,
                event.at.y * geometry_.unitSize - geometry_.offset.y};
  switch (event.kind) {
    case RunEventKind::TIME_BOOST:
      if (auto* boost = Nearest<TimeBoost>(root, at)) boost->OnTriggerEnter(*ball);
      break;
    case RunEventKind::KEY:
      if (auto* key = Nearest<Key>(root, at)) key->OnTriggerEnter(*ball);
      break;
    case RunEventKind::TELEPORT: {
      // The teleport taken is the one the ball stood on just before it jumped.
      const Vec2 before = RunPlaceAt(
          *watched_, event.ball, RunEventSeconds(*watched_, event) - watched_->periodMs / 1000.0);
      const Vec2 from{before.x * geometry_.unitSize - geometry_.offset.x,
                      before.y * geometry_.unitSize - geometry_.offset.y};
      watchLanding_ = at;
      if (auto* teleport = Nearest<Teleport>(root, from)) teleport->OnTriggerEnter(*ball);
      break;
    }
    case RunEventKind::EXIT:
      if (event.ball < 32) watchIn_ |= 1u << event.ball;
      if (auto* exit = Nearest<Exit>(root, at)) exit->OnTriggerEnter(*ball);
      break;
  }
}

void GameView::HandleTimeBoost(SceneObject& boost) {
  recorder_.Note(RunEventKind::TIME_BOOST, Engine::Current().GameTime() - startedAt_, 0,
                 CellOf(boost));
  if (Tweener* tweener = tweener_.Get()) tweener->FadeTo(boost, 0, kBoostFadeSeconds, 0);
  if (run_.relaxed) return;  // taken, but there is no clock to add to
  if (timeCounter) timeCounter->AddTime(timeBoostAmount);
  run_.bonusSeconds += timeBoostAmount;
}

void GameView::HandleExit(SceneObject& exit, SceneObject& ball) {
  auto* piece = ball.GetComponent<Ball>();
  const int index = BallIndex(ball);
  const bool watchedIn = watched_ && index < 32 && (watchIn_ & (1u << index)) != 0;
  if (!piece || (!piece->inPlay && !watchedIn)) return;
  piece->SetState(false);
  const double now = Engine::Current().GameTime() - startedAt_;
  recorder_.Note(RunEventKind::EXIT, now, index, CellOf(exit));
  if (Tweener* tweener = tweener_.Get()) {
    tweener->MoveTo(ball, exit.Position(), kGlideSeconds, 0);
    tweener->ScaleTo(ball, {0, 0, 0}, kShrinkSeconds, kGlideSeconds);
    tweener->FadeTo(ball, 0, kShrinkSeconds, kGlideSeconds);
  }
  --numBalls_;
  if (watched_) {
    if (numBalls_ <= 0) StartTask(EndWatch());
    return;
  }
  if (numBalls_ <= 0) {
    Vec2 places[kMaxRunBalls];
    const int n = Places(places);
    // A relaxed run is no best run: it ran without the clock the others raced.
    if (!timedOut_ && !run_.relaxed) lastRecording_ = recorder_.Finish(now, places, n);
    recorder_.Stop();
    run_.finished = true;
    run_.seconds = Engine::Current().GameTime() - startedAt_;
    if (menu && !timedOut_) menu->LevelWon(level_);
    StartTask(EndLevel(true));
  }
}

void GameView::HandleTeleport(SceneObject& /*teleport*/, SceneObject& ball) {
  if (watched_) {
    // The run already knows where the ball landed: the exit there lights, as it did.
    if (auto* target = Nearest<TeleportExit>(gameObject(), watchLanding_)) target->Trigger();
  } else if (!teleportExits_.empty()) {
    int i = RandomRange(0, static_cast<int>(teleportExits_.size()));
    if (TeleportExit* target = teleportExits_[static_cast<std::size_t>(i)].Get()) {
      ball.SetPosition(target->gameObject().Position());
      recorder_.Jump(Engine::Current().GameTime() - startedAt_, BallIndex(ball), CellOf(ball));
      target->Trigger();
    }
  }
  if (ModeHasKey(mode_)) {
    // Every teleport locks the exit again and puts the key back.
    if (SceneObject* exitObj = Live(mapDecoder_->exitObj)) exitObj->SetActive(false);
    if (SceneObject* key = Live(mapDecoder_->key)) key->SetActive(true);
  }
}

void GameView::KeyUse(SceneObject& keyObj) {
  recorder_.Note(RunEventKind::KEY, Engine::Current().GameTime() - startedAt_, 0, CellOf(keyObj));
  if (ModeHasKey(mode_)) {
    if (SceneObject* key = Live(mapDecoder_->key)) key->SetActive(false);
    if (SceneObject* exitObj = Live(mapDecoder_->exitObj)) exitObj->SetActive(true);
  }
}

void GameView::HandleOutOfTime() {
  // A watched run won in its time; a clock that runs out while it plays (a run recorded
  // under an older limit) changes nothing.
  if (watched_) return;
  recorder_.Stop();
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
  auto cellOf = [&](const SceneObject& obj) { return geometry.CellStoodIn(obj.Position().XY()); };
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

Task GameView::EndWatch() {
  if (timeCounter) timeCounter->StopCount();
  co_await WaitSeconds(kEndWaitSeconds);
  LeaveWatch();
}

void GameView::LeaveWatch() {
  const bool way = showingWay_;
  watched_ = nullptr;
  showingWay_ = false;
  if (SceneObject* banner = watchBanner.Get()) banner->SetActive(false);
  if (timeCounter) timeCounter->StopCount();
  StopTweens();
  DestroyLevel();
  // Shown the way, the player has it to play now.
  if (way) {
    StartAgain();
  } else if (menu) {
    menu->WatchEnded(level_);
  }
}

void GameView::StartAgain() {
  // The old board goes at the end of the frame; until then it must not wake up with the
  // level root, be drawn or touch the new ball.
  SceneObject& root = gameObject();
  for (std::size_t i = 0; i < root.ChildCount(); ++i) root.Child(i).SetActive(false);
  BuildLevel(level_);
}

void GameView::ReturnMenu() {
  if (watched_) {
    LeaveWatch();
    Engine::Current().SetTimeScale(1);
    if (SceneObject* panel = pauseMenu.Get()) panel->SetActive(false);
    return;
  }
  recorder_.Stop();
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
  if (SceneObject* panel = pauseMenu.Get()) panel->SetActive(false);
  Engine::Current().SetTimeScale(1);
  // A watched run restarts as a watched run, the way as the way.
  level_ = again;
  StartAgain();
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
  recorder_.Stop();
  watched_ = nullptr;
  showingWay_ = false;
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
  geometry_ = {};
  balls_.clear();
  recorder_ = RunRecorder{};
  lastRecording_ = nullptr;
  watched_ = nullptr;
  showingWay_ = false;
  watchNext_ = 0;
  watchIn_ = 0;
  watchLanding_ = {};
}

}  // namespace tw
