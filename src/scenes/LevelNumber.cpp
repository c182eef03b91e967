// SPDX-License-Identifier: MIT
#include "scenes/LevelNumber.h"

#include <charconv>
#include <system_error>

#include "platform/SceneObject.h"
#include "platform/UI.h"

namespace tw {

// Turns a button's name into its caption, rewriting it only when the name changes. The whole name
// must be a non-negative int: "7x" and "-1" give nothing, and 2147483647 is refused because adding
// 1 would overflow.
std::string LevelNumber::CaptionFor(const std::string& objectName) {
  int index = 0;
  const char* first = objectName.data();
  const char* last = first + objectName.size();
  auto [end, error] = std::from_chars(first, last, index);
  if (objectName.empty() || error != std::errc() || end != last || index < 0 ||
      index == 2147483647) {
    return {};
  }
  return std::to_string(index + 1);
}

void LevelNumber::Refresh() {
  const std::string& name = gameObject().name;
  if (written_ && name == shownFor_) return;
  written_ = true;
  shownFor_ = name;
  if (Text* label = gameObject().GetComponentInChildren<Text>()) label->text = CaptionFor(name);
}

}  // namespace tw
