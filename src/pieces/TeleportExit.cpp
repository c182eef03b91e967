// SPDX-License-Identifier: MIT
#include "pieces/TeleportExit.h"

#include "pieces/GlowBurst.h"

namespace tw {

// Looks the glow up once in Start, so each Trigger can reuse it.
void TeleportExit::Start() { glow_ = FindGlow(gameObject()); }

void TeleportExit::Trigger() { PlayGlowBurst(glow_, gameObject()); }

}  // namespace tw
