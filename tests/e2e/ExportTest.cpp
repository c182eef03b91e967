// SPDX-License-Identifier: MIT
// A level handed out from the editor and from My levels, as a player does it: Export writes
// the map's smallest PNG, named after the level, into the data directory's exports/ (a
// headless game's folder), and Copy link puts the link that carries those same bytes on the
// clipboard. A board with errors is not handed out.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "EditorKit.h"
#include "editor/EditorController.h"
#include "maps/LevelLink.h"
#include "platform/PngFile.h"
#include "platform/backend/FileSharing.h"
#include "scenes/EditorScene.h"
#include "scenes/MyLevels.h"

namespace tw::e2e {
namespace {

std::vector<std::uint8_t> Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class ExportTest : public MyLevelsE2ETest {
 protected:
  fs::path Exports() const { return root_ / "data" / "exports"; }
  void Place(const char* tool, int x, int y) {
    ASSERT_TRUE(game().Click(tool));
    Tap(x, y);
  }
  std::string Text(const char* path) { return game().Get(path).GetComponent<tw::Text>()->text; }
  std::string Copied() {
    return static_cast<FileSharing*>(game().engine().systems().sharing)->copied();
  }
  // The file's bytes are the map's smallest PNG, and the clipboard's link carries them.
  void ExpectHandedOut(const fs::path& file, const Image& map, Mode mode, int limit) {
    ASSERT_TRUE(fs::exists(file)) << file;
    const std::vector<std::uint8_t> bytes = Bytes(file);
    std::vector<std::uint8_t> smallest;
    std::string error;
    ASSERT_TRUE(EncodeSmallPng(map, smallest, error)) << error;
    EXPECT_EQ(bytes, smallest);
    SharedLevel level;
    ASSERT_TRUE(ReadLevelLink(Copied(), level, error)) << error << ": " << Copied();
    EXPECT_EQ(Copied().rfind("https://tiltwick.example/#level=v1.", 0), 0u) << Copied();
    EXPECT_EQ(level.mode == Mode::TWO, mode == Mode::TWO);
    EXPECT_EQ(level.timeLimit, limit);
    std::vector<std::uint8_t> carried;
    const std::string link = Copied();
    ASSERT_TRUE(DecodeBase64Url(link.substr(link.rfind('.') + 1), carried));
    EXPECT_EQ(carried, bytes);
  }
};

TEST_F(ExportTest, TheEditorHandsOutAPlayableBoardAsItsPngAndItsLink) {
  EditorController& editor = OpenEditor();
  // An empty board has no ball: neither button hands it out, and the line says why.
  for (const char* button : {"Export", "Link"}) {
    ASSERT_TRUE(game().Click(button));
    EXPECT_EQ(Text("Status"), "Fix the marked problems before sharing") << button;
  }
  EXPECT_FALSE(fs::exists(Exports()));
  EXPECT_EQ(Copied(), "");

  Place("Ball", 1, 1);
  Place("Exit", 7, 1);
  Place("Wall", 4, 4);
  ASSERT_TRUE(game().Click("Longer"));
  ASSERT_TRUE(game().Click("Export"));
  EXPECT_EQ(Text("Status").rfind("Saved as ", 0), 0u) << Text("Status");
  EXPECT_NE(Text("Status").find("tiltwick-classic-new.png"), std::string::npos);
  ASSERT_TRUE(game().Click("Link"));
  EXPECT_EQ(Text("Status"), "Link copied");
  ExpectHandedOut(Exports() / "tiltwick-classic-new.png", editor.board().ToImage(), Mode::ONE,
                  editor.session().timeLimit);

  // Once kept, the file is named as the level is in My levels.
  ASSERT_TRUE(game().Click("Keep"));
  ASSERT_TRUE(game().Click("Export"));
  EXPECT_TRUE(fs::exists(Exports() / "tiltwick-classic-level-1.png"));
  // The export's folder in the way: one line, the game goes on.
  fs::remove_all(Exports());
  std::ofstream(Exports()) << "not a folder";
  ASSERT_TRUE(game().Click("Export"));
  const std::string said = Text("Status");
  EXPECT_NE(said.find("Not a directory"), std::string::npos) << said;
  EXPECT_NE(said.find("tiltwick-classic-level-1.png"), std::string::npos) << said;
  EXPECT_LE(said.size(), 2 * EditorController::kStatusChars) << said;  // two lines at most
  game().Frames(2);
  EXPECT_TRUE(game().IsShown("Editor"));
}

TEST_F(ExportTest, MyLevelsHandsOutTheSelectedLevel) {
  EditorController& editor = OpenEditor();
  Place("Ball", 1, 1);
  ASSERT_TRUE(game().Click("Keep"));  // a level in the making: no exit yet
  editor.session().keptAs.clear();
  Place("Exit", 7, 1);
  Place("Wall", 4, 4);
  ASSERT_TRUE(game().Click("Longer"));
  ASSERT_TRUE(game().Click("Longer"));
  ASSERT_TRUE(game().Click("Keep"));  // a second level, with a wall and a limit
  const Image second = editor.board().ToImage();

  ASSERT_TRUE(game().Click("Mine"));
  // Nothing selected: nothing is handed out.
  ASSERT_TRUE(game().Click("ExportMine"));
  EXPECT_FALSE(fs::exists(Exports()));
  ASSERT_TRUE(game().Click("Tile1"));
  ASSERT_TRUE(game().Click("ExportMine"));
  EXPECT_NE(Text("Note").find("tiltwick-classic-level-2.png"), std::string::npos) << Text("Note");
  ASSERT_TRUE(game().Click("LinkMine"));
  EXPECT_EQ(Text("Note"), "Link copied");
  ExpectHandedOut(Exports() / "tiltwick-classic-level-2.png", second, Mode::ONE,
                  2 * EditorController::kLimitStep);
  // The one without an exit stays in: it is not handed out.
  ASSERT_TRUE(game().Click("Tile0"));
  for (const char* button : {"ExportMine", "LinkMine"}) {
    ASSERT_TRUE(game().Click(button));
    EXPECT_EQ(Text("Note"), "This level has an error: edit it before sharing") << button;
  }
  EXPECT_FALSE(fs::exists(Exports() / "tiltwick-classic-level-1.png"));
}

}  // namespace
}  // namespace tw::e2e
