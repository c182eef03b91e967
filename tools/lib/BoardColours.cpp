// SPDX-License-Identifier: MIT
#include "BoardColours.h"

#include <cmath>
#include <iomanip>
#include <memory>
#include <string>
#include <vector>

#include "TextMap.h"
#include "maps/MapDecoder.h"
#include "menu/Hints.h"
#include "pieces/Ball.h"
#include "pieces/Exit.h"
#include "pieces/Key.h"
#include "pieces/Teleport.h"
#include "pieces/TeleportExit.h"
#include "pieces/TimeBoost.h"
#include "platform/Engine.h"
#include "platform/PngFile.h"
#include "platform/SceneObject.h"
#include "platform/backend/Platform.h"
#include "scenes/LevelPack.h"
#include "scenes/ModeScene.h"
#include "scenes/Palette.h"
#include "solver/BoardReader.h"

namespace tw {

// Draws a small board without a window, measures the mean colour each piece has in the picture,
// and reports how far apart those colours are for each kind of vision. RunColours reads the
// options and asks DrawEveryPiece for a frame; that creates the platform, and DrawOn builds the
// scene, lets it run, reads the pixels back and measures them. The frame is then saved once per
// vision, and the measured colours and the palette's own go through the same comparison. Failures
// travel up as false plus an error text, which RunColours prints.
const char* const kColoursUsage = "usage: tiltwick-colours --out DIR [--screen WxH]";

namespace {

constexpr float kFrameSeconds = 0.02f;
// Five frames of 0.02 s give the scene 0.1 s of game time before its picture is read.
constexpr int kSettleFrames = 5;

// Map colours (the file format): black walls, white floor, one pure colour a piece.
Image EveryPieceMap() {
  // Neighbouring pieces are two rows or four columns apart, and at least one floor cell lies
  // between a piece and the wall, so the disc measured around one piece reaches neither another
  // piece nor a wall.
  return MapFromText({
      "###########",
      "#.........#",
      "#..B...T..#",
      "#.........#",
      "#..P...X..#",
      "#.........#",
      "#..K...E..#",
      "#.........#",
      "###########",
  });
}

// The clamp comes before the cast because a value past 1 would not fit in a byte: 1.2 becomes 1
// and then 255. Halves round up, so 0.5 gives 127.5 and then 128.
Rgb8 Bytes(Color c) {
  auto byte = [](float v) {
    return static_cast<std::uint8_t>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255));
  };
  return {byte(c.r), byte(c.g), byte(c.b)};
}

// The piece of the level root that carries a T, or nullptr.
template <class T>
SceneObject* PieceOf(SceneObject& root) {
  for (std::size_t i = 0; i < root.ChildCount(); ++i) {
    SceneObject& child = root.Child(i);
    // A child waiting to be destroyed is still in the list, so it is passed over. The first match
    // in child order wins, and the pointer is borrowed from the root.
    if (!child.IsDestroyPending() && child.GetComponent<T>()) return &child;
  }
  return nullptr;
}

// The mean colour of the pixels within `radius` of (cx, cy) that are plainly not the floor.
bool MeanAround(const BoardFrame& frame, int cx, int cy, int radius, Rgb8 floor, Rgb8& out) {
  const Lab floorLab = ToLab(floor);
  double sum[3] = {0, 0, 0};
  int n = 0;
  for (int y = cy - radius; y <= cy + radius; ++y) {
    for (int x = cx - radius; x <= cx + radius; ++x) {
      // Near an edge the square around the centre can leave the frame, and indexing there would
      // read outside the buffer.
      if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) continue;
      // Cuts the square down to a disc: with radius 10, the offset (6, 8) gives 100 and stays,
      // while (8, 8) gives 128 and is dropped.
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > radius * radius) continue;
      const std::uint8_t* p = &frame.rgba[(static_cast<std::size_t>(y) * frame.width + x) * 4];
      const Rgb8 c{p[0], p[1], p[2]};
      // Floor showing around or through a piece would pull the mean towards the floor, so pixels
      // less than 8 from it in CIEDE2000 do not count. A piece drawn wholly that close to the
      // floor is therefore reported as not drawn.
      if (Ciede2000(ToLab(c), floorLab) < 8) continue;
      sum[0] += p[0];
      sum[1] += p[1];
      sum[2] += p[2];
      ++n;
    }
  }
  // With no pixel left there is nothing to divide by; out keeps its old value and the caller must
  // not use it.
  if (n == 0) return false;
  out = {static_cast<std::uint8_t>(std::lround(sum[0] / n)),
         static_cast<std::uint8_t>(std::lround(sum[1] / n)),
         static_cast<std::uint8_t>(std::lround(sum[2] / n))};
  return true;
}

// On failure out may already hold the picture and some of the colours, so its contents count only
// when this returns true.
bool DrawOn(Platform& platform, BoardFrame& out, std::string& error) {
  Engine& engine = platform.engine();
  // Set before the scene is built, so that no unseen hint lies over the pieces being measured.
  engine.prefs().SetInt(kHintsSeenKey, kAllHintsSeen);
  LevelPack pack;
  pack.levels.push_back({"every-piece.png", 0});
  pack.maps.push_back(std::make_shared<Image>(EveryPieceMap()));
  BuildModeScene(engine, Mode::TWO, pack);
  if (!OpenLevel(engine, 0)) {
    error = "the mode scene did not open its level";
    return false;
  }
  SceneObject* root = nullptr;
  MapDecoder* decoder = nullptr;
  // The level root is recognised by its MapDecoder component. The loop does not stop at a match,
  // so the last such root would win.
  for (const auto& obj : engine.Roots()) {
    if (auto* d = obj->GetComponent<MapDecoder>()) {
      root = obj.get();
      decoder = d;
    }
  }
  if (!root || !decoder) {
    error = "no level root in the mode scene";
    return false;
  }
  // The exit as it shows once the key is taken, beside the key it waits for.
  if (SceneObject* exitObj = decoder->exitObj.Get()) exitObj->SetActive(true);
  // Four frames run here and the fifth on its own below, after RequestRender, so that the pixels
  // read back come from a frame that was asked to draw.
  engine.RunFrames(kSettleFrames - 1, kFrameSeconds);
  engine.RequestRender();
  engine.Frame(kFrameSeconds);
  const Camera& cam = engine.mainCamera();
  PixelRect pixels;
  if (!engine.ReadPixels(0, 0, cam.pixelWidth, cam.pixelHeight, pixels)) {
    error = "the frame could not be read back";
    return false;
  }
  // Rows from the top, as a picture is written.
  out.width = pixels.width;
  out.height = pixels.height;
  out.rgba.assign(pixels.rgba.size(), 0);
  const std::size_t row = static_cast<std::size_t>(pixels.width) * 4;
  // The rows read back start at the bottom, so each goes to its mirror place: in a picture 480
  // high, row 0 lands in row 479.
  for (int y = 0; y < pixels.height; ++y) {
    std::copy_n(&pixels.rgba[static_cast<std::size_t>(y) * row], row,
                &out.rgba[static_cast<std::size_t>(pixels.height - 1 - y) * row]);
  }

  const BoardGeometry geometry = GeometryOf(*decoder);
  // Applies the same flip to positions: the camera's y counts from the bottom, so at height 480 a
  // y of 100 becomes 379. Without it the discs would lie over the wrong cells.
  auto screenOf = [&](Vec2 world) {
    Vec3 s = cam.WorldToScreenPoint({world.x, world.y, 0});
    return Vec2{s.x, static_cast<float>(out.height) - 1 - s.y};
  };
  const Vec2 origin = screenOf({0, 0});
  // The width of a cell in pixels, taken as the distance between two projected points one unit
  // apart, so the camera's offset cancels out.
  const float cell = std::fabs(screenOf({geometry.unitSize, 0}).x - origin.x);
  // The floor at an empty cell: the one left of the ball's.
  const Rgb8 floor = Bytes(palette::kBackground);
  // The lookups may give nullptr; the loop below tests for that, so the error can name the missing
  // piece.
  struct Piece {
    const char* name;
    SceneObject* obj;
  } pieces[] = {
      {"ball", PieceOf<Ball>(*root)},
      {"exit", PieceOf<Exit>(*root)},
      {"time boost", PieceOf<TimeBoost>(*root)},
      {"teleport", PieceOf<Teleport>(*root)},
      {"teleport exit", PieceOf<TeleportExit>(*root)},
      {"key", PieceOf<Key>(*root)},
  };
  out.colours.clear();
  for (const Piece& piece : pieces) {
    if (!piece.obj) {
      error = std::string("the board has no ") + piece.name;
      return false;
    }
    const Vec3 p = piece.obj->Position();
    const Vec2 at = screenOf({p.x, p.y});
    Rgb8 drawn;
    // Four tenths of a cell keeps the disc inside the piece's own cell: a 50 pixel cell gives
    // radius 20, a disc about 40 across.
    const int radius = static_cast<int>(cell * 0.4f);
    if (!MeanAround(out, static_cast<int>(at.x), static_cast<int>(at.y), radius, floor, drawn)) {
      error = std::string("the ") + piece.name + " is not drawn";
      return false;
    }
    out.colours.push_back({piece.name, drawn, true});
  }
  // Floor and walls are not measured; even in the drawn table they are palette constants.
  out.colours.push_back({"floor", floor, false});
  out.colours.push_back({"walls", Bytes(palette::kWall), false});
  return true;
}

}  // namespace

// The platform lives only for this call. What the caller keeps is the copy of the pixels and
// colours in out.
bool DrawEveryPiece(ScreenSize screen, BoardFrame& out, std::string& error) {
  PlatformOptions options;
  options.headless = true;
  options.window.width = screen.width;
  options.window.height = screen.height;
  std::unique_ptr<Platform> platform = Platform::Create(options, error);
  if (!platform) return false;
  return DrawOn(*platform, out, error);
}

// The match is exact, and a name with no row, such as "floor", gives an empty string.
std::string PieceShape(const std::string& piece) {
  const char* const shapes[][2] = {{"ball", "sphere"},         {"exit", "swirl"},
                                   {"time boost", "star"},     {"teleport", "diamond"},
                                   {"teleport exit", "rings"}, {"key", "key"}};
  for (const auto& s : shapes) {
    if (piece == s[0]) return s[1];
  }
  return {};
}

// Uses the same names and order as the list DrawOn fills, so the two printed tables can be read
// against each other.
std::vector<NamedColour> PaletteColours() {
  return {
      {"ball", Bytes(palette::kBall), true},
      {"exit", Bytes(palette::kExit), true},
      {"time boost", Bytes(palette::kTimeBoost), true},
      {"teleport", Bytes(palette::kTeleport), true},
      {"teleport exit", Bytes(palette::kTeleportExit), true},
      {"key", Bytes(palette::kKey), true},
      {"floor", Bytes(palette::kBackground), false},
      {"walls", Bytes(palette::kWall), false},
  };
}

int RunColours(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const char* const kPrefix = "tiltwick-colours: ";
  std::string dir;
  ScreenSize screen;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string error;
    if (args[i] == "-h" || args[i] == "--help") {
      out << kColoursUsage << "\n";
      return kExitOk;
    }
    if ((args[i] == "--out" || args[i] == "--screen") && i + 1 < args.size()) {
      if (args[i] == "--out")
        dir = args[++i];
      else
        ParseScreen(args[++i], screen, error);
    } else {
      error = "unknown argument '" + args[i] + "'";
    }
    // The text alone signals failure, for ParseScreen as well, whose return value is not looked
    // at. It is declared inside the loop, so each argument starts with it empty.
    if (!error.empty()) {
      err << kPrefix << error << " (" << kColoursUsage << ")\n";
      return kExitBadUsage;
    }
  }
  if (dir.empty()) {
    err << kPrefix << "no --out folder given (" << kColoursUsage << ")\n";
    return kExitBadUsage;
  }
  BoardFrame frame;
  std::string error;
  if (!DrawEveryPiece(screen, frame, error)) {
    err << kPrefix << error << "\n";
    return kExitBadFile;
  }
  for (Vision vision : kVisions) {
    // SimulateFrame changes the buffer it is given, so each vision starts from a new copy;
    // otherwise the simulations would pile up.
    std::vector<std::uint8_t> seen = frame.rgba;
    SimulateFrame(seen, vision);
    const std::string path = dir + "/colours-" + VisionName(vision) + ".png";
    if (!SavePng(path, frame.width, frame.height, seen, error)) {
      err << kPrefix << error << "\n";
      return kExitBadFile;
    }
  }
  auto table = [&](const char* what, const std::vector<NamedColour>& colours) {
    out << "\n"
        << what
        << "\n\n| vision | closest pieces | CIEDE2000 | piece nearest the ground | CIEDE2000 |\n"
        << "|---|---|---|---|---|\n";
    // The fixed format and the precision stay set on the stream, so the ground distance in the
    // same row also gets one decimal.
    for (const VisionReport& r : CompareColours(colours)) {
      out << "| " << VisionName(r.vision) << " | " << r.pieces.first << " / " << r.pieces.second
          << " | " << std::fixed << std::setprecision(1) << r.pieces.distance << " | "
          << r.ground.first << " / " << r.ground.second << " | " << r.ground.distance << " |\n";
    }
  };
  out << "The drawn colours:";
  // The int conversion makes a channel print as a number; a byte would be written as a character.
  for (const NamedColour& c : frame.colours) {
    out << " " << c.name << " (" << int{c.colour.r} << ", " << int{c.colour.g} << ", "
        << int{c.colour.b} << ");";
  }
  out << "\n";
  table("The drawn frame (each piece's mean colour):", frame.colours);
  table("The palette:", PaletteColours());
  out << "\nPictures in " << dir << ". Pieces closer than " << kPieceDistance
      << " are told apart by shape (never closer than " << kShapeCueDistance
      << "); a piece and the ground never closer than " << kGroundDistance << ".\n";
  // Success means the pictures were saved and the tables written; the distances do not affect the
  // exit status.
  return kExitOk;
}

}  // namespace tw
