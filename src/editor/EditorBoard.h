// SPDX-License-Identifier: MIT
// The level being made in the editor: a grid of cells in the map format the game reads
// (MapDecoder.h), its mode, and the history that undo and redo walk. A change is made in
// strokes: everything between BeginStroke and EndStroke (a drag of the wall brush, one tap of
// a piece, a new size) is one step of undo.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Mode.h"
#include "platform/Image.h"

namespace tw {

// What a cell holds, in the decoder's order of precedence.
enum class CellKind : std::uint8_t {
  EMPTY,
  WALL,
  BALL,
  EXIT,
  TIME_BOOST,
  TELEPORT,
  TELEPORT_EXIT,
  KEY
};

// The pixel colour that makes `kind` (white for an empty cell).
Color CellColor(CellKind kind);
// What the decoder of `mode` makes of a pixel: only exactly opaque black is a wall, a key's
// cyan is an empty cell in mode one.
CellKind CellOfPixel(Color pixel, Mode mode);

struct BoardSize {
  int width = 0;
  int height = 0;
  friend bool operator==(BoardSize a, BoardSize b) {
    return a.width == b.width && a.height == b.height;
  }
};

// The sizes a new level can take: phone-shaped, from the smallest to the largest the shipped
// levels use.
const std::vector<BoardSize>& BoardPresets();

// A board of this shape fits a phone held upright: taller than wide, between the smallest
// and the largest preset.
bool IsEditableSize(BoardSize size);

class EditorBoard {
 public:
  EditorBoard() : EditorBoard(BoardPresets().front(), Mode::ONE) {}
  EditorBoard(BoardSize size, Mode mode);

  // The cells of `map` as the decoder of `mode` sees them. False with a one-line reason when
  // the map is not of an editable size.
  static bool FromImage(const Image& map, Mode mode, EditorBoard& out, std::string& error);
  // The map: one pixel a cell, (0, 0) the bottom-left, named `name`.
  Image ToImage(const std::string& name = {}) const;

  BoardSize size() const { return {width_, height_}; }
  int width() const { return width_; }
  int height() const { return height_; }
  Mode mode() const { return mode_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  CellKind At(int x, int y) const;
  // A wall cell that makes no wall: no wall beside it, above or below, so the decoder builds
  // no run through it and the ball rolls over it.
  bool IsLoneWall(int x, int y) const;
  int Count(CellKind kind) const;

  // Changes, each part of the open stroke (one is opened for a change made outside one).
  // False when nothing changed.
  bool Set(int x, int y, CellKind kind);
  // Every cell from (x0, y0) to (x1, y1) on a straight line: a quick drag leaves no gaps.
  bool SetLine(int x0, int y0, int x1, int y1, CellKind kind);
  // A new size keeps the cells that still fit, from the bottom-left.
  bool Resize(BoardSize size);
  // Keys turn to empty cells in mode one, as the decoder would read them.
  bool SetMode(Mode mode);

  void BeginStroke();
  void EndStroke();
  bool InStroke() const { return inStroke_; }
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  bool Undo();
  bool Redo();
  // Changed since the last call (for redrawing).
  bool TakeChanged() {
    bool changed = changed_;
    changed_ = false;
    return changed;
  }

 private:
  struct Snapshot {
    int width = 0;
    int height = 0;
    Mode mode = Mode::ONE;
    std::vector<CellKind> cells;
  };
  Snapshot Take() const { return {width_, height_, mode_, cells_}; }
  void Restore(const Snapshot& s);
  // Before the first change of a stroke: what undo returns to.
  void Touch();
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }

  int width_ = 0;
  int height_ = 0;
  Mode mode_ = Mode::ONE;
  std::vector<CellKind> cells_;
  bool inStroke_ = false;
  bool strokeTouched_ = false;
  bool changed_ = true;
  std::vector<Snapshot> undo_;
  std::vector<Snapshot> redo_;
};

}  // namespace tw
