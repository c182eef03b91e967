// SPDX-License-Identifier: MIT
// What a level controller tells the menu of its scene. The menu drives the level controller
// (it hands it a chosen level and reads how the run went); the controller only reports
// back through this, so the play layer knows nothing of the menu's panels.
#pragma once

#include <memory>

#include "platform/Component.h"

namespace tw {

struct RunRecording;

class LevelMenu : public Component {
 public:
  // A level ended: completed when every ball reached an exit, or left (by the time running
  // out or the player going back to the list).
  virtual void EndOfLevel(int level, bool complete) = 0;
  // The last ball reached an exit: the win is kept now, at the moment it happens, before the
  // level's end plays out, so a tab closed or a game killed during that second loses nothing.
  virtual void LevelWon(int level) = 0;
  // The player restarted or left for the front screen during that second: by the rules of
  // play the level then does not count, and the win kept is taken back. (Leaving for the
  // list says so through EndOfLevel, complete false.) Nothing when no win of `level` is held:
  // none was won, or its card has shown and it stands.
  virtual void WinTakenBack(int level) = 0;
  // The clock ran out, before the level's end is reported.
  virtual void TimeRanOut() {}
  // The player left the level for the level list: the list shows, the out-of-time panel
  // goes.
  virtual void ShowLevelList() = 0;
  // The best run of `level` for a ghost to race, or nullptr for none (none kept, or the
  // player turned the ghost off).
  virtual std::shared_ptr<const RunRecording> GhostRun(int /*level*/) { return nullptr; }
  // A watched run ended, or the player left it: the menu shows its level list again.
  virtual void WatchEnded(int /*level*/) {}
};

}  // namespace tw
