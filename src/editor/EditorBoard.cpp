// SPDX-License-Identifier: MIT
#include "editor/EditorBoard.h"

#include <cstdlib>

#include "maps/RealColor.h"

namespace tw {

// Converts between cells, pixel colours and map images, and edits the grid with an undo history of
// whole-board snapshots. Set, Resize and SetMode first turn away a change that would alter
// nothing, then call Touch to store the board as it was, and only then write; SetLine goes through
// Set. Within a stroke Touch stores once, so a drag comes back in one undo. Every edit made, and
// every Restore, raises changed_, which TakeChanged hands to whoever redraws.
Color CellColor(CellKind kind) {
  switch (kind) {
    case CellKind::EMPTY:
      return RealColor::white;
    case CellKind::WALL:
      return RealColor::black;
    case CellKind::BALL:
      return RealColor::blue;
    case CellKind::EXIT:
      return RealColor::red;
    case CellKind::TIME_BOOST:
      return RealColor::green;
    case CellKind::TELEPORT:
      return RealColor::yellow;
    case CellKind::TELEPORT_EXIT:
      return RealColor::magenta;
    case CellKind::KEY:
      return RealColor::cyan;
  }
  return RealColor::white;
}

// Pieces are matched on the rounded pixel with alpha ignored, but a wall on the raw one: black
// with an alpha of 0.9 is no wall.
CellKind CellOfPixel(Color pixel, Mode mode) {
  const Color c = RoundPixelColor(pixel);
  auto is = [&](Color want) { return c.r == want.r && c.g == want.g && c.b == want.b; };
  if (is(RealColor::blue)) return CellKind::BALL;
  if (is(RealColor::red)) return CellKind::EXIT;
  if (is(RealColor::green)) return CellKind::TIME_BOOST;
  if (is(RealColor::yellow)) return CellKind::TELEPORT;
  if (is(RealColor::magenta)) return CellKind::TELEPORT_EXIT;
  if (is(RealColor::cyan)) return ModeHasKey(mode) ? CellKind::KEY : CellKind::EMPTY;
  if (pixel.r == 0 && pixel.g == 0 && pixel.b == 0 && pixel.a == 1) return CellKind::WALL;
  return CellKind::EMPTY;
}

// Keep these sorted from smallest to largest: IsEditableSize takes its bounds from the first and
// the last.
const std::vector<BoardSize>& BoardPresets() {
  static const std::vector<BoardSize> presets = {{9, 16}, {12, 20}, {14, 24}, {16, 28}, {18, 32}};
  return presets;
}

// Both sides are checked, then the shape: 16 x 16 is within the bounds but fails, since the height
// must exceed the width.
bool IsEditableSize(BoardSize size) {
  const BoardSize small = BoardPresets().front();
  const BoardSize large = BoardPresets().back();
  // The shipped maps go a little below the smallest preset (8 x 14); so may a map opened
  // to be edited.
  return size.width >= small.width - 1 && size.height >= small.height - 2 &&
         size.width <= large.width && size.height <= large.height && size.height > size.width;
}

EditorBoard::EditorBoard(BoardSize size, Mode mode)
    : width_(size.width),
      height_(size.height),
      mode_(mode),
      cells_(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height),
             CellKind::EMPTY) {}

bool EditorBoard::FromImage(const Image& map, Mode mode, EditorBoard& out, std::string& error) {
  const BoardSize size{map.width(), map.height()};
  if (!IsEditableSize(size)) {
    error = "a map of " + std::to_string(size.width) + " x " + std::to_string(size.height) +
            " cells cannot be edited: the editor makes boards from " +
            std::to_string(BoardPresets().front().width) + " x " +
            std::to_string(BoardPresets().front().height) + " to " +
            std::to_string(BoardPresets().back().width) + " x " +
            std::to_string(BoardPresets().back().height);
    return false;
  }
  // Filled aside and moved into `out` at the end, so a refused map leaves `out` as it was. The
  // move also replaces any undo history `out` had.
  EditorBoard board(size, mode);
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      board.cells_[board.Index(x, y)] = CellOfPixel(map.GetPixel(x, y), mode);
    }
  }
  out = std::move(board);
  return true;
}

Image EditorBoard::ToImage(const std::string& name) const {
  std::vector<Color> pixels;
  pixels.reserve(cells_.size());
  for (CellKind kind : cells_) pixels.push_back(CellColor(kind));
  return Image(width_, height_, std::move(pixels), name);
}

CellKind EditorBoard::At(int x, int y) const {
  return Contains(x, y) ? cells_[Index(x, y)] : CellKind::EMPTY;
}

// Cells past the border read as EMPTY through At, so a wall in a corner needs no special case.
// Diagonal neighbours do not count.
bool EditorBoard::IsLoneWall(int x, int y) const {
  if (At(x, y) != CellKind::WALL) return false;
  return At(x - 1, y) != CellKind::WALL && At(x + 1, y) != CellKind::WALL &&
         At(x, y - 1) != CellKind::WALL && At(x, y + 1) != CellKind::WALL;
}

int EditorBoard::Count(CellKind kind) const {
  int n = 0;
  for (CellKind c : cells_) n += c == kind;
  return n;
}

// Must run before the write it guards. Outside a stroke strokeTouched_ stays false, so there each
// change gets its own snapshot. Any new change drops the redo steps.
void EditorBoard::Touch() {
  if (inStroke_ && strokeTouched_) return;
  undo_.push_back(Take());
  redo_.clear();
  strokeTouched_ = inStroke_;
}

// The refusals come before Touch, so repainting a cell with what it holds adds no undo step and
// keeps redo.
bool EditorBoard::Set(int x, int y, CellKind kind) {
  if (!Contains(x, y)) return false;
  if (kind == CellKind::KEY && !ModeHasKey(mode_)) return false;
  if (cells_[Index(x, y)] == kind) return false;
  Touch();
  cells_[Index(x, y)] = kind;
  changed_ = true;
  return true;
}

bool EditorBoard::SetLine(int x0, int y0, int x1, int y1, CellKind kind) {
  // Bresenham's walk, every cell of it.
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  bool changed = false;
  for (;;) {
    changed |= Set(x0, y0, kind);
    if (x0 == x1 && y0 == y1) break;
    // Both tests use this one value, so a step may go diagonally. From (0, 0) to (3, 1) the walk
    // sets (0, 0), (1, 0), (2, 1) and (3, 1).
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
  return changed;
}

bool EditorBoard::Resize(BoardSize size) {
  if (size == this->size() || size.width <= 0 || size.height <= 0) return false;
  Touch();
  // Index already uses the new width below, so the old cells are read from this copy with the old
  // width.
  Snapshot old = Take();
  width_ = size.width;
  height_ = size.height;
  cells_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
                CellKind::EMPTY);
  for (int y = 0; y < height_ && y < old.height; ++y) {
    for (int x = 0; x < width_ && x < old.width; ++x) {
      cells_[Index(x, y)] =
          old.cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(old.width) +
                    static_cast<std::size_t>(x)];
    }
  }
  changed_ = true;
  return true;
}

// Switching back does not return the erased keys; undo does, as a snapshot holds mode and cells
// together.
bool EditorBoard::SetMode(Mode mode) {
  if (mode == mode_) return false;
  Touch();
  mode_ = mode;
  if (!ModeHasKey(mode)) {
    for (CellKind& c : cells_) {
      if (c == CellKind::KEY) c = CellKind::EMPTY;
    }
  }
  changed_ = true;
  return true;
}

void EditorBoard::BeginStroke() {
  inStroke_ = true;
  strokeTouched_ = false;
}

void EditorBoard::EndStroke() {
  inStroke_ = false;
  strokeTouched_ = false;
}

void EditorBoard::Restore(const Snapshot& s) {
  width_ = s.width;
  height_ = s.height;
  mode_ = s.mode;
  cells_ = s.cells;
  changed_ = true;
}

bool EditorBoard::Undo() {
  if (undo_.empty()) return false;
  EndStroke();
  redo_.push_back(Take());
  Restore(undo_.back());
  undo_.pop_back();
  return true;
}

bool EditorBoard::Redo() {
  if (redo_.empty()) return false;
  EndStroke();
  // Pushed directly, not through Touch, which would clear the redo steps still to be walked.
  undo_.push_back(Take());
  Restore(redo_.back());
  redo_.pop_back();
  return true;
}

}  // namespace tw
