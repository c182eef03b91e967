// SPDX-License-Identifier: MIT
// What a level controller tells the menu of its scene. The menu drives the level controller
// (it hands it a chosen level and reads how the run went); the controller only reports
// back through this, so the play layer knows nothing of the menu's panels.
#pragma once

#include "platform/Component.h"

namespace tw {

class LevelMenu : public Component {
 public:
  // A level ended: completed when every ball reached an exit, or left (by the time running
  // out or the player going back to the list).
  virtual void EndOfLevel(int level, bool complete) = 0;
  // The clock ran out, before the level's end is reported.
  virtual void TimeRanOut() {}
  // The player left the level for the level list: the list shows, the out-of-time panel
  // goes.
  virtual void ShowLevelList() = 0;
};

}  // namespace tw
