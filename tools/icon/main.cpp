// tiltwick-icon: draws the launcher icon at the desktop's usual sizes, at build time, into
// OUT/hicolor/NxN/apps/NAME.png. The icon is the game's own picture code, so there is no
// binary art to keep in step with the pieces.
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/PngFile.h"
#include "scenes/Pictures.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tiltwick-icon OUT_DIR NAME\n");
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path out = argv[1];
  const std::string name = argv[2];
  for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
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
