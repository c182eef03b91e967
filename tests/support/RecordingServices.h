// SPDX-License-Identifier: MIT
// A test double for the mobile-services layer: readiness and outcomes are scripted by the
// test, and every call is recorded in order, so a test can assert on the exact sequence
// ("initialise, sign in, report first-level at 100, show interstitial").
//
// Install it in engine.systems().services after the Platform (which installs the
// desktop services) and keep it alive as long as the engine may call it.
//
// Callbacks run inside the call by default, which keeps game tests short. A test that
// needs the real services' timing (the answer arrives in a later frame) sets
// deferCallbacks and calls DeliverCallbacks() where that frame would be.
#pragma once

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/Services.h"

namespace tw {

class RecordingServices : public MobileServices {
 public:
  RecordingServices() = default;
  // The game service and adverts refer back to this object: it stays where it was made.
  RecordingServices(const RecordingServices&) = delete;
  RecordingServices& operator=(const RecordingServices&) = delete;

  enum class CallKind {
    INITIALISE,          // MobileServices::Initialise
    GAMES_INITIALISE,    // GameService::Initialise
    MANAGED_INITIALISE,  // GameService::ManagedInitialise
    SIGN_IN,
    REPORT_PROGRESS,
    SHOW_ACHIEVEMENTS,
    SHOW_INTERSTITIAL,
  };

  struct Call {
    CallKind kind;
    std::string achievementId;  // REPORT_PROGRESS only
    double progress = 0;        // REPORT_PROGRESS only

    friend bool operator==(const Call& a, const Call& b) {
      return a.kind == b.kind && a.achievementId == b.achievementId && a.progress == b.progress;
    }
    friend std::ostream& operator<<(std::ostream& out, const Call& c) {
      out << CallName(c.kind);
      if (c.kind == CallKind::REPORT_PROGRESS)
        out << "(" << c.achievementId << ", " << c.progress << ")";
      return out;
    }
  };

  // --- scripted by the test ---
  bool interstitialReady = false;
  bool signInSucceeds = true;
  bool localProfile = false;  // a service without accounts, like the desktop's
  bool reportSucceeds = true;
  bool initialised = false;       // the layer's flag; Initialise sets it
  bool gamesInitialised = false;  // the game service's flag; either initialise sets it
  bool deferCallbacks = false;

  // --- what happened ---
  std::vector<Call> calls;
  int interstitialsShown = 0;

  static Call Report(std::string id, double progress) {
    return {CallKind::REPORT_PROGRESS, std::move(id), progress};
  }
  static Call Of(CallKind kind) { return {kind, {}, 0}; }
  static const char* CallName(CallKind kind) {
    switch (kind) {
      case CallKind::INITIALISE:
        return "Initialise";
      case CallKind::GAMES_INITIALISE:
        return "Games.Initialise";
      case CallKind::MANAGED_INITIALISE:
        return "Games.ManagedInitialise";
      case CallKind::SIGN_IN:
        return "Games.SignIn";
      case CallKind::REPORT_PROGRESS:
        return "Games.ReportProgress";
      case CallKind::SHOW_ACHIEVEMENTS:
        return "Games.ShowAchievements";
      case CallKind::SHOW_INTERSTITIAL:
        return "Ads.ShowInterstitial";
    }
    return "?";
  }
  // The recorded calls of one kind, in order.
  std::vector<Call> CallsOf(CallKind kind) const {
    std::vector<Call> out;
    for (const Call& c : calls) {
      if (c.kind == kind) out.push_back(c);
    }
    return out;
  }
  std::size_t PendingCallbacks() const { return pending_.size(); }
  // Runs the callbacks held back by deferCallbacks, oldest first. Callbacks that the
  // delivered ones cause wait for the next delivery, as they would for the next frame.
  void DeliverCallbacks() {
    std::vector<std::function<void()>> due;
    due.swap(pending_);
    for (auto& callback : due) callback();
  }

  // --- MobileServices ---
  bool IsInitialised() const override { return initialised; }
  void Initialise() override {
    calls.push_back(Of(CallKind::INITIALISE));
    initialised = true;
  }
  GameService& Games() override { return games_; }
  Adverts& Ads() override { return ads_; }

 private:
  // The game service and the adverts are objects of their own: GameService and
  // MobileServices both declare Initialise() and IsInitialised(), and one override would
  // answer for both, so the two flags and the two kinds of call could not be told apart.
  class RecordingGames : public GameService {
   public:
    explicit RecordingGames(RecordingServices& owner) : owner_(owner) {}
    void ManagedInitialise() override {
      owner_.calls.push_back(Of(CallKind::MANAGED_INITIALISE));
      owner_.gamesInitialised = true;
    }
    void Initialise() override {
      owner_.calls.push_back(Of(CallKind::GAMES_INITIALISE));
      owner_.gamesInitialised = true;
    }
    bool IsInitialised() const override { return owner_.gamesInitialised; }
    bool IsLocalProfile() const override { return owner_.localProfile; }
    void SignIn(std::function<void(bool)> done) override {
      owner_.calls.push_back(Of(CallKind::SIGN_IN));
      owner_.Answer(std::move(done), owner_.signInSucceeds);
    }
    void ShowAchievements() override { owner_.calls.push_back(Of(CallKind::SHOW_ACHIEVEMENTS)); }
    void ReportProgress(const std::string& achievementId, double progress,
                        std::function<void(bool)> done) override {
      owner_.calls.push_back(Report(achievementId, progress));
      owner_.Answer(std::move(done), owner_.reportSucceeds);
    }

   private:
    RecordingServices& owner_;
  };

  class RecordingAds : public Adverts {
   public:
    explicit RecordingAds(RecordingServices& owner) : owner_(owner) {}
    bool IsInterstitialReady() override { return owner_.interstitialReady; }
    void ShowInterstitial() override {
      owner_.calls.push_back(Of(CallKind::SHOW_INTERSTITIAL));
      ++owner_.interstitialsShown;
    }

   private:
    RecordingServices& owner_;
  };

  void Answer(std::function<void(bool)> done, bool outcome) {
    if (!done) return;
    if (!deferCallbacks) {
      done(outcome);
      return;
    }
    pending_.push_back([done = std::move(done), outcome] { done(outcome); });
  }

  RecordingGames games_{*this};
  RecordingAds ads_{*this};
  std::vector<std::function<void()>> pending_;
};

}  // namespace tw
