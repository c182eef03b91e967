// SPDX-License-Identifier: MIT
// A picture read into memory as float RGBA, with the map decoders' conventions: (0, 0) is
// the bottom-left pixel, channels are n/255 (n/65535 for 16-bit files), and a read outside
// the picture clamps to the nearest edge pixel.
#pragma once

#include <string>
#include <vector>

#include "platform/Math.h"

namespace tw {

class Image {
 public:
  Image() = default;
  // `pixels` row by row from the bottom row up, width x height entries.
  Image(int width, int height, std::vector<Color> pixels, std::string name = {})
      : width_(width), height_(height), pixels_(std::move(pixels)), name_(std::move(name)) {}
  // A width x height picture of one colour.
  static Image Filled(int width, int height, Color color, std::string name = {}) {
    return Image(width, height,
                 std::vector<Color>(
                     static_cast<std::size_t>(width) * static_cast<std::size_t>(height), color),
                 std::move(name));
  }

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }  // the file it came from, if any
  bool empty() const { return width_ <= 0 || height_ <= 0; }

  Color GetPixel(int x, int y) const {
    if (empty()) return {0, 0, 0, 0};
    x = x < 0 ? 0 : (x >= width_ ? width_ - 1 : x);
    y = y < 0 ? 0 : (y >= height_ ? height_ - 1 : y);
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
  }
  void SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
            static_cast<std::size_t>(x)] = c;
  }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Color> pixels_;
  std::string name_;
};

}  // namespace tw
