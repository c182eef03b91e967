// SPDX-License-Identifier: MIT
// My levels through the real editor: kept in the data directory as packs of the shipped
// format, listed again after a restart, recovered from a damaged pack file, and edited,
// played (with the best time kept), copied and deleted from their grid.
#include <fstream>
#include <string>
#include <vector>

#include "EditorKit.h"
#include "editor/EditorController.h"
#include "scenes/EditorScene.h"
#include "scenes/LevelPack.h"
#include "scenes/MyLevels.h"
#include "scenes/SharedLevel.h"
#include "support/AsciiMap.h"

namespace tw::e2e {
namespace {

class MyLevelsTest : public MyLevelsE2ETest {
 protected:
  fs::path Classic() const { return root_ / "data" / "my-levels" / "classic"; }
  // A program started again: nothing of the last run is remembered but its files.
  EditorController& RestartEditor() {
    Restart();
    ForgetPlayerLevels();
    return OpenEditor();
  }
  // Ball bottom left, exit bottom right: the bot wins it by rolling right.
  void MakeLevel() {
    ASSERT_TRUE(game().Click("Ball"));
    Tap(1, 1);
    ASSERT_TRUE(game().Click("Exit"));
    Tap(7, 1);
  }
  std::string Text(const char* path) { return game().Get(path).GetComponent<tw::Text>()->text; }
  int Tiles() {
    int n = 0;
    for (int i = 0; i < 9; ++i) n += game().IsShown("Tile" + std::to_string(i));
    return n;
  }
};

TEST_F(MyLevelsTest, AKeptLevelIsAShippedFormatPackThatOutlivesTheProgram) {
  EditorController& editor = OpenEditor();
  MakeLevel();
  ASSERT_TRUE(game().Click("Check"));
  const int limit = editor.session().timeLimit;
  ASSERT_GT(limit, 0);
  ASSERT_TRUE(game().Click("Keep"));
  EXPECT_EQ(Text("Status"), "Kept in My levels");
  EXPECT_EQ(editor.session().keptAs, "level-1.png");
  // Kept again after a change: the same file, not a second level.
  ASSERT_TRUE(game().Click("Wall"));
  Tap(4, 4);
  ASSERT_TRUE(game().Click("Keep"));
  EXPECT_FALSE(fs::exists(Classic() / "level-2.png"));

  // What the game and the tools read as a pack.
  LevelPack pack;
  std::string error;
  ASSERT_TRUE(LoadLevelPack(Classic().string(), pack, error)) << error;
  ASSERT_EQ(pack.levels.size(), 1u);
  EXPECT_EQ(pack.levels[0].map, "level-1.png");
  EXPECT_EQ(pack.levels[0].timeLimit, limit);
  EXPECT_EQ(pack.maps[0]->GetPixel(4, 4), CellColor(CellKind::WALL));

  RestartEditor();
  EXPECT_EQ(Editor().board().Count(CellKind::BALL), 0);  // a fresh board
  ASSERT_TRUE(game().Click("Mine"));
  EXPECT_EQ(Tiles(), 1);
  EXPECT_EQ(Text("Tile0/Line"), "Classic, " + std::to_string(limit) + " s");
  EXPECT_EQ(Text("Tile0/Best"), "Not won yet");
  ASSERT_TRUE(game().Click("Tile0"));
  ASSERT_TRUE(game().Click("Edit"));
  EXPECT_FALSE(game().IsShown("MyLevels"));
  EXPECT_EQ(Editor().board().At(1, 1), CellKind::BALL);
  EXPECT_EQ(Editor().board().At(4, 4), CellKind::WALL);
  EXPECT_EQ(Editor().session().timeLimit, limit);
  EXPECT_EQ(Editor().session().keptAs, "level-1.png");
}

TEST_F(MyLevelsTest, ADamagedPackFileIsSetAsideAndItsMapsListedAgain) {
  OpenEditor();
  MakeLevel();
  ASSERT_TRUE(game().Click("Keep"));
  ASSERT_TRUE(game().Click("Keep"));  // the same level, kept twice: still one
  Editor().session().keptAs.clear();
  ASSERT_TRUE(game().Click("Keep"));  // and a second one
  ASSERT_TRUE(fs::exists(Classic() / "level-2.png"));
  const char* damages[] = {"{\"levels\": [", "{\"levels\": [{\"map\": \"../../prefs.json\"}]}",
                           "{\"levels\": [{\"map\": \"level-1.png\", \"timeLimit\": -3}]}", "[]"};
  for (const char* damage : damages) {
    std::ofstream(Classic() / "pack.json") << damage;
    RestartEditor();
    ASSERT_TRUE(game().Click("Mine"));
    EXPECT_EQ(Tiles(), 2) << damage;
    // The damaged file is kept beside, the pack written afresh from the maps.
    EXPECT_TRUE(fs::exists(Classic() / "pack.json.corrupt")) << damage;
    std::ifstream aside(Classic() / "pack.json.corrupt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), damage);
    LevelPack pack;
    std::string error;
    EXPECT_TRUE(LoadLevelPack(Classic().string(), pack, error)) << error;
    EXPECT_EQ(pack.levels.size(), 2u);
    fs::remove(Classic() / "pack.json.corrupt");
  }
}

TEST_F(MyLevelsTest, TheGridPlaysKeepsTheBestTimeCopiesAndDeletesWhenAskedTwice) {
  OpenEditor();
  MakeLevel();
  ASSERT_TRUE(game().Click("Keep"));
  ASSERT_TRUE(game().Click("Mine"));
  ASSERT_EQ(Tiles(), 1);
  EXPECT_FALSE(game().Click("Tile1"));

  ASSERT_TRUE(game().Click("Tile0"));
  ASSERT_TRUE(game().Click("PlayMine"));
  game().Frames(2);
  ASSERT_EQ(game().engine().scenes().ActiveIndex(), kSharedLevelScene);
  Roll(1);
  ASSERT_TRUE(ShownWithin("LevelComplete", 20));
  Roll(0);
  ASSERT_TRUE(game().Click("LevelComplete/Home"));
  game().Frames(2);
  ASSERT_EQ(game().engine().scenes().ActiveIndex(), kEditorScene);
  ASSERT_TRUE(game().Click("Mine"));
  EXPECT_EQ(Text("Tile0/Best").rfind("Best ", 0), 0u) << Text("Tile0/Best");
  const MyLevel* kept = PlayerLevels(game().engine()).Find(Mode::ONE, "level-1.png");
  ASSERT_TRUE(kept);
  EXPECT_GT(kept->bestMillis, 0);

  ASSERT_TRUE(game().Click("Tile0"));
  ASSERT_TRUE(game().Click("Copy"));
  EXPECT_EQ(Tiles(), 2);
  EXPECT_TRUE(fs::exists(Classic() / "level-2.png"));
  ASSERT_TRUE(game().Click("Tile1"));
  ASSERT_TRUE(game().Click("Delete"));
  EXPECT_EQ(Tiles(), 2) << "the first tap only asks";
  EXPECT_EQ(Text("Delete/Caption"), "Sure?");
  ASSERT_TRUE(game().Click("Delete"));
  EXPECT_EQ(Tiles(), 1);
  EXPECT_FALSE(fs::exists(Classic() / "level-2.png"));
  EXPECT_TRUE(fs::exists(Classic() / "level-1.png"));
  // The back key closes the grid, not the editor.
  game().PressPause();
  game().Frames(1);
  EXPECT_FALSE(game().IsShown("MyLevels"));
  EXPECT_EQ(game().engine().scenes().ActiveIndex(), kEditorScene);
}

TEST_F(MyLevelsTest, ASharedLevelOpenedFromALinkOffersToBeKept) {
  Start(0);
  // A 9 x 16 keys board: the editor can take it up too.
  std::vector<std::string> rows(16, ".........");
  rows[13] = ".B.K...E.";
  SharedLevel shared{Mode::TWO, 25, AsciiMap(rows)};
  std::string link;
  std::string error;
  ASSERT_TRUE(MakeLevelLink("https://tiltwick.example/", shared, link, error)) << error;
  SharedLevel level;
  ASSERT_TRUE(LoadSharedLevel(game().engine(), link, level, error)) << error;
  ASSERT_TRUE(OpenSharedLevel(game().engine(), level));
  game().Frames(2);
  Roll(1);
  ASSERT_TRUE(ShownWithin("LevelComplete", 20));
  Roll(0);
  game().Frames(2);
  ASSERT_TRUE(game().Click("LevelComplete/KeepShared"));
  EXPECT_EQ(Text("LevelComplete/KeepShared/Caption"), "Kept in My levels");
  EXPECT_FALSE(game().Click("LevelComplete/KeepShared")) << "kept once";
  EXPECT_TRUE(fs::exists(root_ / "data" / "my-levels" / "keys" / "level-1.png"));

  RestartEditor();
  ASSERT_TRUE(game().Click("Mine"));
  EXPECT_EQ(Tiles(), 1);
  EXPECT_EQ(Text("Tile0/Line"), "Keys, 25 s");
  EXPECT_EQ(Text("Tile0/Best").rfind("Best ", 0), 0u) << "the win before it was kept";
  ASSERT_TRUE(game().Click("Tile0"));
  ASSERT_TRUE(game().Click("Edit"));
  EXPECT_EQ(Editor().board().mode(), Mode::TWO);
  EXPECT_EQ(Editor().board().Count(CellKind::KEY), 1);
}

}  // namespace
}  // namespace tw::e2e
