// SPDX-License-Identifier: MIT
#include "app/RunLoop.h"

#include <cstdio>
#include <string>

#include "platform/Engine.h"
#include "platform/Quote.h"
#include "platform/UI.h"
#include "platform/backend/FrameLoop.h"
#include "platform/backend/Platform.h"
#include "platform/backend/SdlVideo.h"
#include "scenes/SharedLevel.h"

namespace tw {

namespace {

// Drives the engine frame by frame, in a window or headless, and turns the outcome into an exit
// code. Windowed frames take their length from the frame loop; headless ones last this fixed step,
// so 90 frames cover 1.5 s of game time however fast they run. Counted runs of both kinds end in
// the same screenshot step, which fails only when a requested file cannot be saved.
constexpr double kFrameSeconds = 1.0 / 60.0;

int FinishScreenshot(Platform& platform, const AppOptions& options) {
  if (options.screenshot.empty()) return kExitOk;
  std::string error;
  if (!platform.video().SaveScreenshot(options.screenshot, error)) {
    std::fprintf(stderr, "tiltwick: %s\n", error.c_str());
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace

namespace {
// Depth first, parent before children. An inactive object hides its whole subtree, while a name
// match without a usable button does not end the search.
Button* ShownButton(SceneObject& obj, const std::string& name) {
  if (!obj.ActiveInHierarchy()) return nullptr;
  if (obj.name == name) {
    if (auto* button = obj.GetComponent<Button>(); button && button->interactable) return button;
  }
  for (const auto& child : obj.Children()) {
    if (Button* hit = ShownButton(*child, name)) return hit;
  }
  return nullptr;
}
}  // namespace

bool PressButtons(Engine& engine, const std::vector<std::string>& names, std::string& error) {
  for (const std::string& name : names) {
    engine.Frame(0);  // the scene built and started, the last press taken effect
    Button* button = nullptr;
    // Holding shared pointers keeps the root objects alive until the click below returns, even if
    // it changes the scene.
    std::vector<std::shared_ptr<SceneObject>> roots = engine.Roots();
    for (const auto& root : roots) {
      if ((button = ShownButton(*root, name))) break;
    }
    if (!button) {
      error = "there is no button " + Quoted(name) + " on this screen";
      return false;
    }
    // No frame follows the last press here, so its effect waits for the caller's next frame.
    button->Click();
  }
  return true;
}

int RunWindowed(Platform& platform, const AppOptions& options) {
  Engine& engine = platform.engine();
  bool counted = options.framesGiven || !options.screenshot.empty();
  int frames = 0;
  int result = kExitOk;
  // A run that counts its frames never rests: its frames come at the display's rate.
  RunFrameLoop(platform, !counted, [&](const LoopFrame& frame) {
    bool open =
        frame.afterRest ? engine.FrameAfterRest(frame.seconds) : engine.Frame(frame.seconds);
    // Closing the window early skips the screenshot and still returns kExitOk.
    if (!open) return false;  // the window was closed
    OpenDropped(engine);
    if (counted && ++frames >= options.frames) {
      result = FinishScreenshot(platform, options);
      return false;
    }
    return true;
  });
  return result;
}

int RunHeadless(Platform& platform, const AppOptions& options) {
  Engine& engine = platform.engine();
  for (int frame = 1; frame <= options.frames; ++frame) {
    // Asked for before the last frame runs, so that frame is the one saved.
    if (frame == options.frames && !options.screenshot.empty()) engine.RequestRender();
    engine.Frame(static_cast<float>(kFrameSeconds));
  }
  return FinishScreenshot(platform, options);
}

}  // namespace tw
