// tiltwick-icon: draws the launcher icon at the desktop's usual sizes (or the sizes given:
// the web page wants 192 and 512), at build time, into OUT/hicolor/NxN/apps/NAME.png. The icon is
// the game's own picture code, so there is no binary art to keep in step with the pieces.
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "scenes/Pictures.h"

int main(int argc, char** argv) {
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
    std::fprintf(stderr, "usage: tiltwick-icon OUT_DIR NAME [SIZE,SIZE,...]\n");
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
    auto picture = tw::AppIconPicture(size);
    std::string error;
    if (ec || !tw::SavePng((dir / (name + ".png")).string(), picture->width, picture->height,
                           picture->rgba, error)) {
      std::fprintf(stderr, "tiltwick-icon: %s\n", ec ? ec.message().c_str() : error.c_str());
      return 1;
    }
  }
  return 0;
}
