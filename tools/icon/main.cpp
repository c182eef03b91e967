// SPDX-License-Identifier: MIT
// tiltwick-icon: draws the launcher icon at the desktop's usual sizes (or the sizes given:
// the web page wants 192 and 512), at build time, into OUT/hicolor/NxN/apps/NAME.png. The icon is
// the game's own picture code, so there is no binary art to keep in step with the pieces.
// With --maskable first, the icons are for launchers that cut their own shape (a circle, a
// squircle): the picture sits small in the middle of a square of the game's background,
// inside the circle every such shape keeps.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "scenes/Palette.h"
#include "scenes/Pictures.h"

namespace {

// The picture at `size`, or for a maskable icon shrunk onto a full square of background:
// launchers keep at least the middle circle of 80% of the side, and the picture's square maze
// reaches into its corners, so it must be no wider than that circle's inscribed square (57%):
// at 54% its corners keep a margin for the smoothing of its edges.
std::vector<std::uint8_t> IconPixels(int size, bool maskable) {
  if (!maskable) return tw::AppIconPicture(size)->rgba;
  const int inner = size * 54 / 100;
  const auto picture = tw::AppIconPicture(inner);
  const tw::Color bg = tw::palette::kBackground;
  const std::uint8_t under[3] = {static_cast<std::uint8_t>(bg.r * 255 + 0.5f),
                                 static_cast<std::uint8_t>(bg.g * 255 + 0.5f),
                                 static_cast<std::uint8_t>(bg.b * 255 + 0.5f)};
  std::vector<std::uint8_t> out(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) *
                                4);
  const int at = (size - inner) / 2;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::uint8_t* px = &out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                               static_cast<std::size_t>(x)) *
                              4];
      const int ix = x - at;
      const int iy = y - at;
      const bool inside = ix >= 0 && iy >= 0 && ix < inner && iy < inner;
      const std::uint8_t* src =
          inside ? &picture->rgba[(static_cast<std::size_t>(iy) * static_cast<std::size_t>(inner) +
                                   static_cast<std::size_t>(ix)) *
                                  4]
                 : nullptr;
      const int alpha = src ? src[3] : 0;
      for (int c = 0; c < 3; ++c) {
        const int over = src ? src[c] : 0;
        px[c] = static_cast<std::uint8_t>((over * alpha + under[c] * (255 - alpha) + 127) / 255);
      }
      px[3] = 255;
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const bool maskable = argc > 1 && std::string(argv[1]) == "--maskable";
  if (maskable) {
    --argc;
    ++argv;
  }
  std::vector<int> sizes{16, 24, 32, 48, 64, 128, 256, 512};
  if (argc == 4) {
    sizes.clear();
    std::stringstream list(argv[3]);
    std::string item;
    while (std::getline(list, item, ',')) {
      int size = 0;
      if (std::sscanf(item.c_str(), "%d", &size) != 1 || size < 16 || size > 1024) {
        std::fprintf(stderr, "tiltwick-icon: a size is a whole number from 16 to 1024: %s\n",
                     item.c_str());
        return 2;
      }
      sizes.push_back(size);
    }
  }
  if ((argc != 3 && argc != 4) || sizes.empty()) {
    std::fprintf(stderr, "usage: tiltwick-icon [--maskable] OUT_DIR NAME [SIZE,SIZE,...]\n");
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path out = argv[1];
  const std::string name = argv[2];
  for (int size : sizes) {
    const std::string side = std::to_string(size);
    const fs::path dir = out / "hicolor" / (side + "x" + side) / "apps";
    std::error_code ec;
    fs::create_directories(dir, ec);
    const std::vector<std::uint8_t> pixels = IconPixels(size, maskable);
    std::string error;
    if (ec || !tw::SavePng((dir / (name + ".png")).string(), size, size, pixels, error)) {
      std::fprintf(stderr, "tiltwick-icon: %s\n", ec ? ec.message().c_str() : error.c_str());
      return 1;
    }
  }
  return 0;
}
