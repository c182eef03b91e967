// SPDX-License-Identifier: MIT
#include "platform/backend/Version.h"

namespace tw {
const char* TiltwickVersion() { return TILTWICK_VERSION; }
}  // namespace tw
