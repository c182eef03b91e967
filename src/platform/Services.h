// SPDX-License-Identifier: MIT
// The mobile-services layer: a game service (sign-in, achievements) and adverts. The
// desktop build plugs in a local game service and an advert network that is never ready;
// tests plug in a recording double. Callbacks run on the main thread.
#pragma once

#include <functional>
#include <string>

namespace tw {

class GameService {
 public:
  virtual ~GameService() = default;
  virtual void ManagedInitialise() = 0;
  virtual void Initialise() = 0;
  virtual bool IsInitialised() const = 0;
  // Calls `done` once with the outcome.
  virtual void SignIn(std::function<void(bool)> done) = 0;
  // True where "signing in" only picks the profile kept on this device: there is no
  // account, and nothing to report as logged in.
  virtual bool IsLocalProfile() const { return false; }
  virtual void ShowAchievements() = 0;
  virtual void ReportProgress(const std::string& achievementId, double progress,
                              std::function<void(bool)> done) = 0;
};

class Adverts {
 public:
  virtual ~Adverts() = default;
  virtual bool IsInterstitialReady() = 0;
  virtual void ShowInterstitial() = 0;
};

class MobileServices {
 public:
  virtual ~MobileServices() = default;
  virtual bool IsInitialised() const = 0;
  virtual void Initialise() = 0;
  virtual GameService& Games() = 0;
  virtual Adverts& Ads() = 0;
};

// Used until the app or a test installs real services: nothing is ever shown or unlocked.
class OfflineServices : public MobileServices, GameService, Adverts {
 public:
  bool IsInitialised() const override { return initialised_; }
  void Initialise() override { initialised_ = true; }
  GameService& Games() override { return *this; }
  Adverts& Ads() override { return *this; }

  void ManagedInitialise() override {}
  void SignIn(std::function<void(bool)> done) override {
    if (done) done(false);
  }
  void ShowAchievements() override {}
  void ReportProgress(const std::string&, double, std::function<void(bool)> done) override {
    if (done) done(false);
  }
  bool IsInterstitialReady() override { return false; }
  void ShowInterstitial() override {}

 private:
  // GameService::Initialise and MobileServices::Initialise share a name; one flag serves.
  bool initialised_ = false;
};

}  // namespace tw
