// SPDX-License-Identifier: MIT
#include "LinkCommand.h"

#include "LevelCommand.h"
#include "maps/LevelLink.h"

namespace tw {

// Turns the command line into a SharedLevel and a base address, loads the map into that level and
// has MakeLevelLink build the link from both. Each step runs only if the one before it succeeded,
// and a map that does not load or a link that cannot be made ends in kExitBadFile.
const char* const kLinkUsage =
    "usage: tiltwick-level link MAP.png [--mode one|two] [--limit S] [--base URL]";

int RunLink(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const char* const kPrefix = "tiltwick-level link: ";
  std::string mapPath;
  SharedLevel level;
  std::string base = "https://tiltwick.example/";
  int exitCode = kExitOk;
  const ArgumentSpec spec{kLinkUsage, kPrefix, {"--mode", "--limit", "--base"}, {}};
  auto option = [&](const std::string& name, const std::string& value, std::string& error) {
    if (name == "--mode") ParseMode(value, level.mode, error);
    if (name == "--limit") ParseSeconds(value, level.timeLimit, error);
    if (name == "--base") {
      // The level travels in the fragment, which starts at the first '#', so one in the base would
      // start it too early.
      if (value.empty() || value.find('#') != std::string::npos) {
        error = "--base needs an address without a '#'";
      }
      base = value;
    }
  };
  if (!ParseLevelArguments(args, spec, option, mapPath, out, err, exitCode)) return exitCode;
  std::string error;
  if (!LoadMapFile(mapPath, level.map, error)) {
    err << kPrefix << error << "\n";
    return kExitBadFile;
  }
  std::string link;
  if (!MakeLevelLink(base, level, link, error)) {
    err << kPrefix << error << "\n";
    return kExitBadFile;
  }
  out << link << "\n";
  return kExitOk;
}

}  // namespace tw
