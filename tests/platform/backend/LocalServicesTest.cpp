// SPDX-License-Identifier: MIT
// The desktop's local game service: unlocks kept on disk, damaged files kept aside,
// callbacks on a later poll, and the achievements overlay.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/BackKey.h"
#include "platform/Engine.h"
#include "platform/LayoutSurvey.h"
#include "platform/Quote.h"
#include "platform/UI.h"
#include "platform/backend/LocalServices.h"
#include "support/TestDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A fresh directory per test, removed afterwards.
class LocalServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = TestDir("tiltwick-services");
    // The directory is cleared before use as well as afterwards, because a run that died before
    // TearDown could have left an achievements.json behind, and the services would load it as
    // earlier unlocks.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Dir() const { return dir_.string(); }
  fs::path File() const { return dir_ / "achievements.json"; }
  // The stream is a temporary, so it is flushed and closed by the end of the statement and the
  // services can read the whole text straight away. Binary mode keeps the bytes as given, which
  // the comparisons with Read rely on.
  void Write(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }
  // A missing file and an empty one both come back as an empty string, so a test that must tell
  // them apart asks fs::exists as well.
  std::string Read(const fs::path& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  Engine engine_;
  fs::path dir_;
};

// Walks the tree depth first, the object itself before its children and the children in their
// order, so the result follows the layout: a title, then each row, then Close. Results are added
// to out without clearing it, and an object gives at most one component of the type.
template <class T>
void Collect(const SceneObject& obj, std::vector<T*>& out) {
  if (T* t = obj.GetComponent<T>()) out.push_back(t);
  for (const auto& child : obj.Children()) Collect(*child, out);
}

TEST_F(LocalServicesTest, UnlocksSurviveARestart) {
  {
    // The inner block destroys these services before the second ones are built, so what the second
    // ones know can come from nowhere but the file. Poll is not called here: an unlock has to
    // reach the disk without it. Progress above 100 counts as complete, so 250 unlocks and 50 does
    // not.
    DesktopServices services(engine_, Dir());
    services.Games().ReportProgress("first-level", 100, nullptr);
    services.Games().ReportProgress("half-way", 50, nullptr);
    services.Games().ReportProgress("all-levels", 250, nullptr);
  }
  DesktopServices again(engine_, Dir());
  EXPECT_TRUE(again.LocalGames().IsUnlocked("first-level"));
  EXPECT_TRUE(again.LocalGames().IsUnlocked("all-levels"));
  EXPECT_FALSE(again.LocalGames().IsUnlocked("half-way")) << "below 100 unlocks nothing";
  EXPECT_FALSE(fs::exists(File().string() + ".tmp")) << "the temporary file was renamed";
}

TEST_F(LocalServicesTest, WithoutADirectoryUnlocksStayInMemory) {
  DesktopServices services(engine_, "");
  services.Games().ReportProgress("first-level", 100, nullptr);
  EXPECT_TRUE(services.LocalGames().IsUnlocked("first-level"));
  EXPECT_TRUE(services.LocalGames().FilePath().empty());
  EXPECT_TRUE(fs::is_empty(dir_));
}

// A file that is there but cannot be read (here a folder in its place, which stops root
// too) is not a fresh start: unlocks are kept in memory and never saved over it.
TEST_F(LocalServicesTest, AnUnreadableFileIsLeftAsItIsAndNeverSavedOver) {
  // The path exists but cannot be opened as a file. The file put inside shows later that the
  // folder was neither replaced nor emptied.
  fs::create_directory(File());
  std::ofstream(File() / "inside") << "the player's";
  ::testing::internal::CaptureStderr();
  // The capture spans loading, the report and the poll. A single line break in it therefore means
  // that loading gave its warning and that the save which was refused afterwards added no second
  // one.
  DesktopServices services(engine_, Dir());
  // Starts as true so that the check below also fails when the callback is not run at all; only an
  // answer of false can change it.
  bool kept = true;
  services.Games().ReportProgress("first-level", 100, [&kept](bool ok) { kept = ok; });
  services.Poll();
  std::string warning = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(warning, HasSubstr("cannot read " + Quoted(File().string())));
  EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << "one line: " << warning;
  EXPECT_FALSE(kept) << "the report says it was not saved";
  EXPECT_TRUE(services.LocalGames().IsUnlocked("first-level")) << "the run goes on in memory";
  EXPECT_TRUE(fs::is_directory(File()));
  EXPECT_EQ(Read(File() / "inside"), "the player's");
  EXPECT_FALSE(fs::exists(File().string() + ".corrupt"));
}

TEST_F(LocalServicesTest, ADamagedFileIsKeptAsideAndTheListStartsAfresh) {
  // The cases go from text that does not parse, through an empty file and a list at the top level,
  // to objects whose "unlocked" is no list, holds numbers instead of ids, or is absent. Each has
  // to be treated as damaged as a whole, with nothing taken over from it.
  const char* damaged[] = {"not json at all",        "",
                           "[\"first-level\"]",      "{\"unlocked\": \"a\"}",
                           "{\"unlocked\": [1, 2]}", "{\"other\": []}"};
  for (const char* text : damaged) {
    // Each round starts without a .corrupt file, or the second text would be kept under another
    // name and the check on the first name would read the wrong one. The last round's .corrupt
    // file is left in place on purpose: the step after the loop needs that name to be taken, so
    // that "broken again" goes to .corrupt.1.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Write(text);
    ::testing::internal::CaptureStderr();
    DesktopServices services(engine_, Dir());
    std::string warning = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(services.LocalGames().Unlocked().empty()) << text;
    EXPECT_EQ(Read(File().string() + ".corrupt"), text) << "kept, never deleted";
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_THAT(warning, HasSubstr("kept it as")) << text;
    EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << "one line: " << warning;
  }
  // A second damaged file does not overwrite the first one kept aside.
  Write("broken again");
  ::testing::internal::CaptureStderr();
  DesktopServices services(engine_, Dir());
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(Read(File().string() + ".corrupt.1"), "broken again");
  // The file is read right after the report with no Poll between, so the save has to happen inside
  // ReportProgress. What waits for a poll is the callback.
  services.Games().ReportProgress("first-level", 100, nullptr);
  EXPECT_THAT(Read(File()), HasSubstr("first-level")) << "saving works again afterwards";
}

TEST_F(LocalServicesTest, SignInAnswersOnceOnTheNextPollNeverInsideTheCall) {
  DesktopServices services(engine_, Dir());
  std::vector<bool> answers;
  // The callback holds a reference to answers, so the vector can show both when it ran and how
  // often: empty after the call, one entry after the first poll, still one after the second.
  services.Games().SignIn([&answers](bool ok) { answers.push_back(ok); });
  EXPECT_TRUE(answers.empty()) << "not re-entrant";
  services.Poll();
  EXPECT_EQ(answers, std::vector<bool>{true});
  services.Poll();
  EXPECT_EQ(answers, std::vector<bool>{true}) << "once";
  EXPECT_TRUE(services.LocalGames().IsSignedIn());
  EXPECT_TRUE(services.Games().IsLocalProfile()) << "no account: the front screen says so";
}

TEST_F(LocalServicesTest, ACallbackThatAsksAgainIsAnsweredAtTheFollowingPoll) {
  DesktopServices services(engine_, Dir());
  int answers = 0;
  GameService& games = services.Games();
  // The lambda passes itself on by name, which needs a named std::function captured by reference.
  // Each run asks again from inside Poll, so Poll has to cope with new requests arriving while it
  // is answering old ones.
  std::function<void(bool)> again = [&](bool) {
    ++answers;
    // The limit keeps a Poll that also served the new requests from looping for ever: answers
    // would then be 3 after the first poll and the test would fail instead of hanging. As expected
    // here it is 1, then 2, with a third request still waiting when the test ends.
    if (answers < 3) games.SignIn(again);
  };
  games.SignIn(again);
  services.Poll();
  EXPECT_EQ(answers, 1);
  services.Poll();
  EXPECT_EQ(answers, 2);
}

TEST_F(LocalServicesTest, ProgressReportsAnswerOnceEach) {
  DesktopServices services(engine_, Dir());
  std::vector<std::string> answered;
  for (const char* id : {"a", "b", "a"}) {
    // The id is captured by value because the loop variable is gone by the time Poll runs the
    // callback. Reporting "a" a second time, when it is already unlocked, still gets its own
    // answer, in the order of the reports.
    services.Games().ReportProgress(id, 100, [&answered, id](bool ok) {
      answered.push_back(std::string(id) + (ok ? ":ok" : ":failed"));
    });
  }
  EXPECT_TRUE(answered.empty());
  services.Poll();
  EXPECT_EQ(answered, (std::vector<std::string>{"a:ok", "b:ok", "a:ok"}));
}

TEST_F(LocalServicesTest, InitialisingMarksBothTheLayerAndTheGameService) {
  DesktopServices services(engine_, Dir());
  EXPECT_FALSE(services.IsInitialised());
  EXPECT_FALSE(services.Games().IsInitialised());
  services.Initialise();
  EXPECT_TRUE(services.IsInitialised());
  EXPECT_FALSE(services.Games().IsInitialised()) << "the game service has its own flag";
  services.Games().ManagedInitialise();
  EXPECT_TRUE(services.Games().IsInitialised());
  // A second instance is needed because the first one's flag is already set. It shows that plain
  // Initialise on the game service sets the flag too, without the layer having been initialised.
  DesktopServices plain(engine_, Dir());
  plain.Games().Initialise();
  EXPECT_TRUE(plain.Games().IsInitialised());
}

TEST_F(LocalServicesTest, AdvertsAreNeverReady) {
  DesktopServices services(engine_, Dir());
  EXPECT_FALSE(services.Ads().IsInterstitialReady());
  // Called although nothing is ready, as a game that skips the check would do. It must add no
  // object to the scene, and this engine has none of its own.
  services.Ads().ShowInterstitial();
  EXPECT_EQ(engine_.Roots().size(), 0u) << "nothing is shown";
}

class AchievementsOverlay : public LocalServicesTest {
 protected:
  // GoogleTest calls just this override, so the base SetUp has to be called by hand. The unlock
  // reported here is present in every test of this fixture and accounts for one row in each list.
  void SetUp() override {
    LocalServicesTest::SetUp();
    engine_.systems().ui = &dispatcher_;
    services_.SetAchievementNames({{"first-level", "First steps"}, {"all-levels", "Completist"}});
    services_.Games().ReportProgress("first-level", 100, nullptr);
  }
  // Aims at the middle of the object's rectangle: one at x 100 and 40 wide is pressed at 120. The
  // press goes through the dispatcher and so reaches whatever lies on top at that point, which
  // need not be obj. No frame is run, so clicks can be counted before the objects they close are
  // destroyed.
  void Press(const SceneObject& obj) {
    const Camera& cam = engine_.mainCamera();
    ScreenRect r = RectOnScreen(obj, cam.pixelWidth, cam.pixelHeight);
    engine_.input().AddPointerPress({r.x + r.width / 2, r.y + r.height / 2});
    dispatcher_.DeliverPointer(engine_);
  }
  // Gives the words in tree order, each name followed by its state, or an empty list when no
  // overlay is open.
  std::vector<std::string> Texts() const {
    std::vector<Text*> labels;
    if (SceneObject* o = services_.LocalGames().Overlay().Get()) Collect(*o, labels);
    std::vector<std::string> out;
    for (Text* t : labels) out.push_back(t->text);
    return out;
  }

  PointerDispatcher dispatcher_;
  DesktopServices services_{engine_, ""};  // the list on screen is what counts here
};

TEST_F(AchievementsOverlay, ListsEveryKnownAchievementWithItsState) {
  services_.Games().ShowAchievements();
  SceneObject* overlay = engine_.FindRoot(LocalGameService::kOverlayName);
  ASSERT_NE(overlay, nullptr);
  ASSERT_NE(overlay->GetComponent<Canvas>(), nullptr);
  EXPECT_GE(overlay->GetComponent<Canvas>()->sortingOrder, 1000) << "over the game's canvases";
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Achievements", "First steps", "unlocked",
                                               "Completist", "locked", "Close"}));
  services_.Games().ShowAchievements();
  int overlays = 0;
  for (const auto& root : engine_.Roots()) overlays += root->name == LocalGameService::kOverlayName;
  EXPECT_EQ(overlays, 1) << "asking again while it is open opens no second one";
}

// The game's whole list on a 360 x 640 CSS px phone (1080 x 1920 at three pixels to one):
// every row's words at 12 px or more, Close a thumb's size, all of it on the screen.
TEST_F(AchievementsOverlay, TheWholeListIsReadableOnAPhone) {
  std::vector<std::pair<std::string, std::string>> names;
  for (int i = 0; i < 26; ++i) names.emplace_back("a" + std::to_string(i), "Achievement");
  // This replaces the two names from SetUp. If they were kept as well there would be 28 rows; with
  // them gone, "first-level" stays as an unlock without a name and makes 27 rows of two texts, 56
  // texts with the title and Close.
  services_.SetAchievementNames(names);
  services_.Games().ShowAchievements();
  const LayoutSurvey survey = SurveyLayout(LayoutUI(engine_, 1080, 1920), 1080, 1920);
  // Comparing with an empty list makes a failure print each shortfall. The 3 is the pixel ratio of
  // this screen, 1080 / 360 and 1920 / 640.
  EXPECT_EQ(Shortfalls(survey, PhoneFloor(3)), std::vector<std::string>{});
  ASSERT_EQ(survey.targets.size(), 1u);
  // The 26 named, and the fixture's unlock the game no longer names; a title and Close.
  EXPECT_EQ(survey.texts.size(), 2u * 27u + 2u) << "every row on the screen";
  for (const SurveyedText& t : survey.texts) {
    EXPECT_GE(t.rect.y, 0) << t.text;
    EXPECT_LE(t.rect.y + t.rect.height, 1920) << t.text;
  }
}

// A locked achievement shows how far the player is, as the game describes it when the list
// opens; an unlocked one still says so.
TEST_F(AchievementsOverlay, LockedOnesShowTheProgressAskedForWhenTheListOpens) {
  int completed = 3;
  // The count is captured by reference and changed from 3 to 7 after this call, so "7 of 10
  // levels" can appear only if the text is asked for on opening. The "?" would show up in the list
  // if the unlocked row used this text too.
  services_.SetProgressText([&completed](const std::string& id) {
    return id == "all-levels" ? std::to_string(completed) + " of 10 levels" : "?";
  });
  completed = 7;
  services_.Games().ShowAchievements();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Achievements", "First steps", "unlocked",
                                               "Completist", "7 of 10 levels", "Close"}));
}

TEST_F(AchievementsOverlay, CloseRemovesItAtTheEndOfTheFrame) {
  services_.Games().ShowAchievements();
  std::vector<Button*> buttons;
  Collect(*engine_.FindRoot(LocalGameService::kOverlayName), buttons);
  ASSERT_EQ(buttons.size(), 1u);
  Press(buttons[0]->gameObject());
  EXPECT_EQ(buttons[0]->clickCount(), 1);
  // The click alone leaves the overlay in place; this frame destroys it. The pointers in buttons
  // must not be used from here on.
  engine_.Frame(0.02f);
  EXPECT_EQ(engine_.FindRoot(LocalGameService::kOverlayName), nullptr);
  EXPECT_FALSE(services_.LocalGames().Overlay());
  services_.Games().ShowAchievements();
  EXPECT_NE(engine_.FindRoot(LocalGameService::kOverlayName), nullptr) << "and it opens again";
}

// Its Close ticks like every button of the game, at the player's volume.
TEST_F(AchievementsOverlay, CloseClicks) {
  struct Heard : AudioSystem {
    std::vector<std::pair<const Sound*, float>> played;
    void Play(std::shared_ptr<const Sound> sound, float volume) override {
      played.emplace_back(sound.get(), volume);
    }
  } heard;
  engine_.systems().audio = &heard;
  auto tick = std::make_shared<Sound>();
  tick->samples = {1000, -1000};
  services_.SetClickSound(tick, 0.6f);
  services_.Games().ShowAchievements();
  std::vector<Button*> buttons;
  Collect(*engine_.FindRoot(LocalGameService::kOverlayName), buttons);
  ASSERT_EQ(buttons.size(), 1u);
  Press(buttons[0]->gameObject());
  engine_.Frame(0.02f);
  // The engine belongs to the fixture and outlives heard, so it must not keep a pointer to this
  // local.
  engine_.systems().audio = nullptr;
  ASSERT_EQ(heard.played.size(), 1u);
  EXPECT_EQ(heard.played[0].first, tick.get());
  EXPECT_FLOAT_EQ(heard.played[0].second, 0.6f * engine_.settings().SoundScale());
}

TEST_F(AchievementsOverlay, TheBackKeyClosesItBeforeAnyPanelBelowIt) {
  SceneObject& gameCanvas = engine_.CreateObject("GameCanvas");
  gameCanvas.AddComponent<Canvas>();
  SceneObject& panel = engine_.CreateObject("Panel");
  panel.SetParent(&gameCanvas, false);
  panel.AddComponent<RectTransform>().Stretch();
  panel.AddComponent<ClosesOnBack>();
  services_.Games().ShowAchievements();
  EXPECT_TRUE(CloseTopmostPanel(engine_));
  // The overlay leaves the scene in this frame, while the panel below is merely switched off, and
  // at once. That is why the second back key needs no frame before its check, and why the third
  // finds nothing open.
  engine_.Frame(0.02f);
  EXPECT_EQ(engine_.FindRoot(LocalGameService::kOverlayName), nullptr);
  EXPECT_TRUE(panel.ActiveSelf());
  EXPECT_TRUE(CloseTopmostPanel(engine_));
  EXPECT_FALSE(panel.ActiveSelf()) << "then the panel under it";
  EXPECT_FALSE(CloseTopmostPanel(engine_)) << "nothing left to close";
}

TEST_F(AchievementsOverlay, KeepsPressesOffTheGameBelowIt) {
  SceneObject& gameCanvas = engine_.CreateObject("GameCanvas");
  gameCanvas.AddComponent<Canvas>();
  SceneObject& gameButton = engine_.CreateObject("Play");
  gameButton.SetParent(&gameCanvas, false);
  // The button fills its canvas, so its middle is the middle of the screen and a press that got
  // through the overlay would be counted. The overlay must also stay open, since the press lands
  // away from Close.
  gameButton.AddComponent<RectTransform>().Stretch();
  gameButton.AddComponent<UIImage>();
  Button& play = gameButton.AddComponent<Button>();
  services_.Games().ShowAchievements();
  Press(gameButton);  // the middle of the screen: the overlay's panel
  EXPECT_EQ(play.clickCount(), 0);
  EXPECT_NE(engine_.FindRoot(LocalGameService::kOverlayName), nullptr);
}

TEST_F(AchievementsOverlay, UnlocksTheGameDoesNotNameAreStillListed) {
  services_.Games().ReportProgress("retired-id", 100, nullptr);
  services_.Games().ShowAchievements();
  std::vector<std::string> texts = Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "\"retired-id\""), texts.end())
      << "an id from the file, shown quoted";
}

}  // namespace
}  // namespace tw
