// SPDX-License-Identifier: MIT
#include "scenes/SharedLevelExport.h"

#include <vector>

#include "platform/Catalogue.h"
#include "platform/Engine.h"
#include "platform/PngFile.h"
#include "platform/Sharing.h"

namespace tw {

namespace {

// Null when the platform offers no sharing. The message is already in `line` by then, so callers
// just return false.
SharingSystem* Sharing(Engine& engine, std::string& line) {
  SharingSystem* sharing = engine.systems().sharing;
  if (!sharing) line = Tr("Nothing can be saved or copied here");
  return sharing;
}

}  // namespace

// "level-3.png" loses its ending and "level-3" stays as it is. A name that is just ".png" is not
// cut, since the stem would be empty. The final ".png" is added after SafeFileName, outside what
// that call may alter.
std::string ExportFileName(Mode mode, const std::string& levelName) {
  std::string stem = levelName;
  const std::string png = ".png";
  if (stem.size() > png.size() && stem.compare(stem.size() - png.size(), png.size(), png) == 0) {
    stem.resize(stem.size() - png.size());
  }
  return SafeFileName("tiltwick-" + std::string(LevelLinkModeName(mode)) + "-" + stem) + ".png";
}

bool ExportLevel(Engine& engine, const SharedLevel& level, const std::string& levelName,
                 std::string& line) {
  SharingSystem* sharing = Sharing(engine, line);
  if (!sharing) return false;
  std::vector<std::uint8_t> png;
  std::string error;
  // Encoding comes first, so a map that cannot be encoded never reaches the platform's export.
  if (!EncodeSmallPng(level.map, png, error)) {
    line = error;
    return false;
  }
  return sharing->ExportFile(ExportFileName(level.mode, levelName), png, line);
}

bool CopyLevelLink(Engine& engine, const SharedLevel& level, std::string& line) {
  SharingSystem* sharing = Sharing(engine, line);
  if (!sharing) return false;
  std::string address = sharing->OwnAddress();
  // An empty address means the game has no page of its own.
  if (address.empty()) address = kPublicGameAddress;
  std::string link;
  // On failure the reason is already in `line` and the clipboard is not touched.
  if (!MakeLevelLink(address, level, link, line)) return false;
  return sharing->CopyText(link, line);
}

}  // namespace tw
