// SPDX-License-Identifier: MIT
// The How to play card: every piece drawn by the board's own picture code with one line on
// what it does, the controls of the device the game runs on, and the two modes.
#pragma once

#include <memory>

#include "platform/Component.h"

namespace tw {

class Engine;
class SceneObject;
struct Sprite;

// Writes the controls lines for the device in use each time the card is shown: keys and a
// gamepad on a desktop, tilt on a phone or with a motion sensor; and the intro, which speaks
// of the clock only when one runs.
class ControlsText : public Behaviour<ControlsText> {
 public:
  void OnEnable() override { Refresh(); }
  void Refresh();
};

// A piece's picture on the card, drawn the first time the card shows rather than with the
// front screen: drawing every piece took most of the game's start-up, for a card most
// starts never open (a mode's load draws them too, and they are drawn once for the run).
class PiecePicture : public Behaviour<PiecePicture> {
 public:
  std::shared_ptr<const Sprite> (*draw)() = nullptr;
  void OnEnable() override;
};

// Fills `card` (a centred card about 980 x 1700 canvas units) from its top down.
void FillHowToPlay(Engine& engine, SceneObject& card);

}  // namespace tw
