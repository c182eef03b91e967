// SPDX-License-Identifier: MIT
// Why the game could not start, said where the player will see it: always on standard
// error, and in a message box too when that goes nowhere a player looks (a copy started
// from a desktop menu has no terminal), so a second copy never seems to do nothing.
#pragma once

#include <string>

namespace tw {

// Whether a start-up failure also shows a message box: a run with a window whose standard
// error (`stderrFd`) is not a terminal, on a real display (not SDL's dummy or offscreen
// drivers, which tests and scripts use and where a box would wait for nobody).
bool StartFailureNeedsBox(bool windowed, int stderrFd, const char* videoDriver);

// "tiltwick: MESSAGE" on standard error, and the box when StartFailureNeedsBox says so.
void TellStartFailure(const std::string& message, bool windowed);

}  // namespace tw
