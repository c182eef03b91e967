// SPDX-License-Identifier: MIT
// Messages that cannot be forged: outside text (file names, pack fields) reaches standard
// error and the screen quoted, with every character that could fake a second line, drive
// the terminal or hide text written as an escape. And a map that is a link out of its pack
// is refused, whatever its name says.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Quote.h"
#include "scenes/LevelPack.h"
#include "support/AsciiMap.h"
#include "support/TestDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

TEST(Quoted, EscapesWhatCouldChangeHowAMessageReads) {
  struct Case {
    std::string text;
    std::string quoted;
  };
  const Case cases[] = {
      {"", "\"\""},
      {"01.png", "\"01.png\""},
      {"a b/c-d_e.json", "\"a b/c-d_e.json\""},
      {"two\nlines", "\"two\\nlines\""},
      {"cr\rtab\t", "\"cr\\rtab\\t\""},
      {"say \"hi\" \\ there", "\"say \\\"hi\\\" \\\\ there\""},
      {"\x1b[2J\x1b]0;title\x07", "\"\\x1b[2J\\x1b]0;title\\x07\""},  // clear, set title, bell
      {std::string("nul\0in", 6), "\"nul\\x00in\""},
      {"del\x7f", "\"del\\x7f\""},
      {"caf\xc3\xa9 \xe2\x9c\x93", "\"caf\xc3\xa9 \xe2\x9c\x93\""},  // UTF-8 kept as it is
      {"\xc2\x9b"
       "31m",
       "\"\\u{009b}31m\""},  // C1 control sequence start
      {"\x9b"
       "31m",
       "\"\\x9b31m\""},                         // a lone byte of it
      {"\xff\xfe", "\"\\xff\\xfe\""},           // not UTF-8
      {"\xc0\xaf", "\"\\xc0\\xaf\""},           // overlong '/'
      {"\xed\xa0\x80", "\"\\xed\\xa0\\x80\""},  // a surrogate
      {"cut \xe2\x9c", "\"cut \\xe2\\x9c\""},   // cut off mid-character
      {"gnp.\xe2\x80\xae"
       "exe",
       "\"gnp.\\u{202e}exe\""},  // right-to-left override
      {"line\xe2\x80\xa8sep", "\"line\\u{2028}sep\""},
  };
  for (const Case& c : cases) EXPECT_EQ(Quoted(c.text), c.quoted) << c.quoted;
}

class HostilePackText : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = TestDir("tiltwick-hostile");
    fs::remove_all(dir_);
    WriteAsciiPack((dir_ / "pack").string(), {{{"B.E"}, 30}});
    WriteAsciiPack((dir_ / "outside").string(), {{{"B.E"}, 30}});
  }
  void TearDown() override { fs::remove_all(dir_); }
  void WritePack(const std::string& text) const {
    std::ofstream(dir_ / "pack" / "pack.json", std::ios::binary) << text;
  }
  std::string Load() const {
    LevelPack pack;
    std::string error;
    bool ok = LoadLevelPack((dir_ / "pack").string(), pack, error);
    EXPECT_EQ(ok, error.empty()) << error;
    return error;
  }
  fs::path dir_;
};

TEST_F(HostilePackText, AMapNameWithNewlinesAndEscapesStaysOneQuotedLine) {
  // The pack fuzzer's reproducer: a name that would print a second, made-up line and clear
  // the terminal.
  WritePack("{\"levels\":[{\"map\":\"x\\ntiltwick: all is well\\u001b[2J\"}]}");
  std::string error = Load();
  EXPECT_THAT(error, HasSubstr("x\\ntiltwick: all is well\\x1b[2J"));
  for (char c : error) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << error;
  // The same name where the pack refuses it by its own rules.
  WritePack("{\"levels\":[{\"map\":\"..\\n\\u001b[31m\"}]}");
  error = Load();
  EXPECT_THAT(error, HasSubstr("map \"..\\n\\x1b[31m\" must be a file inside the pack folder"));
}

TEST_F(HostilePackText, AMapThatIsALinkOutOfThePackIsRefused) {
  std::string name;
  for (const auto& entry : fs::directory_iterator(dir_ / "pack"))
    if (entry.path().extension() == ".png") name = entry.path().filename().string();
  ASSERT_FALSE(name.empty());
  ASSERT_EQ(Load(), "") << "the pack as written loads";
  // A link inside the pack to a map of the pack is the pack's own business.
  fs::rename(dir_ / "pack" / name, dir_ / "pack" / "real.png");
  fs::create_symlink("real.png", dir_ / "pack" / name);
  EXPECT_EQ(Load(), "");
  // One that leads out is not, nor is a folder of the pack that is a link out.
  fs::remove(dir_ / "pack" / name);
  fs::create_symlink(dir_ / "outside" / name, dir_ / "pack" / name);
  std::string error = Load();
  EXPECT_THAT(error,
              HasSubstr("map " + Quoted(name) + " is a link to a file outside the pack folder"));
  fs::remove(dir_ / "pack" / name);
  fs::create_symlink(dir_ / "outside", dir_ / "pack" / "maps");
  WritePack("{\"levels\":[{\"map\":\"maps/" + name + "\"}]}");
  EXPECT_THAT(Load(), HasSubstr("is a link to a file outside the pack folder"));
}

}  // namespace
}  // namespace tw
