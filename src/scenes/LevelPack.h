// SPDX-License-Identifier: MIT
// A mode's level set on disk: assets/levels/<pack>/pack.json listing the maps in order with
// their time limits, and the bonus seconds of a time boost:
//   {"timeBoostAmount": 5, "levels": [{"map": "01.png", "timeLimit": 30, "par": 9}, ...]}
// A timeLimit of 0 or absent means no limit; a par of 0 or absent means none (the stars
// then come from the clock alone, LevelRecords.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "maps/LevelMaps.h"
#include "platform/Image.h"

namespace tw {

struct LevelEntry {
  std::string map;  // file name, relative to the pack's folder
  int timeLimit = 0;
  int par = 0;  // seconds a quick run that knows the way takes; 0: none
};

struct LevelPack {
  std::string directory;
  // Why the pack could not be read (empty when it was): the mode's screen shows it.
  std::string error;
  int timeBoostAmount = 5;
  std::vector<LevelEntry> levels;
  // One per level, in order: read from its file when the level is played (LevelMaps.h).
  LevelMaps maps;
  std::vector<int> TimeLimits() const;
  std::vector<int> ParTimes() const;
};

// Reads pack.json and looks at every map it names. A bad pack file or map gives a one-line
// message in `error` and false; a pack that names a missing map, or a file that is not a
// PNG of at most kMaxMapSide a side, is refused whole, so the game never starts a mode with
// a hole in its level list. A map's pixels are decoded only when its level is played
// (LevelMaps.h), where a map whose pixels cannot be read or that holds more than
// kMaxPiecesPerMap pieces is refused with its message. Only regular files are read, and
// the limits of maps/MapLimits.h hold: pack.json of at most kMaxPackFileBytes, at most
// kMaxLevelsPerPack levels, time limits and the time boost whole seconds from 0 to
// kMaxSeconds.
bool LoadLevelPack(const std::string& directory, LevelPack& out, std::string& error);

// Where the packs live: TILTWICK_LEVELS_DIR, then the installed copy found from the
// executable's own directory (bin/../share/tiltwick/levels, so an installation can be put
// or moved anywhere), then, for programs run from the build tree only, the source tree.
std::string LevelsRoot();

// The choice behind LevelsRoot, without the environment or the file system.
struct LevelsLookup {
  std::string fromEnvironment;       // TILTWICK_LEVELS_DIR; empty when unset
  std::string programDir;            // the running executable's directory; empty if unknown
  std::string installedFromProgram;  // the installed packs relative to programDir
  std::string buildTree;             // the build directory the programs were made in
  std::string sourceLevels;          // the source tree's assets/levels
};
// `hasPacks` says whether a directory holds the packs.
std::string ChooseLevelsRoot(const LevelsLookup& where,
                             const std::function<bool(const std::string&)>& hasPacks);
// "classic" for mode one, "keys" for mode two.
std::string PackDirectory(bool modeTwo);

}  // namespace tw
