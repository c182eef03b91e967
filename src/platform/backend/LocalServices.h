// SPDX-License-Identifier: MIT
// The desktop build's mobile services: a local game service that signs in a local
// profile, keeps unlocked achievements in DATA_DIR/achievements.json and lists them in an
// overlay, and an advert network that is never ready.
//
// Callbacks (sign-in, progress reports) never run inside the call that asked for them:
// they are queued and run by Poll(), which the Platform calls once per frame on the main
// thread (in the UI phase). Code that uses these services without a Platform calls Poll()
// itself.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/Audio.h"
#include "platform/DataFile.h"
#include "platform/Handle.h"
#include "platform/Services.h"

namespace tw {

class Engine;

class LocalGameService : public GameService {
 public:
  static constexpr const char* kOverlayName = "AchievementsOverlay";
  static constexpr int kOverlaySortingOrder = 1000;  // over every game canvas

  // Loads `dataDir`/achievements.json; an empty dataDir keeps unlocks in memory only. A
  // damaged file is renamed aside with a one-line warning and the service starts empty; an
  // unreadable one is kept as it is and never written over in this run (platform/DataFile.h).
  LocalGameService(Engine& engine, std::string dataDir);

  void ManagedInitialise() override { initialised_ = true; }
  void Initialise() override { initialised_ = true; }
  bool IsInitialised() const override { return initialised_; }
  // Signs in the local profile; `done(true)` runs at the next Poll.
  void SignIn(std::function<void(bool)> done) override;
  bool IsLocalProfile() const override { return true; }
  // Opens the overlay (once; a second call while it is open does nothing).
  void ShowAchievements() override;
  // progress >= 100 unlocks the achievement and saves the file at once. `done` runs at the
  // next Poll: true when the report was kept (false only when the file could not be saved).
  void ReportProgress(const std::string& achievementId, double progress,
                      std::function<void(bool)> done) override;

  // The achievements the overlay lists, in order: (id, display name).
  void SetAchievementNames(std::vector<std::pair<std::string, std::string>> idAndName) {
    names_ = std::move(idAndName);
  }
  // What the list shows beside a locked achievement ("7 of 10 levels"), asked each time the
  // list opens; without one, or for an empty answer, it says "locked".
  void SetProgressText(std::function<std::string(const std::string& id)> progress) {
    progress_ = std::move(progress);
  }
  bool IsSignedIn() const { return signedIn_; }
  bool IsUnlocked(const std::string& id) const { return unlocked_.count(id) != 0; }
  const std::set<std::string>& Unlocked() const { return unlocked_; }
  const std::string& FilePath() const { return file_.Path(); }
  // The overlay's root object while it is open, empty otherwise.
  ObjectHandle Overlay() const { return overlay_; }
  // The tick the list's Close button makes, as every button of the game does.
  void SetClickSound(std::shared_ptr<const Sound> click, float volume) {
    click_ = std::move(click);
    clickVolume_ = volume;
  }

  // Runs the queued callbacks, oldest first. Callbacks queued by those wait for the next
  // Poll, so a callback that signs in again cannot loop within one frame.
  void Poll();

 private:
  void Load();
  bool Save();
  void Queue(std::function<void(bool)> done, bool outcome);

  Engine& engine_;
  DataFile file_;
  bool initialised_ = false;
  bool signedIn_ = false;
  std::set<std::string> unlocked_;
  std::vector<std::pair<std::string, std::string>> names_;
  std::function<std::string(const std::string&)> progress_;
  std::vector<std::function<void()>> pending_;
  ObjectHandle overlay_;
  std::shared_ptr<const Sound> click_;
  float clickVolume_ = 1;
};

// No advert network on the desktop: nothing is ever ready, showing does nothing.
class NoAdverts : public Adverts {
 public:
  bool IsInterstitialReady() override { return false; }
  void ShowInterstitial() override {}
};

class DesktopServices : public MobileServices {
 public:
  // See LocalGameService for `dataDir`. The engine must outlive this object.
  DesktopServices(Engine& engine, std::string dataDir) : games_(engine, std::move(dataDir)) {}

  bool IsInitialised() const override { return initialised_; }
  void Initialise() override { initialised_ = true; }
  GameService& Games() override { return games_; }
  Adverts& Ads() override { return ads_; }

  LocalGameService& LocalGames() { return games_; }
  const LocalGameService& LocalGames() const { return games_; }
  void SetAchievementNames(std::vector<std::pair<std::string, std::string>> idAndName) {
    games_.SetAchievementNames(std::move(idAndName));
  }
  void SetProgressText(std::function<std::string(const std::string& id)> progress) {
    games_.SetProgressText(std::move(progress));
  }
  void SetClickSound(std::shared_ptr<const Sound> click, float volume) {
    games_.SetClickSound(std::move(click), volume);
  }
  // Once per frame, on the main thread: delivers the queued callbacks.
  void Poll() { games_.Poll(); }

 private:
  bool initialised_ = false;
  LocalGameService games_;
  NoAdverts ads_;
};

}  // namespace tw
