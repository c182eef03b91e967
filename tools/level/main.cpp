// SPDX-License-Identifier: MIT
// tiltwick-level: tools for people who make levels. One subcommand per file in tools/lib;
// add a row to kCommands to add one.
#include <iostream>
#include <string>
#include <vector>

#include "ContactSheet.h"
#include "Inspect.h"
#include "LevelCommand.h"
#include "LinkCommand.h"
#include "PlayCommand.h"
#include "RenderMap.h"
#include "ValidateCommand.h"
#include "platform/backend/Version.h"

namespace {

// Looks up the first argument in one table of commands and makes the return value of the matching
// row's function the exit status. main answers the help and version words itself, then compares
// names exactly and hands the arguments that follow, along with standard output and standard
// error, to the function found. The usage text and the bad usage line walk the same table, so a
// new row is dispatched and listed without another edit.
struct Command {
  const char* name;
  const char* summary;
  tw::LevelCommandMain run;
};

const Command kCommands[] = {
    {"inspect", "decode a map and print the board the game builds from it", tw::RunInspect},
    {"validate", "report what keeps a map from playing as intended", tw::RunValidate},
    {"render", "draw the board as the game shows it, into a PNG", tw::RunRender},
    {"play", "let the autoplay bot play a map and suggest a time limit", tw::RunPlay},
    {"sheet", "draw every level of a pack side by side, into one PNG", tw::RunSheet},
    {"link", "make the link that carries a map to another player", tw::RunLink},
};

void PrintUsage(std::ostream& os) {
  os << "usage: tiltwick-level COMMAND [ARGS...]   (COMMAND --help for its options)\n"
     << "       tiltwick-level --help | --version\n";
  for (const Command& c : kCommands) os << "  " << c.name << "  " << c.summary << "\n";
}

// Bad usage gets one line: what was wrong, and the commands there are.
void UsageError(const std::string& what) {
  std::cerr << "tiltwick-level: " << what << " (commands:";
  for (const Command& c : kCommands) std::cerr << " " << c.name;
  std::cerr << "; --help for more)\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    UsageError("no command given");
    return tw::kExitBadUsage;
  }
  const std::string name = argv[1];
  // These words are tested before the table, so a row with one of these names could never run.
  if (name == "-h" || name == "--help" || name == "help") {
    PrintUsage(std::cout);
    return tw::kExitOk;
  }
  if (name == "--version") {
    std::cout << "tiltwick-level " << tw::TiltwickVersion() << "\n";
    return tw::kExitOk;
  }
  for (const Command& c : kCommands) {
    if (name == c.name) {
      // Skips the program and the command name: with argc 4, argv[2] and argv[3] are passed on.
      // With argc 2 the range is empty and the command gets no arguments.
      std::vector<std::string> args(argv + 2, argv + argc);
      return c.run(args, std::cout, std::cerr);
    }
  }
  UsageError("unknown command '" + name + "'");
  return tw::kExitBadUsage;
}
