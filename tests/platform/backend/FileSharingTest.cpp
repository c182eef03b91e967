// SPDX-License-Identifier: MIT
// Where the desktop puts what the player exports, and that it lands there whole.
#include "platform/backend/FileSharing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "support/TestDir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// The folder choice is tested without a disk: Folders() holds the paths that count as existing,
// and Listed is handed to ChooseExportFolder as its existence check. Matching is by exact string.
// The export test, by contrast, writes real files under a scratch directory and reads them back.
std::set<std::string>& Folders() {
  static std::set<std::string> folders;
  return folders;
}
bool Listed(const std::string& path) { return Folders().count(path) != 0; }

TEST(FileSharingTest, ExportsGoWhereThePlayerKeepsPicturesElseIntoTheData) {
  struct Case {
    const char* what;
    const char* home;
    const char* userDirs;
    std::set<std::string> folders;  // those that exist
    const char* dataDir;
    const char* chosen;
  };
  // Some rows list folders that must not be picked. When the named folder is missing,
  // /home/a/Pictures exists and is still passed over for the data directory. When pictures are set
  // to the home, /home/a is listed too, so it is not turned down merely for being absent. With no
  // home, "/Pictures" is listed to catch an empty home being joined with "/Pictures".
  const Case cases[] = {
      {"the XDG pictures folder",
       "/home/a",
       "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       {"/home/a/Bilder"},
       "/d",
       "/home/a/Bilder/Tiltwick"},
      {"an absolute XDG folder",
       "/home/a",
       "# c\n  XDG_PICTURES_DIR=\"/media/p\"\n",
       {"/media/p"},
       "/d",
       "/media/p/Tiltwick"},
      {"~/Pictures without user-dirs",
       "/home/a",
       "",
       {"/home/a/Pictures"},
       "/d",
       "/home/a/Pictures/Tiltwick"},
      {"a named folder that is missing",
       "/home/a",
       "XDG_PICTURES_DIR=\"$HOME/Gone\"\n",
       {"/home/a/Pictures"},
       "/d",
       "/d/exports"},
      {"pictures set to the home itself",
       "/home/a",
       "XDG_PICTURES_DIR=\"$HOME/\"\n",
       {"/home/a", "/home/a/Pictures"},
       "/d",
       "/home/a/Pictures/Tiltwick"},
      {"no pictures folder", "/home/a", "", {}, "/d", "/d/exports"},
      {"no home", "", "", {"/Pictures"}, "/d", "/d/exports"},
      {"nothing at all", "", "", {}, "", ""},
  };
  for (const Case& c : cases) {
    // Listed reads this set during the call below, so it is replaced first; assigning the whole
    // set also drops the previous row's folders.
    Folders() = c.folders;
    EXPECT_EQ(ChooseExportFolder(c.home, c.userDirs, c.dataDir, &Listed), c.chosen) << c.what;
  }
}

TEST(FileSharingTest, AnExportedFileIsWrittenWholeUnderItsOwnNameOnly) {
  const ScratchDir scratch("tiltwick-file-sharing");
  const fs::path& root = scratch.path();
  // The zero byte would cut the data short if it were handled as a C string, and 0x89 and 255 lie
  // outside ASCII.
  const std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', 0, 1, 2, 255};
  FileSharing sharing((root / "out").string(), false);
  std::string line;
  // The folder is made, and a name that names folders stays in it.
  ASSERT_TRUE(sharing.ExportFile("../escape.png", bytes, line)) << line;
  // Joined as given, "out/../escape.png" would land here, one level above the export folder.
  EXPECT_FALSE(fs::exists(root / "escape.png"));
  std::ifstream in(root / "out" / "escape.png", std::ios::binary);
  const std::vector<std::uint8_t> read((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(read, bytes);
  EXPECT_NE(line.find("escape.png"), std::string::npos) << line;
  // Exactly one entry means no temporary or partial file stays beside the finished one.
  EXPECT_EQ(std::distance(fs::directory_iterator(root / "out"), fs::directory_iterator()), 1);

  // A folder that cannot be made (a file in its way): one line, no crash.
  std::ofstream(root / "blocked") << "x";
  FileSharing blocked((root / "blocked" / "out").string(), false);
  EXPECT_FALSE(blocked.ExportFile("a.png", bytes, line));
  EXPECT_FALSE(line.empty());
  EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  // An empty folder is what ChooseExportFolder returns when there is neither a home nor a data
  // directory, so exporting to it has to fail with a message that still names the file.
  FileSharing nowhere("", false);
  EXPECT_FALSE(nowhere.ExportFile("a.png", bytes, line));
  EXPECT_NE(line.find("a.png"), std::string::npos) << line;

  // Without a window the clipboard is the object's own.
  EXPECT_TRUE(sharing.CopyText("https://x/#level=v1", line));
  EXPECT_EQ(sharing.copied(), "https://x/#level=v1");
  EXPECT_TRUE(sharing.OwnAddress().empty());
}

}  // namespace
}  // namespace tw
