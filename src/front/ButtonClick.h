// SPDX-License-Identifier: MIT
// Plays a click when a button is pressed: the button's binding calls ButtonClickSound. The
// same in every scene.
#pragma once

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace tw {

class ButtonClick : public Behaviour<ButtonClick> {
 public:
  ComponentHandle<AudioSource> click;

  void ButtonClickSound() {
    if (AudioSource* source = click.Get()) source->Play();
  }
};

}  // namespace tw
