// SPDX-License-Identifier: MIT
// Levels from outside the game: a link or a map file opens in the real level scene of its
// mode and plays there without touching the player's progress; a bad one is refused with
// its reason on screen, and the game goes on.
#include <gmock/gmock.h>

#include <fstream>

#include "E2EKit.h"
#include "menu/LevelRecords.h"
#include "menu/MenuView.h"
#include "platform/PngFile.h"
#include "platform/UI.h"
#include "scenes/LevelStars.h"
#include "scenes/SharedLevel.h"

namespace tw::e2e {
namespace {

using ::testing::HasSubstr;

class SharedLevelTest : public E2ETest {
 protected:
  std::string Link(Mode mode, int limit, const std::vector<std::string>& rows) {
    SharedLevel level{mode, limit, AsciiMap(rows)};
    std::string link;
    std::string error;
    EXPECT_TRUE(MakeLevelLink("https://tiltwick.example/", level, link, error)) << error;
    return link;
  }
  // Every text on screen, one after another.
  std::string ShownText() {
    std::string all;
    std::function<void(SceneObject&)> walk = [&](SceneObject& obj) {
      if (!obj.ActiveInHierarchy()) return;
      if (auto* text = obj.GetComponent<Text>()) all += text->text + "\n";
      for (const auto& child : obj.Children()) walk(*child);
    };
    for (const auto& root : game().engine().Roots()) walk(*root);
    return all;
  }
  // A line break where the screen wraps a long reason is a space to the reader.
  std::string ShownFlat() {
    std::string text = ShownText();
    for (char& c : text) c = c == '\n' ? ' ' : c;
    return text;
  }
};

TEST_F(SharedLevelTest, ALinkPlaysInItsModesSceneAndKeepsThePlayersProgress) {
  Start(0);
  // The player's own record of the first keys level: one star.
  game().engine().prefs().SetInt(StarsKey(Mode::TWO, 0), 1);
  const std::string link =
      Link(Mode::TWO, 25, {"..........", "..........", ".B.K...E..", "..........", ".........."});
  SharedLevel level;
  std::string error;
  ASSERT_TRUE(LoadSharedLevel(game().engine(), link, level, error)) << error;
  ASSERT_TRUE(OpenSharedLevel(game().engine(), level));
  game().Frames(2);
  EXPECT_EQ(game().engine().scenes().ActiveIndex(), kSharedLevelScene);
  EXPECT_EQ(Balls().size(), 1u);
  EXPECT_NE(Piece<Key>(), nullptr) << "a keys level";
  EXPECT_NE(Piece<Exit>(), nullptr);
  EXPECT_EQ(Clock().Time(), 25);
  Roll(1);
  ASSERT_TRUE(ShownWithin("LevelComplete", 20));
  // Won, but not as the player's level 1 of Keys: no progress, record or achievement.
  EXPECT_EQ(Stored("levels"), 0);
  EXPECT_EQ(Stored(StarsKey(Mode::TWO, 0).c_str()), 1);
  EXPECT_EQ(Stored(BestTimeKey(Mode::TWO, 0).c_str()), 0);
  EXPECT_FALSE(Reported(TiltwickResources::achievement_first_ii));
  // The grid's button shows the shared level's own stars, not the player's.
  game().Frames(2);
  SceneObject* button = game().Find("0");
  ASSERT_NE(button, nullptr);
  ASSERT_NE(button->GetComponent<LevelStars>(), nullptr);
  EXPECT_EQ(button->GetComponent<LevelStars>()->Shown(), 3);
}

TEST_F(SharedLevelTest, AMapFileDroppedOnTheWindowPlaysAsItsModesLevel) {
  Start(1);
  struct Case {
    std::vector<std::string> rows;
    bool key;
  };
  const Case cases[] = {
      {{"........", ".B..E...", "........"}, false},
      {{"..........", ".B.K...E..", ".........."}, true},
  };
  for (const Case& c : cases) {
    const std::string path = (root_ / "dropped.png").string();
    std::string error;
    ASSERT_TRUE(SaveImagePng(path, AsciiMap(c.rows), error)) << error;
    game().engine().input().NoteDropped(path);
    OpenDropped(game().engine());
    game().Frames(2);
    EXPECT_EQ(game().engine().scenes().ActiveIndex(), kSharedLevelScene);
    EXPECT_EQ(Balls().size(), 1u);
    EXPECT_EQ(Piece<Key>() != nullptr, c.key);
    EXPECT_EQ(Clock().Time(), 0) << "a file carries no time limit";
  }
}

TEST_F(SharedLevelTest, BadLinksAndFilesAreRefusedOnScreenWithTheirReason) {
  Start(1);
  ASSERT_TRUE(ShownWithin("SelectLevel", 5));
  const std::string text = (root_ / "notes.png").string();
  std::ofstream(text) << "not a picture";
  struct Case {
    std::string dropped;
    const char* reason;
  };
  const Case cases[] = {
      {Link(Mode::ONE, 30, {"......", ".B....", "......"}), "the shared level: error: no exit"},
      {Link(Mode::ONE, 30, {"..#...", ".B#.E.", "..#..."}), "error:"},
      {"https://tiltwick.example/#level=v1.classic.30.AAAA", "not a PNG file"},
      {"https://tiltwick.example/#level=v9.classic.30.AAAA", "not one this game reads"},
      {text, "not a PNG file"},
      {(root_ / "missing.png").string(), "missing.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dropped.substr(0, 80));
    game().engine().input().NoteDropped(c.dropped);
    OpenDropped(game().engine());
    game().Frames(2);
    EXPECT_EQ(game().engine().scenes().ActiveIndex(), kSharedLevelScene);
    EXPECT_TRUE(Balls().empty());
    EXPECT_THAT(ShownFlat(), HasSubstr(c.reason));
  }
  // The game goes on: its own modes open as ever.
  game().engine().scenes().Load(1);
  game().Frames(2);
  EXPECT_TRUE(game().IsShown("SelectLevel"));
  EXPECT_NE(game().Find("0"), nullptr);
}

}  // namespace
}  // namespace tw::e2e
