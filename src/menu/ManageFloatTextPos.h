// SPDX-License-Identifier: MIT
// Shows a floating text at the screen position of its own scene object: the clone goes under
// this object, its anchored position set to where the main camera draws this object.
// Nothing in the game's code calls TextFloat; a control or event of a scene may.
#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"

namespace tw {

class ManageFloatTextPos : public Behaviour<ManageFloatTextPos> {
 public:
  ObjectHandle floatUpText;  // template: a FloatUp with a Text and a RectTransform

  void TextFloat();
};

}  // namespace tw
