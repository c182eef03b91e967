// SPDX-License-Identifier: MIT
// The pictures and sounds every mode shares (drawn and synthesised by code, once for the
// run), and making them ahead: the front screen makes them one a frame while it waits for
// the player's taps, so that neither the game's start nor the tap into a mode pays for them.
// A mode's load still asks for each (one load step apiece): whatever is made already costs
// nothing there.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/Component.h"

namespace tw {

// One maker per picture or sound; each is safe to call again, and from a worker thread.
const std::vector<void (*)()>& SharedAssetMakers();

class AssetWarmUp : public Behaviour<AssetWarmUp> {
 public:
  // Frames left alone first, so the screen's first frames are drawn without the extra work.
  static constexpr int kFramesFirst = 2;

  void Update() override;
  void ResetComputedState() override {
    frames_ = 0;
    next_ = 0;
  }
  // Every maker has run.
  bool Done() const { return next_ >= SharedAssetMakers().size(); }
  std::size_t Made() const { return next_; }

 private:
  int frames_ = 0;
  std::size_t next_ = 0;
};

}  // namespace tw
