// Plays a click when a button is pressed: the button's binding calls ButtonClickSound. One
// implementation for both mode families (ButtonClick, ButtonClickTwo), so each mode's
// buttons carry their own component type.
#pragma once

#include "base/Mode.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace tw {

template <Mode M>
class ButtonClickOf : public Behaviour<ButtonClickOf<M>> {
 public:
  ComponentHandle<AudioSource> click;

  void ButtonClickSound() {
    if (AudioSource* source = click.Get()) source->Play();
  }
};

using ButtonClick = ButtonClickOf<Mode::ONE>;
using ButtonClickTwo = ButtonClickOf<Mode::TWO>;

}  // namespace tw
