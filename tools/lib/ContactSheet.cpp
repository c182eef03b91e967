// SPDX-License-Identifier: MIT
#include "ContactSheet.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "LevelCommand.h"
#include "LevelSignature.h"
#include "RenderMap.h"
#include "platform/PngFile.h"
#include "scenes/LevelPack.h"

namespace tw {

// Draws the levels of a pack side by side on one PNG. RunSheet reads the arguments, loads the
// pack, settles the mode, and then for each map has RenderMapToPng write a scratch file, loads
// that back and copies its pixels into a slot of the grid. Below each picture goes a band,
// coloured by FamilyColour from the family measured on the map. One scratch file serves all levels
// in turn, and a map that cannot be loaded or rendered ends the run before the sheet is saved.
const char* const kSheetUsage =
    "usage: tiltwick-level sheet PACK_DIR --out FILE.png [--mode one|two] [--screen WxH] "
    "[--columns N]";

namespace {

constexpr int kGap = 6;  // pixels between the pictures, in the sheet's dark grey

// Under each picture, a band in the colour of the family the level plays as, measured on
// its map (LevelSignature.h): the families' turns at a glance. Black: between families.
Color FamilyColour(const std::string& family) {
  struct Entry {
    const char* family;
    Color colour;
  };
  static const Entry kColours[] = {
      {"maze", {0.62f, 0.62f, 0.66f, 1}},   {"hall", {0.55f, 0.8f, 1, 1}},
      {"rooms", {0.1f, 0.7f, 0.65f, 1}},    {"sweep", {0.9f, 0.25f, 0.2f, 1}},
      {"spiral", {1, 0.85f, 0.2f, 1}},      {"mirror", {0.95f, 0.5f, 0.8f, 1}},
      {"chambers", {0.6f, 0.35f, 0.9f, 1}}, {"detours", {0.3f, 0.8f, 0.3f, 1}},
      {"two balls", {1, 0.55f, 0.1f, 1}},
  };
  // Names must match exactly; a family missing from the table gets the black band.
  for (const Entry& e : kColours) {
    if (family == e.family) return e.colour;
  }
  return Color::Black();
}

}  // namespace

int RunSheet(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const char* const kPrefix = "tiltwick-level sheet: ";
  std::string dir;
  std::string outPath;
  RenderOptions options;
  options.screen = {270, 480};
  bool modeGiven = false;
  int columns = 10;
  int exitCode = kExitOk;
  const ArgumentSpec spec{kSheetUsage, kPrefix, {"--mode", "--screen", "--out", "--columns"}, {}};
  auto option = [&](const std::string& name, const std::string& value, std::string& error) {
    if (name == "--mode") {
      ParseMode(value, options.mode, error);
      modeGiven = true;
    }
    if (name == "--screen") ParseScreen(value, options.screen, error);
    if (name == "--out") outPath = value;
    if (name == "--columns") ParseCount(name, value, columns, error);
  };
  if (!ParseLevelArguments(args, spec, option, dir, out, err, exitCode)) return exitCode;
  if (outPath.empty()) {
    err << kPrefix << "no --out file given (" << kSheetUsage << ")\n";
    return kExitBadUsage;
  }
  LevelPack pack;
  std::string error;
  if (!LoadLevelPack(dir, pack, error)) {
    err << kPrefix << error << "\n";
    return kExitBadFile;
  }
  if (!modeGiven) {
    const std::string leaf = std::filesystem::path(dir).lexically_normal().filename().string();
    // A path with a trailing slash, such as packs/keys/, has an empty last part even when
    // normalised, so the name is then taken from its parent path, which is packs/keys.
    const std::string name =
        leaf.empty() ? std::filesystem::path(dir).parent_path().filename().string() : leaf;
    options.mode = name == "keys" ? Mode::TWO : Mode::ONE;
  }
  const int count = static_cast<int>(pack.maps.size());
  // Rounds up, so a part-filled last row still counts: 23 levels in 10 columns make 3 rows.
  const int rows = (count + columns - 1) / columns;
  const int w = options.screen.width;
  const int h = options.screen.height;
  // Each picture brings one gap before it and the last is closed by one more: 10 columns of 270
  // pixels make 10 * 276 + 6 = 2766 across.
  Image sheet = Image::Filled(columns * (w + kGap) + kGap, rows * (h + kGap) + kGap,
                              Color{0.2f, 0.2f, 0.22f, 1});
  const std::string scratch = outPath + ".part.png";
  for (int i = 0; i < count; ++i) {
    RenderOptions one = options;
    one.timeLimit = pack.levels[static_cast<std::size_t>(i)].timeLimit;
    one.level = i;
    Image frame;
    const std::shared_ptr<const Image> map = pack.maps.Get(static_cast<std::size_t>(i), error);
    if (!map) {
      err << kPrefix << error << "\n";
      return kExitBadFile;
    }
    if (!RenderMapToPng(*map, one, scratch, error) || !LoadPng(scratch, frame, error, 1 << 14)) {
      err << kPrefix << pack.levels[static_cast<std::size_t>(i)].map << ": " << error << "\n";
      std::remove(scratch.c_str());
      return kExitBadFile;
    }
    // With the default screen and columns, i = 13 falls in column 3 of row 1, so x0 is 6 + 3 * 276
    // = 834 and top is 6 + 486 = 492.
    const int x0 = kGap + (i % columns) * (w + kGap);
    // Rows run downward in the picture; the image's y counts up from its bottom row.
    const int top = kGap + (i / columns) * (h + kGap);
    for (int y = 0; y < frame.height() && y < h; ++y) {
      for (int x = 0; x < frame.width() && x < w; ++x) {
        // Both images count y upwards, so the frame's y is first turned into a distance from its
        // top, added to the slot's top, and the sum turned back into the sheet's y.
        sheet.SetPixel(x0 + x, sheet.height() - 1 - (top + (frame.height() - 1 - y)),
                       frame.GetPixel(x, y));
      }
    }
    LevelSignature signature;
    std::string unread;
    // A failed measurement does not stop the sheet as a failed render does; it only affects the
    // band.
    const Color band = FamilyColour(MeasureSignature(*map, options.mode, signature, unread)
                                        ? FamilyOfSignature(signature)
                                        : "");
    // With a gap of 6 the band is 4 rows high, with one grey row above it and one below.
    for (int y = top + h + 1; y < top + h + kGap - 1; ++y) {
      for (int x = x0; x < x0 + w; ++x) sheet.SetPixel(x, sheet.height() - 1 - y, band);
    }
  }
  std::remove(scratch.c_str());
  if (!SaveImagePng(outPath, sheet, error)) {
    err << kPrefix << error << "\n";
    return kExitBadFile;
  }
  out << outPath << ": " << count << " levels of " << dir << ", mode " << ModeName(options.mode)
      << "\n";
  return kExitOk;
}

}  // namespace tw
