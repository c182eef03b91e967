// SPDX-License-Identifier: MIT
#include "Inspect.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "LevelCommand.h"
#include "maps/BoardCamera.h"
#include "maps/MapDecoder.h"
#include "maps/RealColor.h"
#include "platform/Engine.h"
#include "platform/PngFile.h"
#include "platform/WallLayer.h"
#include "scenes/BoardLevel.h"

namespace tw {

// Decodes a map with the game's own decoder and reports the board that results, as JSON or as a
// short summary. RunInspect parses the arguments, loads the map, makes an engine and the
// templates, and calls InspectMap. That decodes the board, reads the decoder's geometry, turns the
// children of the board's root into a flat list, adds warnings and destroys the board again. The
// two writers then work from the Inspection alone. Warnings are printed by the summary only.
const char* const kInspectUsage =
    "usage: tiltwick-level inspect MAP.png [--mode one|two] [--screen WxH] [--json]";

namespace {

using Json = nlohmann::ordered_json;

// The handle is borrowed from the BoardTemplates given to KindsOf, so those templates must outlive
// the list.
struct KindTemplate {
  const char* kind;
  const ObjectHandle* handle;
};

std::vector<KindTemplate> KindsOf(const BoardTemplates& t, Mode mode) {
  std::vector<KindTemplate> kinds = {{"wall", &t.wall},         {"ball", &t.ball},
                                     {"exit", &t.exit},         {"timeBoost", &t.timeBoost},
                                     {"teleport", &t.teleport}, {"teleportExit", &t.teleportExit}};
  if (mode == Mode::TWO) kinds.push_back({"keyObj", &t.keyObj});
  return kinds;
}

// Which template a child came from. Clones are named "<template>(Clone)"; mode two's exit
// and key have lost every "(Clone)" of their names.
std::string KindOfChild(const std::string& name, const std::vector<KindTemplate>& kinds,
                        Mode mode) {
  for (const auto& k : kinds) {
    const SceneObject* t = k.handle->Get();
    // A handle that no longer leads to an object is passed over before its name is read.
    if (t && name == t->name + "(Clone)") return k.kind;
  }
  if (mode == Mode::TWO) {
    // A second pass, so a full clone name always wins. Only the exit and the key may match without
    // the mark; any other child with a bare template name is left unrecognised.
    for (const auto& k : kinds) {
      const SceneObject* t = k.handle->Get();
      bool renamed = std::string(k.kind) == "exit" || std::string(k.kind) == "keyObj";
      if (t && renamed && name == WithoutCloneMarks(t->name)) return k.kind;
    }
  }
  // The child is still listed, under this kind, but none of the counts in the summary includes it.
  return "?";
}

// The decoder's fit of the board to the screen.
void ReadGeometry(const MapDecoder& decoder, Inspection& out) {
  out.unitSize = decoder.UnitSize();
  out.pixelSize = decoder.PixelSize();
  out.objScale = decoder.ObjScale();
  out.offset = decoder.Offset();
  out.mapSize = decoder.MapSize();
}

std::string Plural(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string CellText(const Inspection& ins, Vec3 position) {
  // Written as a negation so that NaN is caught along with 0 and negative sizes, before the
  // divisions below.
  if (!(ins.unitSize > 0)) return "(?, ?)";
  // Undoes the decoder's placing of a cell: with a unit of 0.5 and an offset of 2, a position of
  // -0.5 gives 1.5 / 0.5 = cell 3. Rounding absorbs the small float error.
  long x = std::lround((position.x + ins.offset.x) / ins.unitSize);
  long y = std::lround((position.y + ins.offset.y) / ins.unitSize);
  return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// lastExit and lastKey may be null, and are tested before use. Their positions are read here, so
// the board must still exist when this is called.
void AddWarnings(const Image& map, Inspection& ins, const SceneObject* lastExit,
                 const SceneObject* lastKey) {
  const int balls = ins.Count("ball");
  const int exits = ins.Count("exit");
  const int keys = ins.Count("keyObj");
  if (balls == 0) ins.warnings.push_back("no ball: the level can only run out of time");
  if (exits == 0) ins.warnings.push_back("no exit: the level can never be completed");
  if (ins.mode == Mode::TWO) {
    if (keys == 0) ins.warnings.push_back("no key: the exit never opens");
    if (exits > 1 && lastExit) {
      ins.warnings.push_back(
          std::to_string(exits) + " exits: only the last in scan order, at cell " +
          CellText(ins, lastExit->Position()) + ", is ever opened; the others stay hidden");
    }
    if (keys > 1 && lastKey) {
      ins.warnings.push_back(std::to_string(keys) +
                             " keys: a teleport puts back only the last in scan order, at cell " +
                             CellText(ins, lastKey->Position()));
    }
  } else {
    int cyan = 0;
    for (int x = 0; x < map.width(); ++x) {
      for (int y = 0; y < map.height(); ++y) {
        // Compared after rounding, so the count takes in pixels that round to cyan and not just
        // pure ones.
        if (RoundPixelColor(map.GetPixel(x, y)) == RealColor::cyan) ++cyan;
      }
    }
    if (cyan > 0) {
      ins.warnings.push_back(Plural(cyan, "cyan pixel", "cyan pixels") +
                             ": a key only in mode two, an empty cell in mode one");
    }
  }
  std::string cells;
  int zeroLength = 0;
  for (const auto& obj : ins.objects) {
    // A wall has no length when either scale is exactly 0; objects of other kinds are not looked
    // at.
    if (obj.kind != "wall" || (obj.scale.x != 0 && obj.scale.y != 0)) continue;
    // Names the first five cells only, while the count goes on: 7 such walls give five cells and
    // then an ellipsis.
    if (zeroLength < 5) cells += (zeroLength ? ", " : " at ") + CellText(ins, obj.position);
    ++zeroLength;
  }
  if (zeroLength > 0) {
    ins.warnings.push_back(Plural(zeroLength, "wall", "walls") + " of length 0" + cells +
                           (zeroLength > 5 ? ", ..." : "") +
                           ": a pixel that rounds to black but is not pure black, next to a "
                           "black one");
  }
}

// The shortest decimal that reads back as the same float, so that 1.08f prints as 1.08
// rather than as the double 1.0800000429153442.
double Tidy(float f) {
  if (f == 0) return 0;  // no "-0.0"
  // Infinity and NaN have no decimal to search for, and NaN would never equal itself in the loop.
  // The JSON library writes both as null.
  if (!std::isfinite(f)) return static_cast<double>(f);
  char buf[32];
  // Nine significant digits are enough to tell any two floats apart, so the last pass always reads
  // back exactly and buf is right however the loop ends. 0.1f already stops at six.
  for (int precision = 6; precision <= 9; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(f));
    if (std::strtof(buf, nullptr) == f) break;
  }
  return std::strtod(buf, nullptr);
}

Json Vec(Vec2 v) { return Json::array({Tidy(v.x), Tidy(v.y)}); }
Json Vec(Vec3 v) { return Json::array({Tidy(v.x), Tidy(v.y), Tidy(v.z)}); }

}  // namespace

int Inspection::Count(const std::string& kind) const {
  int n = 0;
  for (const auto& obj : objects) n += obj.kind == kind ? 1 : 0;
  return n;
}

void SetBoardCamera(Engine& engine, ScreenSize screen) {
  FitBoardCamera(engine.mainCamera(), screen.width, screen.height);
}

Inspection InspectMap(Engine& engine, const Image& map, Mode mode, ScreenSize screen,
                      const BoardTemplates& templates) {
  Inspection ins;
  ins.mode = mode;
  ins.mapWidth = map.width();
  ins.mapHeight = map.height();
  ins.screen = screen;

  // Fitted here too, although RunInspect has done so: the screen is this function's own argument,
  // and the board must be decoded under the camera for that screen.
  SetBoardCamera(engine, screen);

  const BoardLevel level = DecodeBoard(engine, mode, templates, map);
  SceneObject& root = level.root;
  ReadGeometry(level.decoder, ins);
  // Mode one's decoder remembers neither: both stay empty.
  const SceneObject* lastExit = level.decoder.exitObj.Get();
  const SceneObject* lastKey = level.decoder.key.Get();

  const std::vector<KindTemplate> kinds = KindsOf(templates, mode);
  // Walls are collected apart from the pieces so that they can follow them in the list, whatever
  // order the children come in.
  std::vector<InspectedObject> walls;
  for (const auto& child : root.Children()) {
    // One child with a WallLayer stands for many walls. It is unrolled into one object per run, so
    // that walls can be counted and checked singly like pieces; the runs share the active state of
    // their layer.
    if (const auto* layer = child->GetComponent<WallLayer>()) {
      for (std::size_t i = 0; i < layer->RunCount(); ++i) {
        InspectedObject run;
        run.kind = "wall";
        run.name = "Wall";
        run.position = layer->RunPosition(i);
        run.scale = layer->Runs()[i].scale;
        run.active = child->ActiveSelf();
        walls.push_back(std::move(run));
      }
      // The layer itself is not listed, or it would turn up as one more object beside its own
      // runs.
      continue;
    }
    InspectedObject obj;
    obj.kind = KindOfChild(child->name, kinds, mode);
    obj.name = child->name;
    obj.position = child->Position();
    obj.scale = child->LocalScale();
    obj.active = child->ActiveSelf();
    ins.objects.push_back(std::move(obj));
  }
  for (InspectedObject& run : walls) ins.objects.push_back(std::move(run));
  // Has to come before Destroy, since the warnings read the positions of the last exit and key
  // from the live board.
  AddWarnings(map, ins, lastExit, lastKey);
  // Removes the decoded board, so the same engine and templates can serve for another map without
  // the old board staying in the scene.
  engine.Destroy(root);
  return ins;
}

std::string InspectionJson(const Inspection& ins) {
  Json mapJson = {{"width", ins.mapWidth}, {"height", ins.mapHeight}};
  Json board = {{"unitSize", Tidy(ins.unitSize)},
                {"pixelSize", Tidy(ins.pixelSize)},
                {"objScale", Tidy(ins.objScale)},
                {"offset", Vec(ins.offset)},
                // Whole cells: W + 1 by H + 1.
                {"mapSize", Json::array({std::lround(ins.mapSize.x), std::lround(ins.mapSize.y)})}};
  std::ostringstream os;
  // The outer frame is written by hand to put each object on a line of its own; dump() takes care
  // of quoting and numbers inside the line, with the keys in the order given here.
  os << "{\"map\": " << mapJson.dump() << ",\n \"board\": " << board.dump() << ",\n \"objects\": [";
  bool first = true;
  for (const auto& obj : ins.objects) {
    Json o = {{"template", obj.kind},
              {"name", obj.name},
              {"position", Vec(obj.position)},
              {"scale", Vec(obj.scale)},
              {"active", obj.active}};
    os << (first ? "\n  " : ",\n  ") << o.dump();
    first = false;
  }
  // An empty list closes on the line it was opened on, since no object has started a new one.
  os << (first ? "]}\n" : "\n ]}\n");
  return os.str();
}

std::string InspectionSummary(const Inspection& ins, const std::string& file) {
  std::ostringstream os;
  os << file << ": " << ins.mapWidth << " x " << ins.mapHeight << " map, mode "
     << ModeName(ins.mode) << ", on a " << ins.screen.width << " x " << ins.screen.height
     << " screen\n";
  os << "board: " << ins.mapSize.x << " x " << ins.mapSize.y << " cells, unit "
     << Tidy(ins.unitSize) << ", " << Tidy(ins.pixelSize) << " pixels per cell, piece scale "
     << Tidy(ins.objScale) << "\n";
  os << "pieces: " << Plural(ins.Count("ball"), "ball", "balls") << ", "
     << Plural(ins.Count("exit"), "exit", "exits") << ", "
     << Plural(ins.Count("timeBoost"), "time boost", "time boosts") << ", "
     << Plural(ins.Count("teleport"), "teleport", "teleports") << ", "
     << Plural(ins.Count("teleportExit"), "teleport exit", "teleport exits");
  if (ins.mode == Mode::TWO) os << ", " << Plural(ins.Count("keyObj"), "key", "keys");
  os << "\n";
  const int walls = ins.Count("wall");
  // Four of the walls are taken to be the board's border. With fewer than four all count as
  // border, so the share from the map never goes below 0: 37 walls read as 33 and 4, 2 walls as 0
  // and 2.
  const int border = walls >= 4 ? 4 : walls;
  os << "walls: " << walls << " (" << walls - border << " from the map, " << border << " border)\n";
  for (const auto& w : ins.warnings) os << "warning: " << w << "\n";
  return os.str();
}

int RunInspect(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const char* const kPrefix = "tiltwick-level inspect: ";
  std::string mapPath;
  Mode mode = Mode::ONE;
  ScreenSize screen;
  bool json = false;
  int exitCode = kExitOk;
  const ArgumentSpec spec{kInspectUsage, kPrefix, {"--mode", "--screen"}, {"--json"}};
  auto option = [&](const std::string& name, const std::string& value, std::string& error) {
    if (name == "--json") json = true;
    if (name == "--mode") ParseMode(value, mode, error);
    if (name == "--screen") ParseScreen(value, screen, error);
  };
  // False means there is nothing more to do, and exitCode holds what the command returns.
  if (!ParseLevelArguments(args, spec, option, mapPath, out, err, exitCode)) return exitCode;

  Image map;
  std::string error;
  // Loaded before the engine is made, so a file that cannot be read ends the command without
  // starting one.
  if (!LoadMapFile(mapPath, map, error)) {
    err << kPrefix << error << "\n";
    return kExitBadFile;
  }
  Engine engine;
  // Before the templates: their glow bursts are sized from the camera.
  SetBoardCamera(engine, screen);
  const BoardTemplates templates = CreateBoardTemplates(engine, mode);
  // The mode must be the one the templates were created with, because KindsOf looks up the key's
  // template by it.
  const Inspection ins = InspectMap(engine, map, mode, screen, templates);
  out << (json ? InspectionJson(ins) : InspectionSummary(ins, mapPath));
  return kExitOk;
}

}  // namespace tw
