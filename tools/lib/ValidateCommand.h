// SPDX-License-Identifier: MIT
// `tiltwick-level validate MAP.png [--mode one|two]`: decodes the map with the game's own
// decoder and templates, prints one line per finding (Validate.h) and a summary line.
// Exit code 0 when there is no error (warnings allowed), 1 when there are errors, 2 when
// the map cannot be read or the command line is wrong.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tw {

constexpr int kValidateErrors = 1;
constexpr int kValidateUnreadable = 2;

// Creates its own Engine, so none may exist when it is called.
int RunValidate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
extern const char* const kValidateUsage;

}  // namespace tw
