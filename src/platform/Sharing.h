// SPDX-License-Identifier: MIT
// Handing something of the game out to the player's own world: a file (a level's map, to
// keep or send) and a line of text on the clipboard (a level's link). The desktop writes
// the file into a folder the player can find and uses the system's clipboard; the browser
// downloads the file, or offers the phone's share sheet when the browser can share files,
// and uses the page's clipboard. Game code sees only this interface (Systems::sharing).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class SharingSystem {
 public:
  virtual ~SharingSystem() = default;
  // Hands `bytes` out as a file called `name` (made safe by SafeFileName first). `line` is
  // one line for the screen: where the file went, or why it did not. False when it did not.
  virtual bool ExportFile(const std::string& name, const std::vector<std::uint8_t>& bytes,
                          std::string& line) = 0;
  // Puts `text` on the clipboard; `line` as for ExportFile.
  virtual bool CopyText(const std::string& text, std::string& line) = 0;
  // The address a link to this game starts with: the page's own in a browser, empty where
  // the game has none (the caller then uses the game's public address).
  virtual std::string OwnAddress() const { return {}; }
};

// `wanted` made fit to be a file's name on any system: letters, digits, '-', '_' and '.'
// kept, every other run of characters (path separators, spaces, anything outside ASCII)
// one '-', no leading '.' or '-', at most kMaxSafeNameChars; "level" when nothing is left.
// The extension (".png") is the caller's, added after.
inline constexpr std::size_t kMaxSafeNameChars = 60;
std::string SafeFileName(std::string_view wanted);

// A path to show in one line of about `chars` characters: the home folder as "~", and
// when still too long, the folders in the middle elided ("/media/.../x.png"), the file's
// name kept.
std::string PathToShow(const std::string& path, const std::string& home, std::size_t chars);

}  // namespace tw
