// SPDX-License-Identifier: MIT
// The caption of a level button. The menu names each grid button with its 0-based level
// index and writes no caption, so the button's template carries this: it shows its own
// object's name + 1 in the first Text under it ("0" reads "1"). Any other name shows nothing.
#pragma once

#include <string>

#include "platform/Component.h"

namespace tw {

class LevelNumber : public Behaviour<LevelNumber> {
 public:
  void OnEnable() override { Refresh(); }
  void Start() override { Refresh(); }
  // The menu names a button after cloning it, so the name is watched rather than read once.
  void Update() override { Refresh(); }
  void ResetComputedState() override {
    shownFor_.clear();
    written_ = false;
  }

  // The caption for an object name: "7" -> "8", anything but a level index -> "".
  static std::string CaptionFor(const std::string& objectName);

 private:
  void Refresh();
  std::string shownFor_;  // the name the caption was last written for
  bool written_ = false;
};

}  // namespace tw
