// SPDX-License-Identifier: MIT
#include "platform/backend/FontFinder.h"

#ifdef __EMSCRIPTEN__

namespace tw {

// No fontconfig in a browser: the page ships DejaVu Sans, cut down to the characters the
// game shows (scripts/web-font proves that every one of them is in it).
const FontFace& SansSerifFont(bool bold) {
  static const FontFace regular{"/font/DejaVuSans.ttf", 0};
  static const FontFace boldFace{"/font/DejaVuSans-Bold.ttf", 0};
  return bold ? boldFace : regular;
}

}  // namespace tw

#else

#include <fontconfig/fontconfig.h>

namespace tw {

namespace {

FontFace Match(FcConfig* config, const char* name) {
  FontFace face;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
  if (!pattern) return face;
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  if (match) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
      face.path = reinterpret_cast<const char*>(file);
      int index = 0;
      if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return face;
}

struct Faces {
  FontFace regular;
  FontFace bold;
  Faces() {
    // A private configuration, destroyed at once, so nothing of fontconfig stays loaded.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return;
    regular = Match(config, "sans-serif");
    bold = Match(config, "sans-serif:bold");
    FcConfigDestroy(config);
  }
};

}  // namespace

const FontFace& SansSerifFont(bool bold) {
  static const Faces faces;
  return bold ? faces.bold : faces.regular;
}

}  // namespace tw

#endif
