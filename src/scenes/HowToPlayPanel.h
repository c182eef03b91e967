// SPDX-License-Identifier: MIT
// The How to play card: every piece drawn by the board's own picture code with one line on
// what it does, the controls of the device the game runs on, and the two modes.
#pragma once

#include "platform/Component.h"

namespace tw {

class Engine;
class SceneObject;

// Writes the controls lines for the device in use each time the card is shown: keys and a
// gamepad on a desktop, tilt on a phone or with a motion sensor.
class ControlsText : public Behaviour<ControlsText> {
 public:
  void OnEnable() override { Refresh(); }
  void Refresh();
};

// Fills `card` (a centred card about 980 x 1700 canvas units) from its top down.
void FillHowToPlay(Engine& engine, SceneObject& card);

}  // namespace tw
