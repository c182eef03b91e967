// SPDX-License-Identifier: MIT
#include "platform/backend/FontFinder.h"

#ifdef __EMSCRIPTEN__

namespace tw {

// No fontconfig in a browser: the page ships DejaVu Sans, cut down to the characters the
// game shows in all its languages (scripts/web-font proves that every one of them is in it).
const std::vector<FontFace>& SansSerifFaces(bool bold) {
  static const std::vector<FontFace> regular{{"/font/DejaVuSans.ttf", 0}};
  static const std::vector<FontFace> boldFace{{"/font/DejaVuSans-Bold.ttf", 0}};
  return bold ? boldFace : regular;
}

const FontFace& SansSerifFont(bool bold) { return SansSerifFaces(bold).front(); }

std::vector<FontFace> FindSansSerifFaces(const std::string&, bool bold) {
  return SansSerifFaces(bold);
}

}  // namespace tw

#else

#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "platform/Catalogue.h"

namespace tw {

namespace {

// Enough fallbacks for any script a level's name may be written in; fontconfig's sorted
// list, trimmed of faces that add nothing, is rarely longer.
constexpr std::size_t kMaxFaces = 16;

bool Drawable(const std::string& path) {
  // What SDL_ttf (FreeType) opens as outlines: no bitmap-only or Type 1 faces.
  auto ends = [&](const char* tail) {
    std::string t = tail;
    if (path.size() < t.size()) return false;
    std::string end = path.substr(path.size() - t.size());
    std::transform(end.begin(), end.end(), end.begin(), [](unsigned char c) {
      return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return end == t;
  };
  return ends(".ttf") || ends(".otf") || ends(".ttc") || ends(".otc");
}

std::vector<FontFace> Sorted(FcConfig* config, const char* name) {
  std::vector<FontFace> faces;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
  if (!pattern) return faces;
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcFontSet* set = FcFontSort(config, pattern, FcTrue, nullptr, &result);
  FcPatternDestroy(pattern);
  if (!set) return faces;
  // The letters, digits and punctuation every label is made of.
  FcCharSet* latin = FcCharSetCreate();
  for (FcChar32 c = 0x20; c < 0x7F; ++c) FcCharSetAddChar(latin, c);
  std::size_t first = faces.size();
  bool haveLatin = false;
  std::vector<std::string> families;  // one face of each: the others are its other weights
  for (int i = 0; i < set->nfont && faces.size() < kMaxFaces; ++i) {
    FcPattern* font = set->fonts[i];
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) continue;
    FontFace face{reinterpret_cast<const char*>(file), 0};
    if (!Drawable(face.path)) continue;
    // Upright faces only, as labels are: a slanted one would stand out in the middle of one.
    int slant = FC_SLANT_ROMAN;
    if (FcPatternGetInteger(font, FC_SLANT, 0, &slant) == FcResultMatch &&
        slant != FC_SLANT_ROMAN) {
      continue;
    }
    FcChar8* family = nullptr;
    std::string familyName;
    if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch && family) {
      familyName = reinterpret_cast<const char*>(family);
    }
    if (std::find(families.begin(), families.end(), familyName) != families.end()) continue;
    families.push_back(familyName);
    int index = 0;
    if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
    FcCharSet* chars = nullptr;
    bool hasLatin = FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) == FcResultMatch && chars &&
                    FcCharSetIsSubset(latin, chars);
    if (hasLatin && !haveLatin) {
      haveLatin = true;
      faces.insert(faces.begin() + static_cast<std::ptrdiff_t>(first), face);
    } else {
      faces.push_back(face);
    }
  }
  FcCharSetDestroy(latin);
  FcFontSetDestroy(set);
  return faces;
}

std::vector<FontFace> Find(FcConfig* config, bool bold) {
  return Sorted(config, bold ? "sans-serif:bold" : "sans-serif");
}

struct Faces {
  std::vector<FontFace> regular;
  std::vector<FontFace> bold;
  Faces() {
    // A private configuration, destroyed at once, so nothing of fontconfig stays loaded.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return;
    regular = Find(config, false);
    bold = Find(config, true);
    FcConfigDestroy(config);
  }
};

const Faces& TheFaces() {
  static const Faces faces;
  return faces;
}

}  // namespace

const std::vector<FontFace>& SansSerifFaces(bool bold) {
  return bold ? TheFaces().bold : TheFaces().regular;
}

const FontFace& SansSerifFont(bool bold) {
  static const FontFace none;
  const std::vector<FontFace>& faces = SansSerifFaces(bold);
  return faces.empty() ? none : faces.front();
}

std::vector<FontFace> FindSansSerifFaces(const std::string& configFile, bool bold) {
  std::vector<FontFace> faces;
  FcConfig* config = FcConfigCreate();
  if (!config) return faces;
  if (FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(configFile.c_str()), FcTrue) &&
      FcConfigBuildFonts(config)) {
    faces = Find(config, bold);
  }
  FcConfigDestroy(config);
  return faces;
}

}  // namespace tw

#endif
