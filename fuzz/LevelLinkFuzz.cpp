// SPDX-License-Identifier: MIT
// Level links as anyone may hand them over: the link's reader (fragment, version, mode,
// limit, base64url), the PNG reader and the map limits behind it, and for what gets through,
// the validator on both modes' boards, as the game does before it shows a shared level. A
// crash, a sanitizer report, a leak or a hang is a finding; a refusal with a message is
// the right answer to junk.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "maps/LevelLink.h"
#include "scenes/SharedLevel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view link(reinterpret_cast<const char*>(data), size);
  tw::SharedLevel level;
  std::string error;
  if (!tw::ReadLevelLink(link, level, error)) return 0;
  // Small maps keep each run quick; the side limit itself is the reader's own business.
  if (level.map.width() > 64 || level.map.height() > 64) return 0;
  (void)tw::CheckSharedLevelAlone(level, error);
  // What was read is a level again, and reads back the same.
  std::string fragment;
  if (tw::LevelLinkFragment(level, fragment, error)) {
    tw::SharedLevel again;
    if (!tw::ReadLevelLink(fragment, again, error) || again.mode != level.mode ||
        again.timeLimit != level.timeLimit || again.map.width() != level.map.width()) {
      __builtin_trap();
    }
  }
  return 0;
}
