// SPDX-License-Identifier: MIT
// The game's SharingSystem. On the desktop a file is written atomically (DataFile's rules)
// into the export folder, and text goes to SDL's clipboard in a window (a headless game
// keeps it, for its tests). In the browser the page does both (web/page.js): a download,
// or the phone's share sheet where the browser can share files, and the page's clipboard.
#pragma once

#include <string>
#include <vector>

#include "platform/Sharing.h"

namespace tw {

// Where a desktop game puts what it exports: the player's pictures folder (XDG_PICTURES_DIR
// of $XDG_CONFIG_HOME/user-dirs.dirs, else ~/Pictures) with a Tiltwick folder in it, when
// that pictures folder exists; else the data directory's exports/; empty when there is
// neither. `userDirs` is the text of user-dirs.dirs ("" when there is none);
// `isDirectory` answers for the folders named.
std::string ChooseExportFolder(const std::string& home, const std::string& userDirs,
                               const std::string& dataDir, bool (*isDirectory)(const std::string&));
// The same with this system's environment and folders.
std::string ExportFolder(const std::string& dataDir);

class FileSharing : public SharingSystem {
 public:
  // `folder`: where ExportFile writes (made when needed); empty: nowhere, exporting says so.
  // `systemClipboard`: SDL's (a window's) rather than the one this object keeps.
  FileSharing(std::string folder, bool systemClipboard)
      : folder_(std::move(folder)), systemClipboard_(systemClipboard) {}

  bool ExportFile(const std::string& name, const std::vector<std::uint8_t>& bytes,
                  std::string& line) override;
  bool CopyText(const std::string& text, std::string& line) override;
  std::string OwnAddress() const override;

  const std::string& folder() const { return folder_; }
  // The last text copied, when the clipboard is this object's own.
  const std::string& copied() const { return copied_; }

 private:
  std::string folder_;
  [[maybe_unused]] bool systemClipboard_ = false;  // the browser has only the page's
  std::string copied_;
};

}  // namespace tw
