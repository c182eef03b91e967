// SPDX-License-Identifier: MIT
#include "TextMap.h"

#include <cstddef>

namespace tw {

namespace {

// Turns rows of text into an image: MapFromText sizes the image from the rows, fills it white and
// asks ColourOf for the colour of each character it copies.
Color ColourOf(char c) {
  switch (c) {
    case '#':
      return Color::Black();
    case 'B':
      return {0, 0, 1, 1};
    case 'E':
      return {1, 0, 0, 1};
    case 'T':
      return {0, 1, 0, 1};
    case 'P':
      return {1, 1, 0, 1};
    case 'X':
      return {1, 0, 1, 1};
    case 'K':
      return {0, 1, 1, 1};
    default:
      return Color::White();
  }
}

}  // namespace

Image MapFromText(const std::vector<std::string>& rows) {
  const int height = static_cast<int>(rows.size());
  const int width = height ? static_cast<int>(rows[0].size()) : 0;
  Image image = Image::Filled(width, height, Color::White());
  for (int row = 0; row < height; ++row) {
    const std::string& line = rows[static_cast<std::size_t>(row)];
    // The first row sets the width, so characters beyond it in a longer row are dropped.
    for (int x = 0; x < width && x < static_cast<int>(line.size()); ++x) {
      // Image rows count up from the bottom: of 3 text rows, the first goes to y = 2.
      image.SetPixel(x, height - 1 - row, ColourOf(line[static_cast<std::size_t>(x)]));
    }
  }
  return image;
}

}  // namespace tw
