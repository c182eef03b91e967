// SPDX-License-Identifier: MIT
// The version string the executables print for --version.
#pragma once

namespace tw {
const char* TiltwickVersion();
}
