// SPDX-License-Identifier: MIT
// Where the running program lives, so an installed game finds the data installed beside it
// wherever the whole installation was put (any --prefix, or a tree moved afterwards).
#pragma once

#include <string>

namespace tw {

// The directory holding the running executable, absolute, without a trailing separator;
// empty when the system cannot tell. May be called before anything else is started.
std::string ProgramDirectory();

}  // namespace tw
