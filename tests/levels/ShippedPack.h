// SPDX-License-Identifier: MIT
// A shipped pack read as the game reads it, for the suites that hold every shipped level to
// a rule.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/Mode.h"
#include "scenes/LevelPack.h"

namespace tw {

// The pack of `mode`; an unreadable or empty pack fails the test (and its loops then hold
// nothing to).
inline LevelPack ShippedPack(Mode mode) {
  LevelPack pack;
  std::string error;
  const std::string dir =
      std::string(TILTWICK_LEVELS_DIR) + (mode == Mode::TWO ? "/keys" : "/classic");
  EXPECT_TRUE(LoadLevelPack(dir, pack, error)) << error;
  EXPECT_FALSE(pack.maps.empty()) << dir;
  return pack;
}

}  // namespace tw
