// SPDX-License-Identifier: MIT
// The recording double the game tests use in place of real mobile services.
#include <gtest/gtest.h>

#include <vector>

#include "support/RecordingServices.h"

namespace tw {
namespace {

using Kind = RecordingServices::CallKind;

// Each test builds its own RecordingServices, sets its public fields as the script, calls it as a
// game would and then checks what was recorded or answered. Calls to the layer, the game service
// and the adverts land in one shared list, which is what makes an order across the three
// checkable. Outcomes come back through callbacks, either inside the call or, once deferCallbacks
// is set, from DeliverCallbacks().
TEST(RecordingServices, RecordsEveryCallInOrder) {
  RecordingServices services;
  MobileServices& layer = services;  // used through the interface, as the game does
  layer.Initialise();
  layer.Games().ManagedInitialise();
  // An empty callback is allowed: the call is still recorded, and Answer() returns before it would
  // run or queue anything.
  layer.Games().SignIn(nullptr);
  layer.Games().ReportProgress("first-level", 100, nullptr);
  layer.Games().ReportProgress("ten-levels", 10, nullptr);
  layer.Games().ShowAchievements();
  layer.Ads().ShowInterstitial();
  layer.Games().Initialise();

  using R = RecordingServices;
  EXPECT_EQ(services.calls,
            (std::vector<R::Call>{R::Of(Kind::INITIALISE), R::Of(Kind::MANAGED_INITIALISE),
                                  R::Of(Kind::SIGN_IN), R::Report("first-level", 100),
                                  R::Report("ten-levels", 10), R::Of(Kind::SHOW_ACHIEVEMENTS),
                                  R::Of(Kind::SHOW_INTERSTITIAL), R::Of(Kind::GAMES_INITIALISE)}));
  EXPECT_EQ(services.CallsOf(Kind::REPORT_PROGRESS).size(), 2u);
  EXPECT_EQ(services.interstitialsShown, 1);
}

TEST(RecordingServices, TheLayerAndTheGameServiceHaveTheirOwnFlags) {
  RecordingServices services;
  services.Initialise();
  EXPECT_TRUE(services.IsInitialised());
  EXPECT_FALSE(services.Games().IsInitialised());
  // Now the opposite pair of values, written straight to the fields: two getters reading one flag
  // could not pass both halves.
  services.gamesInitialised = true;
  services.initialised = false;
  EXPECT_TRUE(services.Games().IsInitialised());
  EXPECT_FALSE(services.IsInitialised());
}

TEST(RecordingServices, AnswersAsScripted) {
  RecordingServices services;
  services.interstitialReady = true;
  services.signInSucceeds = false;
  services.reportSucceeds = false;
  std::vector<bool> answers;
  auto record = [&answers](bool ok) { answers.push_back(ok); };
  services.Games().SignIn(record);
  services.Games().ReportProgress("first-level", 100, record);
  EXPECT_EQ(answers, (std::vector<bool>{false, false}));
  EXPECT_TRUE(services.Ads().IsInterstitialReady());
}

TEST(RecordingServices, DeferredCallbacksWaitForDelivery) {
  RecordingServices services;
  services.deferCallbacks = true;
  int answers = 0;
  services.Games().SignIn([&](bool) {
    ++answers;
    // Runs while DeliverCallbacks() walks the list it swapped out, so this request lands in the
    // emptied pending_ and stays there for the second delivery.
    services.Games().SignIn([&](bool) { ++answers; });  // asks again from the callback
  });
  EXPECT_EQ(answers, 0);
  EXPECT_EQ(services.PendingCallbacks(), 1u);
  services.DeliverCallbacks();
  EXPECT_EQ(answers, 1) << "the second answer waits for the next delivery";
  services.DeliverCallbacks();
  EXPECT_EQ(answers, 2);
}

}  // namespace
}  // namespace tw
