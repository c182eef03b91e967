// SPDX-License-Identifier: MIT
#include "platform/backend/FileSharing.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Catalogue.h"
#include "platform/DataFile.h"
#include "platform/Quote.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace tw {

namespace fs = std::filesystem;

namespace {

// The error_code overload keeps a failed lookup from throwing: a path that is missing or can't be
// read simply counts as no directory. The plain signature lets ExportFolder pass it as the
// isDirectory callback.
bool IsDirectoryHere(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// XDG_PICTURES_DIR="$HOME/Pictures" as user-dirs.dirs writes it; "" when not there.
std::string PicturesOf(const std::string& userDirs, const std::string& home) {
  std::istringstream lines(userDirs);
  std::string line;
  const std::string key = "XDG_PICTURES_DIR=";
  while (std::getline(lines, line)) {
    // The key must be the first thing after leading blanks, so a line commented out with # is
    // passed over.
    const std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line.compare(at, key.size(), key) != 0) continue;
    std::string value = line.substr(at + key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    // With home /home/me, "$HOME/Pictures" becomes /home/me/Pictures. A bare "$HOME/" becomes
    // /home/me/, loses its slash below and then equals home, so it counts as none. A relative path
    // is turned down there too.
    if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
    while (value.size() > 1 && value.back() == '/') value.pop_back();
    // A pictures folder set to the home folder itself means there is none.
    if (value.empty() || value.front() != '/' || fs::path(value) == fs::path(home)) return {};
    // The first line with the key decides, whether its value is taken or turned down; later ones
    // aren't read.
    return value;
  }
  return {};
}

}  // namespace

std::string ChooseExportFolder(const std::string& home, const std::string& userDirs,
                               const std::string& dataDir,
                               bool (*isDirectory)(const std::string&)) {
  // Without a home the pictures folder isn't tried at all, even if userDirs names an absolute one.
  if (!home.empty()) {
    std::string pictures = PicturesOf(userDirs, home);
    if (pictures.empty()) pictures = (fs::path(home) / "Pictures").string();
    // Only the pictures folder has to exist already; the Tiltwick folder inside it is named here,
    // not made.
    if (isDirectory(pictures)) return (fs::path(pictures) / "Tiltwick").string();
  }
  // dataDir is empty when ResolveDataDir found that nothing can be saved. The empty result then
  // makes the desktop ExportFile refuse.
  if (!dataDir.empty()) return (fs::path(dataDir) / "exports").string();
  return {};
}

std::string ExportFolder(const std::string& dataDir) {
  // getenv gives null for an unset variable, which a std::string can't be built from.
  const char* homeVar = std::getenv("HOME");
  const std::string home = homeVar ? homeVar : "";
  const char* configVar = std::getenv("XDG_CONFIG_HOME");
  std::string config = configVar && *configVar ? configVar : "";
  if (config.empty() && !home.empty()) config = home + "/.config";
  std::string userDirs;
  if (!config.empty()) {
    // A file that can't be opened yields no characters, so userDirs stays empty and ~/Pictures is
    // tried.
    std::ifstream file(config + "/user-dirs.dirs");
    std::ostringstream text;
    text << file.rdbuf();
    userDirs = text.str();
  }
  return ChooseExportFolder(home, userDirs, dataDir, &IsDirectoryHere);
}

#ifdef __EMSCRIPTEN__

// clang-format off
// 1: handed to the phone's share sheet, 2: downloaded, 0: the page could not.
EM_JS(int, tw_export_file, (const char* name, const std::uint8_t* data, int size), {
  var p = Module.tiltwickPage;
  if (!p || !p.exportFile) return 0;
  return p.exportFile(UTF8ToString(name), HEAPU8.slice(data, data + size));
});
EM_JS(int, tw_copy_text, (const char* text), {
  var p = Module.tiltwickPage;
  return p && p.copyText ? p.copyText(UTF8ToString(text)) : 0;
});
// Counts UTF-8 bytes, without the terminating zero that tw_page_address also writes.
EM_JS(int, tw_page_address_length, (), {
  return lengthBytesUTF8(location.href.split('#')[0]);
});
EM_JS(void, tw_page_address, (char* out, int size), {
  stringToUTF8(location.href.split('#')[0], out, size);
});
// clang-format on

bool FileSharing::ExportFile(const std::string& name, const std::vector<std::uint8_t>& bytes,
                             std::string& line) {
  // The page gets its own copy of the bytes (slice), so the vector only has to outlive this call.
  const int how = tw_export_file(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
  if (how == 1) {
    line = Tr("Sharing {1}", name);
  } else if (how == 2) {
    line = Tr("Downloaded {1}", name);
  } else {
    line = Tr("This browser cannot save {1}", name);
  }
  return how != 0;
}

bool FileSharing::CopyText(const std::string& text, std::string& line) {
  if (!tw_copy_text(text.c_str())) {
    line = Tr("This browser cannot copy the link");
    return false;
  }
  line = Tr("Link copied");
  return true;
}

std::string FileSharing::OwnAddress() const {
  // One byte more than the address, for the zero stringToUTF8 ends with: 20 bytes of address take
  // a buffer of 21, cut back to 20 below.
  std::string address(static_cast<std::size_t>(tw_page_address_length()) + 1, '\0');
  tw_page_address(address.data(), static_cast<int>(address.size()));
  address.resize(address.size() - 1);
  return address;
}

#else

// The longest path the one line under the editor's buttons shows whole.
constexpr std::size_t kShownPathChars = 50;

bool FileSharing::ExportFile(const std::string& name, const std::vector<std::uint8_t>& bytes,
                             std::string& line) {
  if (folder_.empty()) {
    line = Tr("There is no folder to save {1} in", name);
    return false;
  }
  // Only a name: whatever folders it might name stay out of the path.
  const std::string path = (fs::path(folder_) / fs::path(name).filename()).string();
  const char* homeVar = std::getenv("HOME");
  // Only for messages; the file is written to the full path.
  const std::string shown = PathToShow(path, homeVar ? homeVar : "", kShownPathChars);
  std::string error;
  // Built from the iterator range, so zero bytes in the data don't cut it short.
  if (!WriteDataFileAtomically(path, std::string(bytes.begin(), bytes.end()), &error)) {
    // The reason whole, the path as short as the one of a success.
    const std::string quoted = Quoted(path);
    // An error that doesn't quote the path is shown unchanged.
    const std::size_t at = error.find(quoted);
    if (at != std::string::npos) error.replace(at, quoted.size(), Quoted(shown));
    line = error;
    return false;
  }
  line = Tr("Saved as {1}", shown);
  return true;
}

bool FileSharing::CopyText(const std::string& text, std::string& line) {
  // Without the system clipboard the test stops before SDL is called, so a headless game can't
  // fail here.
  if (systemClipboard_ && SDL_SetClipboardText(text.c_str()) != 0) {
    line = Tr("The link could not be copied ({1})", std::string(SDL_GetError()));
    return false;
  }
  if (!systemClipboard_) copied_ = text;
  line = Tr("Link copied");
  return true;
}

std::string FileSharing::OwnAddress() const { return {}; }

#endif

}  // namespace tw
