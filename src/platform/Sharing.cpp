// SPDX-License-Identifier: MIT
#include "platform/Sharing.h"

namespace tw {

namespace {

bool WordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

std::string SafeFileName(std::string_view wanted) {
  // Between two runs of letters: '-' for any gap, '.' for dots alone ("a..b" is "a.b"), so
  // no ".." and no name that starts with a dot can come out.
  std::string name;
  char between = 0;
  for (char c : wanted) {
    if (WordChar(c)) {
      if (between && !name.empty()) name += between;
      between = 0;
      name += c;
    } else if (c == '.') {
      if (!between) between = '.';
    } else {
      between = '-';
    }
  }
  if (name.size() > kMaxSafeNameChars) name.resize(kMaxSafeNameChars);
  while (!name.empty() && (name.back() == '-' || name.back() == '.')) name.pop_back();
  return name.empty() ? "level" : name;
}

std::string PathToShow(const std::string& path, const std::string& home, std::size_t chars) {
  std::string shown = path;
  if (!home.empty() && home != "/" && shown.size() > home.size() &&
      shown.compare(0, home.size(), home) == 0 && shown[home.size()] == '/') {
    shown = "~" + shown.substr(home.size());
  }
  if (shown.size() <= chars) return shown;
  const std::size_t slash = shown.find_last_of('/');
  const std::string file = slash == std::string::npos ? shown : shown.substr(slash);
  const std::string dots = "/...";
  if (file.size() + dots.size() >= chars) return "..." + file.substr(file.size() - (chars - 3));
  // The folders kept whole, as many from the start as fit.
  std::size_t head = chars - file.size() - dots.size();
  const std::size_t cut = shown.rfind('/', head);
  if (cut != std::string::npos && cut > 0) head = cut;
  return shown.substr(0, head) + dots + file;
}

}  // namespace tw
