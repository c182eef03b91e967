// SPDX-License-Identifier: MIT
// Plays the real game headless for end-to-end tests: the real scenes on the real platform,
// a recording double for the mobile services, and a scripted pointer that presses the real
// buttons where they are drawn.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Engine.h"
#include "platform/MenuNavigation.h"
#include "platform/SceneLoader.h"
#include "platform/backend/Platform.h"
#include "support/RecordingServices.h"

namespace tw {

class GameDriver {
 public:
  // An empty data directory keeps progress in memory for this driver's life. Not headless:
  // a window of width x height on the SDL video driver of the environment (dummy in tests).
  explicit GameDriver(std::string dataDir = {}, int width = 1080, int height = 1920,
                      bool headless = true);
  ~GameDriver();

  Engine& engine() { return platform_->engine(); }
  Platform& platform() { return *platform_; }
  RecordingServices& services() { return services_; }

  // Registers the game's scenes and loads `scene` at once.
  void Boot(int scene = 0);
  // An object by path: the first segment anywhere in the scene (active or not), each
  // further segment a direct child: "UI/Pause/Card/Resume".
  SceneObject* Find(std::string_view path) const;
  SceneObject& Get(std::string_view name) const;  // fails the test when absent
  bool IsShown(std::string_view name) const;      // exists and is active in the hierarchy

  // Presses the button in the middle of its drawn rectangle during the next frame, and
  // runs that frame. False when the button is missing or hidden.
  bool Click(std::string_view buttonName);
  bool Click(SceneObject& button);
  // A finger (or the mouse's button) put down at a screen point (pixels, y up), moved while
  // held, and lifted: each during the next frame, which runs. A drag is Down, Move..., Up.
  void PointerDown(Vec2 screen);
  void PointerMove(Vec2 screen);
  void PointerUp();
  // The middle of an object's drawn rectangle, in screen pixels.
  Vec2 CentreOf(const SceneObject& obj);
  // Escape (or P) during the next frame, which runs.
  void PressPause();
  // R (or a gamepad's Y) during the next frame, which runs.
  void PressRestart();
  // A gamepad's (or the arrow keys') menu step, and its A, during the next frame, which runs.
  void Navigate(NavDirection direction);
  void PressSubmit();
  // The name of the button showing menu focus, or "" for none.
  std::string Focused() const;
  void Frames(int n, float seconds = Engine::kFixedDeltaTime) { engine().RunFrames(n, seconds); }
  // Frames until `done`, at most `seconds` of frame time.
  bool RunUntil(const std::function<bool()>& done, float seconds);
  // Loads from the front screen in the background: runs frames until scene `index` is up.
  bool WaitForScene(int index, float seconds = 30);

 private:
  class ScriptedPointer;
  std::unique_ptr<Platform> platform_;
  std::unique_ptr<ScriptedPointer> pointer_;
  RecordingServices services_;
};

}  // namespace tw
