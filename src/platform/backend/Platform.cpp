// SPDX-License-Identifier: MIT
#include "platform/backend/Platform.h"

#include <SDL.h>

#include <string>

#include "platform/DataDirLock.h"
#include "platform/DataFile.h"
#include "platform/Engine.h"
#include "platform/MenuNavigation.h"
#include "platform/PlayerSettings.h"
#include "platform/PreferenceStore.h"
#include "platform/SaveNotice.h"
#include "platform/SceneLoader.h"
#include "platform/UI.h"
#include "platform/backend/Box2DPhysics.h"
#include "platform/backend/DataDir.h"
#include "platform/backend/FileSharing.h"
#include "platform/backend/LocalServices.h"
#include "platform/backend/SdlAudio.h"
#include "platform/backend/SdlInput.h"
#include "platform/backend/SdlVideo.h"
#include "platform/backend/WebPage.h"

namespace tw {

// The UI phase (4) of every frame: the desktop services' answers first, so that a
// sign-in asked for in a Start or a button press arrives in a later frame on the main
// thread, never inside the call that asked; then the pointer presses go to the buttons,
// then the menu focus moves (gamepad, arrow keys).
class Platform::FrameHooks : public UISystem {
 public:
  explicit FrameHooks(DesktopServices& services) : services_(services) {}
  void DeliverPointer(Engine& engine) override {
    services_.Poll();
    ShowSaveTroubles(engine);
    dispatcher_.DeliverPointer(engine);
    navigator_.Deliver(engine);
  }
  const SceneObject* FocusedButton() const override { return navigator_.Focused(); }

 private:
  DesktopServices& services_;
  PointerDispatcher dispatcher_;
  FocusNavigator navigator_;
};

namespace {

// Wayland cannot connect without its runtime directory, and its library says so on stderr.
bool CanReachWayland() {
  const char* display = SDL_getenv("WAYLAND_DISPLAY");
  return SDL_getenv("XDG_RUNTIME_DIR") != nullptr || (display && display[0] == '/');
}

// With no display SDL falls back to its offscreen driver and "opens" a window nobody can
// see, and the game would run on forever. Unless the player (or SDL_VIDEODRIVER) picked
// a driver, a window must be on a real display; headless runs need no video driver.
class RealDisplaysOnly {
 public:
  RealDisplaysOnly() {
    if (SDL_GetHint(SDL_HINT_VIDEODRIVER)) return;
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
      std::string name = SDL_GetVideoDriver(i);
      if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
      if (name == "wayland" && !CanReachWayland()) continue;
      drivers += (drivers.empty() ? "" : ",") + name;
    }
    // Nothing left: a build without display drivers; let SDL report it.
    set_ = !drivers.empty() && SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
  ~RealDisplaysOnly() {
    if (set_) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }
  RealDisplaysOnly(const RealDisplaysOnly&) = delete;
  RealDisplaysOnly& operator=(const RealDisplaysOnly&) = delete;

 private:
  bool set_ = false;
};

}  // namespace

std::unique_ptr<Platform> Platform::Create(const PlatformOptions& options, std::string& error) {
  std::unique_ptr<Platform> platform(new Platform());
  platform->options_ = options;
  if (!platform->Start(error)) return nullptr;
  return platform;
}

bool Platform::Start(std::string& error) {
  if (!options_.dataDir.empty()) {
    if (!EnsureDataDir(options_.dataDir, error)) return false;
    // Before any data file is read: a second copy must not even load what the first one
    // is about to replace.
    dataDirLock_ = std::move(options_.dataDirLock);
    if (!dataDirLock_) dataDirLock_ = DataDirLock::Acquire(options_.dataDir, error);
    if (!dataDirLock_) return false;
  }
  engine_ = std::make_unique<Engine>();
  physics_ = std::make_unique<Box2DPhysics>(*engine_);
  VideoOptions video;
  video.window = options_.window;
  video.headless = options_.headless;
  if (options_.headless) {
    video_ = SdlVideo::Create(*engine_, video, error);
  } else {
    RealDisplaysOnly displays;
    video_ = SdlVideo::Create(*engine_, video, error);
  }
  if (!video_) return false;
  if (!options_.dataDir.empty()) {
    engine_->SetPreferenceStore(std::make_unique<PreferenceStore>(options_.dataDir));
    ApplyStoredPlayerSettings(*engine_);
  }
  desktop_ = std::make_unique<DesktopServices>(*engine_, options_.dataDir);
  engine_->systems().services = desktop_.get();
  std::string exports = options_.exportDir;
  if (exports.empty() && !options_.dataDir.empty()) exports = options_.dataDir + "/exports";
  sharing_ = std::make_unique<FileSharing>(exports, !options_.headless);
  engine_->systems().sharing = sharing_.get();
  hooks_ = std::make_unique<FrameHooks>(*desktop_);
  engine_->systems().ui = hooks_.get();
  if (options_.headless) return true;

  // Only a played game opens store pages: a headless test that presses a store button
  // must not start a browser, so there the URL is only logged.
  engine_->device().urlOpener = [](const std::string& url) {
    return SDL_OpenURL(url.c_str()) == 0;
  };
  if (!options_.mute) audio_ = SdlAudio::Create(*engine_, false);
#ifdef __EMSCRIPTEN__
  // No threads: a mode's pictures and sounds are made on the main thread, as many a frame as
  // fit in 10 ms of it. One a frame, twenty of them kept the level grid a third of a second
  // away for work worth a tenth of that.
  engine_->scenes().SetSliceBudget(0.010, &Platform::RealSeconds);
  // In a browser the phone's motion sensor steers whenever the page gets readings, and the
  // player's data files are copied into the browser's storage after every change.
  SetDataFileChangedHook(&PersistWebStorage);
  SetSaveNoticeHook(&ShowWebSaveNotice);
  SetResultLineHook(&ShowWebResultLine);
  input_ = SdlInput::Create(*engine_, *video_, true);
#else
  input_ = SdlInput::Create(*engine_, *video_, options_.tilt);
#endif
  return true;
}

Platform::~Platform() {
  input_.reset();  // each backend unregisters itself from the engine
  audio_.reset();
  if (engine_) {
    engine_->systems().ui = nullptr;
    // A test may have installed its own services; either way none outlive this.
    engine_->systems().services = nullptr;
    engine_->systems().sharing = nullptr;
  }
  hooks_.reset();
  desktop_.reset();
  sharing_.reset();
  video_.reset();
  physics_.reset();
  engine_.reset();
  dataDirLock_.reset();    // last: every store has saved by now
  ForgetAllSaveTrouble();  // the run they were about is over
}

MobileServices& Platform::services() { return engine_->services(); }

double Platform::RealSeconds() {
  static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

void Platform::Sleep(double seconds) {
  if (seconds > 0) SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
}

}  // namespace tw
