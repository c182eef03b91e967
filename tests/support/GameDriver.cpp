// SPDX-License-Identifier: MIT
#include "support/GameDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <utility>

#include "autoplay/ProveLevel.h"
#include "platform/UI.h"
#include "scenes/GameLanguage.h"
#include "scenes/Scenes.h"

namespace tw {

// Drives the game frame by frame with scripted input. The driver's methods leave a request on this
// backend and run one frame; when Poll is called it passes the requests on to the engine's input.
// Key, navigation and submit requests and queued presses are used up by one poll, while the
// pointer's place and down state are repeated at each poll until a later call changes them.
// Objects are looked up by name in the live scene, and clicks are aimed at the rectangle where the
// button is drawn.
class GameDriver::ScriptedPointer : public InputBackend {
 public:
  std::deque<Vec2> presses;
  bool pause = false;
  bool restart = false;
  std::optional<NavDirection> navigation;
  bool submit = false;
  std::optional<std::pair<Vec2, bool>> pointer;  // where it is and whether it is down
  bool Poll(Engine& engine, float) override {
    if (pointer) engine.input().SetPointer(pointer->first, pointer->second);
    if (pause) engine.input().NotePausePressed();
    if (restart) engine.input().NoteRestartPressed();
    if (navigation) engine.input().NoteNavigation(*navigation);
    if (submit) engine.input().NoteSubmitPressed();
    // Cleared after being passed on, so one request counts as one press however many frames
    // follow.
    pause = false;
    restart = false;
    navigation.reset();
    submit = false;
    while (!presses.empty()) {
      engine.input().AddPointerPress(presses.front());
      presses.pop_front();
    }
    return true;
  }
};

GameDriver::GameDriver(std::string dataDir, int width, int height, bool headless) {
  PlatformOptions options;
  options.headless = headless;
  options.window.width = width;
  options.window.height = height;
  options.dataDir = std::move(dataDir);
  std::string error;
  platform_ = Platform::Create(options, error);
  if (!platform_) {
    ADD_FAILURE() << "no platform: " << error;
    std::abort();
  }
  pointer_ = std::make_unique<ScriptedPointer>();
  // The engine gets plain pointers to objects the driver owns, so they must stay alive for as long
  // as they are set here.
  engine().systems().input = pointer_.get();
  engine().systems().services = &services_;
}

GameDriver::~GameDriver() {
  if (platform_) {
    // Members are destroyed in reverse order, so pointer_ and services_ go before platform_.
    // Without this the engine would hold dangling pointers while the platform shuts down.
    engine().systems().input = nullptr;
    engine().systems().services = nullptr;
  }
}

void GameDriver::Boot(int scene) {
  // As the game starts: the player's language, else English (the machine's own languages
  // are left out, so every test reads the same words).
  std::string error;
  StartLanguage(engine().settings().language, {}, error);
  RegisterScenes(engine());
  SetLevelProver(&ProveLevel);  // as the game does
  engine().scenes().Load(scene);
}

namespace {
// Depth first, the object itself before its children, so with duplicate names the first in that
// order wins. Active state is not looked at.
SceneObject* FindIn(SceneObject& obj, std::string_view name) {
  if (obj.name == name) return &obj;
  for (const auto& child : obj.Children()) {
    if (SceneObject* hit = FindIn(*child, name)) return hit;
  }
  return nullptr;
}
}  // namespace

SceneObject* GameDriver::Find(std::string_view path) const {
  std::size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  SceneObject* obj = nullptr;
  // Only the first object matching the first segment is followed. If the rest of the path is not
  // below it, the result is null, even when a later object of the same name would fit.
  for (const auto& root : platform_->engine().Roots()) {
    if ((obj = FindIn(*root, first))) break;
  }
  // For "UI/Pause/Card" the search above finds UI, then the loop steps to Pause and to Card.
  // Without a slash it does not run, and a missing child ends it with null.
  while (obj && slash != std::string_view::npos) {
    path = path.substr(slash + 1);
    slash = path.find('/');
    obj = obj->FindChild(path.substr(0, slash));
  }
  return obj;
}

void GameDriver::PressPause() {
  pointer_->pause = true;
  engine().Frame(Engine::kFixedDeltaTime);
}

void GameDriver::PressRestart() {
  pointer_->restart = true;
  engine().Frame(Engine::kFixedDeltaTime);
}

void GameDriver::Navigate(NavDirection direction) {
  pointer_->navigation = direction;
  engine().Frame(Engine::kFixedDeltaTime);
}

void GameDriver::PointerDown(Vec2 screen) {
  pointer_->pointer = std::pair{screen, true};
  // Going down is both a queued press and a held state; PointerMove sets only the state, so
  // dragging adds no further presses.
  pointer_->presses.push_back(screen);
  engine().Frame(Engine::kFixedDeltaTime);
}

void GameDriver::PointerMove(Vec2 screen) {
  pointer_->pointer = std::pair{screen, true};
  engine().Frame(Engine::kFixedDeltaTime);
}

void GameDriver::PointerUp() {
  // Lifts where the pointer last was, or at the origin if it was never put down.
  Vec2 at = pointer_->pointer ? pointer_->pointer->first : Vec2{};
  pointer_->pointer = std::pair{at, false};
  engine().Frame(Engine::kFixedDeltaTime);
}

Vec2 GameDriver::CentreOf(const SceneObject& obj) {
  const Camera& cam = engine().mainCamera();
  ScreenRect rect = RectOnScreen(obj, cam.pixelWidth, cam.pixelHeight);
  return {rect.x + rect.width / 2, rect.y + rect.height / 2};
}

void GameDriver::PressSubmit() {
  pointer_->submit = true;
  engine().Frame(Engine::kFixedDeltaTime);
}

std::string GameDriver::Focused() const {
  const UISystem* ui = platform_->engine().systems().ui;
  const SceneObject* focused = ui ? ui->FocusedButton() : nullptr;
  return focused ? focused->name : "";
}

SceneObject& GameDriver::Get(std::string_view name) const {
  SceneObject* obj = Find(name);
  if (!obj) {
    ADD_FAILURE() << "no object named " << name;
    // There is no object to return a reference to, and ADD_FAILURE alone would let the code run
    // on.
    std::abort();
  }
  return *obj;
}

bool GameDriver::IsShown(std::string_view name) const {
  SceneObject* obj = Find(name);
  return obj && obj->ActiveInHierarchy();
}

bool GameDriver::Click(std::string_view buttonName) {
  SceneObject* button = Find(buttonName);
  return button && Click(*button);
}

bool GameDriver::Click(SceneObject& button) {
  // Refused before any frame runs, so a false from here leaves the game as it was.
  if (!button.ActiveInHierarchy() || !button.GetComponent<Button>()) return false;
  const Camera& cam = engine().mainCamera();
  ScreenRect rect = RectOnScreen(button, cam.pixelWidth, cam.pixelHeight);
  int clicks = button.GetComponent<Button>()->clickCount();
  // The frame below may destroy the button, for instance by changing the scene, so it is reached
  // afterwards only through the handle.
  ObjectHandle handle(button);
  pointer_->presses.push_back({rect.x + rect.width / 2, rect.y + rect.height / 2});
  engine().Frame(Engine::kFixedDeltaTime);
  // A press the topmost-button rule gave to something else does not count as a click. A
  // button gone after the frame went with the scene its click replaced.
  bool clicked = !handle || handle->GetComponent<Button>()->clickCount() > clicks;
  return clicked;
}

bool GameDriver::RunUntil(const std::function<bool()>& done, float seconds) {
  return engine().RunUntil(done, seconds);
}

bool GameDriver::WaitForScene(int index, float seconds) {
  // The asset work runs on a worker thread: waiting for it makes the number of frames the
  // same on a quick machine and a loaded one. Frames go on until the scene has replaced the
  // front screen.
  engine().scenes().FinishBackgroundWork();
  // A cap on frames, not on time: the default of 30 allows 30000 frames.
  double limit = static_cast<double>(seconds) * 1000;
  for (double frames = 0; frames < limit; ++frames) {
    if (engine().scenes().ActiveIndex() == index) return true;
    engine().Frame(Engine::kFixedDeltaTime);
  }
  // The loop checks before each frame, so the result of the last one is checked here.
  return engine().scenes().ActiveIndex() == index;
}

}  // namespace tw
