// SPDX-License-Identifier: MIT
#include "ValidateCommand.h"

#include "Inspect.h"
#include "LevelCommand.h"
#include "platform/Engine.h"
#include "platform/PngFile.h"
#include "scenes/BoardDecoder.h"
#include "solver/BoardReader.h"
#include "solver/Validate.h"

namespace tw {

// Runs the validate subcommand in one pass from arguments to exit code. The arguments give a map
// path and a mode, the loaded image goes through a decoder built for that mode, and the resulting
// report is printed to out. A map that does not load ends the run earlier, with its message on
// err.
const char* const kValidateUsage = "usage: tiltwick-level validate MAP.png [--mode one|two]";

int RunValidate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const char* const kPrefix = "tiltwick-level validate: ";
  std::string mapPath;
  Mode mode = Mode::ONE;
  int exitCode = kExitOk;
  const ArgumentSpec spec{kValidateUsage, kPrefix, {"--mode"}, {}, kValidateUnreadable};
  // The option's name can be ignored because the spec lists no valued option but --mode.
  auto option = [&](const std::string&, const std::string& value, std::string& error) {
    ParseMode(value, mode, error);
  };
  if (!ParseLevelArguments(args, spec, option, mapPath, out, err, exitCode)) return exitCode;

  Image map;
  std::string error;
  if (!LoadMapFile(mapPath, map, error)) {
    err << kPrefix << error << "\n";
    return kValidateUnreadable;
  }
  Engine engine;
  // The fit does not change which cells a wall covers; the phone's screen is as good as any.
  SetBoardCamera(engine, ScreenSize{});
  const BoardDecoder decoder(engine, mode);
  const ValidationReport report = ValidateMap(decoder, map);
  for (const Finding& f : report.findings) out << FormatFinding(mapPath, f, map.height()) << "\n";
  const int errors = report.Errors();
  const int warnings = report.Warnings();
  // Just a count of 1 takes the singular: 0 and 1 print as "0 errors, 1 warning".
  out << mapPath << ": " << errors << (errors == 1 ? " error, " : " errors, ") << warnings
      << (warnings == 1 ? " warning" : " warnings") << " (mode " << ModeName(mode) << ")\n";
  return errors > 0 ? kValidateErrors : kExitOk;
}

}  // namespace tw
