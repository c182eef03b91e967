#include "platform/backend/Platform.h"

#include <SDL.h>

#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "platform/UI.h"
#include "platform/backend/Box2DPhysics.h"
#include "platform/backend/DataDir.h"
#include "platform/backend/LocalServices.h"
#include "platform/backend/SdlAudio.h"
#include "platform/backend/SdlInput.h"
#include "platform/backend/SdlVideo.h"

namespace tw {

// The UI phase (4) of every frame: the desktop services' answers first, so that a
// sign-in asked for in a Start or a button press arrives in a later frame on the main
// thread, never inside the call that asked; then the pointer presses go to the buttons.
class Platform::FrameHooks : public UISystem {
 public:
  explicit FrameHooks(DesktopServices& services) : services_(services) {}
  void DeliverPointer(Engine& engine) override {
    services_.Poll();
    dispatcher_.DeliverPointer(engine);
  }

 private:
  DesktopServices& services_;
  PointerDispatcher dispatcher_;
};

std::unique_ptr<Platform> Platform::Create(const PlatformOptions& options, std::string& error) {
  std::unique_ptr<Platform> platform(new Platform());
  platform->options_ = options;
  if (!platform->Start(error)) return nullptr;
  return platform;
}

bool Platform::Start(std::string& error) {
  if (!options_.dataDir.empty() && !EnsureDataDir(options_.dataDir, error)) return false;
  engine_ = std::make_unique<Engine>();
  physics_ = std::make_unique<Box2DPhysics>(*engine_);
  VideoOptions video;
  video.width = options_.width;
  video.height = options_.height;
  video.fullscreen = options_.fullscreen;
  video.headless = options_.headless;
  video_ = SdlVideo::Create(*engine_, video, error);
  if (!video_) return false;
  if (!options_.dataDir.empty()) {
    engine_->SetPreferenceStore(std::make_unique<PreferenceStore>(options_.dataDir));
  }
  desktop_ = std::make_unique<DesktopServices>(*engine_, options_.dataDir);
  engine_->SetServices(desktop_.get());
  hooks_ = std::make_unique<FrameHooks>(*desktop_);
  engine_->SetUI(hooks_.get());
  if (options_.headless) return true;

  // Only a played game opens store pages: a headless test that presses a store button
  // must not start a browser, so there the URL is only logged.
  engine_->device().urlOpener = [](const std::string& url) {
    return SDL_OpenURL(url.c_str()) == 0;
  };
  if (!options_.mute) audio_ = SdlAudio::Create(*engine_, false);
  input_ = SdlInput::Create(*engine_, *video_, options_.tilt);
  return true;
}

Platform::~Platform() {
  input_.reset();  // each backend unregisters itself from the engine
  audio_.reset();
  if (engine_) {
    engine_->SetUI(nullptr);
    // A test may have installed its own services; either way none outlive this.
    engine_->SetServices(nullptr);
  }
  hooks_.reset();
  desktop_.reset();
  video_.reset();
  physics_.reset();
  engine_.reset();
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
