// SPDX-License-Identifier: MIT
// The whole engine on its real backends, wired together in a safe order: the Engine,
// Box2D physics, the SDL video (headless or windowed), the UI pointer dispatch, sound
// (windowed and not muted), SDL input (windowed), the desktop mobile services and the
// preference store. The app, the tools and every game test start here.
//
// Headless creation needs no display, no sound card and no SDL video subsystem, and is
// cheap enough for one Platform per test case. A headless one may be made while the
// game's exists (the editor proves a level on one); its engine is then the current one
// until it goes (see Engine). Otherwise destroy one before making the next.
#pragma once

#include <memory>
#include <string>

#include "platform/WindowPlacement.h"

namespace tw {

class Box2DPhysics;
class DataDirLock;
class DesktopServices;
class FileSharing;
class Engine;
class MobileServices;
class SdlAudio;
class SdlInput;
class SdlVideo;

struct PlatformOptions {
  bool headless = true;
  // The view: the headless target's size, or the window's first size, place and state.
  WindowPlacement window{1080, 1920};
  bool tilt = false;  // the player asked for tilt input (gamepad motion sensors)
  bool mute = true;
  std::string dataDir;  // empty: preferences and achievements in memory only
  // The data directory's lock when the caller took it already (it must be held before the
  // first file there is read, and the app reads the window's placement before this); else
  // Create takes it.
  std::shared_ptr<DataDirLock> dataDirLock;
  // Where exported files go; empty: the data directory's exports/ (nowhere without one).
  std::string exportDir;
};

class Platform {
 public:
  // nullptr with a one-line reason in `error` when it cannot be made: no display for a
  // window, a bad size, a data directory that cannot be created, or one another copy of
  // the game is using ("the game is already running with the data directory DIR").
  static std::unique_ptr<Platform> Create(const PlatformOptions& options, std::string& error);
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  Engine& engine() { return *engine_; }
  SdlVideo& video() { return *video_; }
  Box2DPhysics& physics() { return *physics_; }
  // The services the engine uses now: the desktop ones, unless a test installed its own
  // in engine().systems().services afterwards.
  MobileServices& services();
  DesktopServices& desktopServices() { return *desktop_; }
  FileSharing& sharing() { return *sharing_; }
  SdlAudio* audio() { return audio_.get(); }  // nullptr headless or muted
  SdlInput* input() { return input_.get(); }  // nullptr headless
  const PlatformOptions& options() const { return options_; }
  bool IsHeadless() const { return options_.headless; }

  // A monotonic clock in seconds and a pause, for the app's real-time frame loop.
  static double RealSeconds();
  static void Sleep(double seconds);

 private:
  class FrameHooks;
  Platform() = default;
  bool Start(std::string& error);

  PlatformOptions options_;
  std::shared_ptr<DataDirLock> dataDirLock_;  // held while the data directory is in use
  // Declared in creation order; the destructor takes them down in reverse, each one
  // unregistered from the engine before it goes.
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Box2DPhysics> physics_;
  std::unique_ptr<SdlVideo> video_;
  std::unique_ptr<DesktopServices> desktop_;
  std::unique_ptr<FileSharing> sharing_;
  std::unique_ptr<FrameHooks> hooks_;
  std::unique_ptr<SdlAudio> audio_;
  std::unique_ptr<SdlInput> input_;
};

}  // namespace tw
