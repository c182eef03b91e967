// SPDX-License-Identifier: MIT
// Vibration as the game asks for it: a short rumble of a strength 0..1. It reaches the
// device's haptics (a gamepad's rumble, a phone's vibration) only while the player has
// vibration on; without a device it does nothing.
#pragma once

namespace tw {

void Rumble(float strength, float seconds);

}  // namespace tw
