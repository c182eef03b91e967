// SPDX-License-Identifier: MIT
// A pack file that cannot be read says where: the line and column of the break, as an
// editor shows them, after the file's path; and the mode's screen shows the reason where
// its level grid would be.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Engine.h"
#include "platform/Quote.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "scenes/LevelPack.h"
#include "scenes/ModeScene.h"
#include "support/TestDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

struct Broken {
  const char* what;
  const char* text;
  const char* place;  // "line:column"
};

void PrintTo(const Broken& c, std::ostream* os) { *os << c.what; }

class BrokenPackFile : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenPackFile, NamesLineAndColumn) {
  const Broken& c = GetParam();
  const ScratchDir scratch("tiltwick-broken-pack");
  const fs::path& dir = scratch.path();
  {
    std::ofstream out(dir / "pack.json", std::ios::binary | std::ios::trunc);
    out << c.text;
  }
  LevelPack pack;
  std::string error;
  EXPECT_FALSE(LoadLevelPack(dir.string(), pack, error));
  const std::string expected = Quoted((dir / "pack.json").string()) + ":" + c.place + ": ";
  EXPECT_EQ(error.rfind(expected, 0), 0u) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BrokenPackFile,
    ::testing::Values(
        // A comma forgotten between two fields: the second field's name is where it breaks.
        Broken{"comma", "{\"levels\": [\n  {\"map\": \"01.png\" \"timeLimit\": 20}\n]}\n", "2:20"},
        Broken{"first", "levels: []\n", "1:1"},
        // A stray character at the start of the third line.
        Broken{"stray", "{\n \"levels\": [\n x\n ]}\n", "3:2"}),
    [](const ::testing::TestParamInfo<Broken>& p) { return std::string(p.param.what); });

// Every label's text under `obj`, in order, one per line.
void CollectTexts(const SceneObject& obj, std::string& out) {
  if (const auto* text = obj.GetComponent<Text>()) out += text->text + "\n";
  for (const auto& child : obj.Children()) CollectTexts(*child, out);
}

TEST(PackError, IsShownOnTheModeScreen) {
  LevelPack pack;
  pack.error = "/some/where/classic/pack.json:3:20: not a valid level pack";
  Engine engine;
  BuildModeScene(engine, Mode::ONE, pack);
  engine.RunFrames(2, 0.02f);
  std::string texts;
  for (const auto& root : engine.Roots()) CollectTexts(*root, texts);
  EXPECT_NE(texts.find("These levels cannot be read"), std::string::npos) << texts;
  // The reason, over as many lines as it takes, with nothing of it lost.
  std::string joined;
  for (char c : texts) joined += c == '\n' ? ' ' : c;
  for (const char* part : {"/some/where/classic/", "pack.json:3:20:", "not a valid level pack"}) {
    EXPECT_NE(joined.find(part), std::string::npos) << part << " in\n" << texts;
  }
  EXPECT_EQ(texts.find("Tap a level to play"), std::string::npos) << texts;
}

}  // namespace
}  // namespace tw
