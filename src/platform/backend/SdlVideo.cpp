// The SDL render backend.
//
// A frame: bars (windowed), then the world - the camera's background and the sprites in
// sorting order - then the UI from LayoutUI. All geometry is computed in "view" pixels with
// SDL's top-left origin; the window's viewport puts the view in the middle of the window.
//
// Cost on the software renderer is dominated by pixels touched, so three things keep a frame
// of a few hundred wall sprites cheap:
//  - opaque pictures at full alpha are copied without blending (the same pixels, less work);
//  - a tinted sprite whose picture is one flat colour (a wall) is drawn as a filled
//    rectangle, measured a third cheaper there than a scaled, colour-modulated copy;
//  - the "still layer": sprites that have drawn identically for a while are drawn once into a
//    view-sized texture together with the background, and each frame starts by copying that
//    texture instead of clearing. Only sprites that move or change are drawn on top. A still
//    sprite that overlaps a moving sprite drawn before it stays out of the layer, so the
//    result is the same pixels as drawing everything in order.
#include "platform/backend/SdlVideo.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/PngFile.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "platform/backend/FontFinder.h"

namespace tw {

namespace {

// A sprite must draw the same for this many frames before it joins the still layer: with
// 50 physics steps a second and 60 frames, a rolling ball stands still one frame in six,
// and rebuilding the layer for that would cost more than it saves.
constexpr int kStillFrames = 20;
// Below this many still sprites the layer's copy costs about what it saves.
constexpr std::size_t kMinStillSprites = 12;
// Moving sprites are checked against every earlier moving sprite; past this many, the rest
// are drawn directly rather than spend the time.
constexpr std::size_t kMaxMovingChecked = 64;
// Cache entries not used for this many frames are dropped; the sweep runs this often.
constexpr std::uint64_t kTextureIdleFrames = 300;
constexpr std::uint64_t kTextIdleFrames = 120;
constexpr std::uint64_t kFontIdleFrames = 600;
constexpr std::uint64_t kSweepEvery = 60;
constexpr int kMaxFontPixels = 1024;
constexpr int kMaxCornerRadius = 512;
const SDL_Color kBarColour{12, 12, 16, 255};

std::uint8_t ToByte(float v) {
  if (!(v > 0)) return 0;  // also NaN
  if (v >= 1) return 255;
  return static_cast<std::uint8_t>(std::lround(v * 255.0f));
}

struct Rgba {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  friend bool operator==(Rgba p, Rgba q) {
    return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
  }
};

Rgba ToRgba(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

int Round(float v) { return static_cast<int>(std::lround(v)); }

bool Overlaps(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Everything that decides a sprite's pixels: equal signatures draw equal pixels.
struct SpriteSignature {
  std::uint64_t textureId = 0;
  SDL_Rect dst{};
  float angle = 0;
  SDL_FPoint centre{};
  int flip = SDL_FLIP_NONE;
  Rgba colour;

  friend bool operator==(const SpriteSignature& p, const SpriteSignature& q) {
    return p.textureId == q.textureId && p.dst.x == q.dst.x && p.dst.y == q.dst.y &&
           p.dst.w == q.dst.w && p.dst.h == q.dst.h && p.angle == q.angle &&
           p.centre.x == q.centre.x && p.centre.y == q.centre.y && p.flip == q.flip &&
           p.colour == q.colour;
  }
};

struct TextureEntry {
  SDL_Texture* texture = nullptr;
  bool opaque = false;   // every pixel at alpha 255
  bool uniform = false;  // every pixel the same: drawn as a filled rectangle
  Rgba texel;            // that pixel, when uniform
  std::uint64_t lastUsed = 0;
};

struct SpriteDraw {
  const SpriteRenderer* renderer = nullptr;
  int sortingOrder = 0;
  const TextureEntry* entry = nullptr;
  SpriteSignature sig;
  SDL_Rect bounds{};  // what it may touch, rotation included
};

struct TextEntry {
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
  std::uint64_t lastUsed = 0;
};

struct FontEntry {
  TTF_Font* font = nullptr;
  std::uint64_t lastUsed = 0;
};

struct StillState {
  SpriteSignature sig;
  int stableFrames = 0;
};

}  // namespace

struct SdlVideo::Impl {
  Engine& engine;
  VideoOptions options;
  bool videoStarted = false;
  bool ttfStarted = false;
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;  // headless target
  SDL_Renderer* renderer = nullptr;
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_Rect view{};                      // the game's screen: the headless target, or frameTexture
  SDL_Rect windowRect{};                // windowed: where the screen is shown, in output pixels
  SDL_Texture* frameTexture = nullptr;  // windowed: the game's screen, drawn off screen
  bool frameReadable = false;           // a drawn frame sits in the target
  std::uint64_t frameNumber = 0;
  Stats stats;

  std::unordered_map<std::uint64_t, TextureEntry> textures;

  // Still layer.
  bool stillLayerEnabled = true;
  SDL_Texture* stillTexture = nullptr;
  std::vector<SpriteSignature> stillKey;
  Rgba stillBackground;
  bool stillValid = false;
  std::unordered_map<const SpriteRenderer*, StillState> stillStates;
  std::unordered_map<const SpriteRenderer*, StillState> nextStillStates;

  // Text.
  std::vector<std::uint8_t> fontData[2];  // regular, bold
  FontFace faces[2];
  bool fontsLooked = false;
  bool fontsMissing = false;
  bool syntheticBold = false;
  std::map<std::pair<int, bool>, FontEntry> fonts;
  std::unordered_map<std::string, TextEntry> texts;

  std::map<int, SDL_Texture*> corners;  // rounded-corner discs by radius in pixels

  // Per-frame scratch, kept to avoid reallocating.
  std::vector<Component*> components;
  std::vector<SpriteDraw> draws;

  explicit Impl(Engine& e) : engine(e) {}
  ~Impl();

  // Some drivers lose render targets (and on a device reset every texture) when a window
  // changes mode; SDL says so with an event, whoever polls it.
  static int SDLCALL WatchEvents(void* self, SDL_Event* event);
  bool watching = false;
  void ForgetTextures();

  bool Start(std::string& error);
  void UpdateView();
  void DrawFrame();
  void DrawWorld(const Camera& cam);
  void CollectSprites(const Camera& cam);
  void DrawSprite(const SpriteDraw& d);
  void DrawUI();
  void DrawRect(const SDL_Rect& r, Rgba c);
  void DrawRoundedRect(const SDL_Rect& r, int radius, Rgba c);
  void DrawText(const Text& text, const UIElement& el);
  const TextureEntry* TextureFor(const Texture& tex);
  TTF_Font* FontFor(int pixels, bool bold);
  bool LoadFonts();
  SDL_Texture* CornerTexture(int radius);
  void Sweep();
  bool ReadTopDown(const SDL_Rect& viewRect, std::uint8_t* rgba);
  void DropStillLayer();
};

int SDLCALL SdlVideo::Impl::WatchEvents(void* self, SDL_Event* event) {
  auto* impl = static_cast<Impl*>(self);
  if (event->type == SDL_RENDER_TARGETS_RESET) {
    impl->stillValid = false;
    impl->frameReadable = false;  // the screen texture lost its picture
  }
  if (event->type == SDL_RENDER_DEVICE_RESET) impl->ForgetTextures();
  return 0;
}

void SdlVideo::Impl::ForgetTextures() {
  for (auto& [id, entry] : textures) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  }
  textures.clear();
  for (auto& [key, entry] : texts) SDL_DestroyTexture(entry.texture);
  texts.clear();
  for (auto& [radius, texture] : corners) {
    if (texture) SDL_DestroyTexture(texture);
  }
  corners.clear();
  DropStillLayer();
  if (frameTexture) SDL_DestroyTexture(frameTexture);
  frameTexture = nullptr;
  frameReadable = false;
  if (window && renderer) UpdateView();  // a new screen texture, when the renderer lives on
}

SdlVideo::Impl::~Impl() {
  if (watching) SDL_DelEventWatch(&Impl::WatchEvents, this);
  SDL_Window* closing = window;
  window = nullptr;  // no new screen texture while tearing down
  ForgetTextures();
  window = closing;
  for (auto& [key, entry] : fonts) TTF_CloseFont(entry.font);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  if (surface) SDL_FreeSurface(surface);
  if (ttfStarted) TTF_Quit();
  if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlVideo::Impl::Start(std::string& error) {
  if (options.width <= 0 || options.height <= 0 || options.width > 16384 ||
      options.height > 16384) {
    error = "video: size " + std::to_string(options.width) + "x" + std::to_string(options.height) +
            " is not usable";
    return false;
  }
  if (options.headless) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32,
                                             SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
      error = std::string("video: cannot make an offscreen target: ") + SDL_GetError();
      return false;
    }
    renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
      error = std::string("video: cannot make a software renderer: ") + SDL_GetError();
      return false;
    }
  } else {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("video: no display (") + SDL_GetError() + ")";
      return false;
    }
    videoStarted = true;
    // A window larger than the screen would be cut off: shrink it, keeping the aspect. The
    // view keeps the requested aspect whatever the window's size.
    int w = options.width;
    int h = options.height;
    SDL_Rect usable;
    if (!options.fullscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 &&
        usable.h > 0 && (w > usable.w || h > usable.h)) {
      double fit = std::min(static_cast<double>(usable.w) / w, static_cast<double>(usable.h) / h);
      w = std::max(1, static_cast<int>(w * fit));
      h = std::max(1, static_cast<int>(h * fit));
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window =
        SDL_CreateWindow("Tiltwick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window) {
      error = std::string("video: cannot open a window (") + SDL_GetError() + ")";
      return false;
    }
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
      error = std::string("video: cannot make a renderer for the window (") + SDL_GetError() + ")";
      return false;
    }
    SDL_AddEventWatch(&Impl::WatchEvents, this);
    watching = true;
  }
  if (TTF_Init() == 0) {
    ttfStarted = true;
  } else {
    engine.device().Log(std::string("warning: text is off, SDL_ttf failed: ") + TTF_GetError());
    fontsLooked = fontsMissing = true;
  }
  UpdateView();
  return true;
}

void SdlVideo::Impl::UpdateView() {
  int w = 0;
  int h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
    w = options.width;
    h = options.height;
  }
  outputWidth = w;
  outputHeight = h;
  if (!window) {
    view = {0, 0, w, h};
  } else {
    view = {0, 0, std::max(1, options.screenWidth), std::max(1, options.screenHeight)};
    // Largest rectangle of the screen's aspect that fits the window, centred.
    double aspect = static_cast<double>(view.w) / view.h;
    int vw = w;
    int vh = static_cast<int>(std::lround(w / aspect));
    if (vh > h) {
      vh = h;
      vw = static_cast<int>(std::lround(h * aspect));
    }
    vw = std::max(1, std::min(vw, w));
    vh = std::max(1, std::min(vh, h));
    windowRect = {(w - vw) / 2, (h - vh) / 2, vw, vh};
    if (!frameTexture) {
      frameTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                       view.w, view.h);
      if (frameTexture) SDL_SetTextureScaleMode(frameTexture, SDL_ScaleModeLinear);
    }
  }
  Camera& cam = engine.mainCamera();
  cam.pixelWidth = view.w;
  cam.pixelHeight = view.h;
  engine.device().screenWidth = view.w;
  engine.device().screenHeight = view.h;
  if (stillTexture) {
    int tw = 0;
    int th = 0;
    SDL_QueryTexture(stillTexture, nullptr, nullptr, &tw, &th);
    if (tw != view.w || th != view.h) DropStillLayer();
  }
  frameReadable = false;
}

void SdlVideo::Impl::DropStillLayer() {
  if (stillTexture) SDL_DestroyTexture(stillTexture);
  stillTexture = nullptr;
  stillValid = false;
  stillKey.clear();
}

// ---------------------------------------------------------------- textures

const TextureEntry* SdlVideo::Impl::TextureFor(const Texture& tex) {
  auto it = textures.find(tex.id);
  if (it != textures.end()) {
    it->second.lastUsed = frameNumber;
    return it->second.texture ? &it->second : nullptr;
  }
  TextureEntry entry;
  entry.lastUsed = frameNumber;
  std::size_t count = static_cast<std::size_t>(std::max(tex.width, 0)) *
                      static_cast<std::size_t>(std::max(tex.height, 0));
  // A picture whose pixels do not match its size is drawn as nothing rather than read past
  // its end; the entry remembers that, so it is not looked at again every frame.
  if (count > 0 && tex.rgba.size() >= count * 4) {
    std::vector<Uint32> argb(count);
    const std::uint8_t* p = tex.rgba.data();
    entry.opaque = true;
    entry.uniform = true;
    for (std::size_t i = 0; i < count; ++i, p += 4) {
      argb[i] = (static_cast<Uint32>(p[3]) << 24) | (static_cast<Uint32>(p[0]) << 16) |
                (static_cast<Uint32>(p[1]) << 8) | static_cast<Uint32>(p[2]);
      if (p[3] != 255) entry.opaque = false;
      if (argb[i] != argb[0]) entry.uniform = false;
    }
    entry.texel = {tex.rgba[0], tex.rgba[1], tex.rgba[2], tex.rgba[3]};
    entry.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                      tex.width, tex.height);
    if (entry.texture) {
      SDL_UpdateTexture(entry.texture, nullptr, argb.data(), tex.width * 4);
      SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    }
  }
  auto [slot, inserted] = textures.emplace(tex.id, entry);
  return slot->second.texture ? &slot->second : nullptr;
}

void SdlVideo::Impl::Sweep() {
  if (frameNumber % kSweepEvery != 0) return;
  for (auto it = textures.begin(); it != textures.end();) {
    if (frameNumber - it->second.lastUsed > kTextureIdleFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = textures.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = texts.begin(); it != texts.end();) {
    if (frameNumber - it->second.lastUsed > kTextIdleFrames) {
      SDL_DestroyTexture(it->second.texture);
      it = texts.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = fonts.begin(); it != fonts.end();) {
    if (frameNumber - it->second.lastUsed > kFontIdleFrames) {
      TTF_CloseFont(it->second.font);
      it = fonts.erase(it);
    } else {
      ++it;
    }
  }
}

// ---------------------------------------------------------------- world

void SdlVideo::Impl::CollectSprites(const Camera& cam) {
  draws.clear();
  if (!(cam.orthographicSize > 0)) return;
  float unitsToPixels = static_cast<float>(view.h) / (2 * cam.orthographicSize);
  const SDL_Rect whole{0, 0, view.w, view.h};
  engine.CollectActiveComponents(components);
  for (Component* comp : components) {
    auto* sr = dynamic_cast<SpriteRenderer*>(comp);
    if (!sr || !sr->sprite || !sr->sprite->texture) continue;
    const Sprite& sprite = *sr->sprite;
    const Texture& tex = *sprite.texture;
    if (tex.width <= 0 || tex.height <= 0 || !(sprite.pixelsPerUnit > 0)) continue;
    Rgba colour = ToRgba(sr->color * sr->materialColor);
    if (colour.a == 0) continue;

    const SceneObject& obj = sr->gameObject();
    Vec3 scale = obj.LossyScale();
    float wPx =
        static_cast<float>(tex.width) / sprite.pixelsPerUnit * std::fabs(scale.x) * unitsToPixels;
    float hPx =
        static_cast<float>(tex.height) / sprite.pixelsPerUnit * std::fabs(scale.y) * unitsToPixels;
    if (!(wPx > 0) || !(hPx > 0) || !std::isfinite(wPx) || !std::isfinite(hPx)) continue;
    bool flipX = scale.x < 0;
    bool flipY = scale.y < 0;
    // A mirrored picture turns about its pivot: the pivot's share of the quad swaps sides.
    float pivotX = flipX ? 1 - sprite.pivot.x : sprite.pivot.x;
    float pivotY = flipY ? 1 - sprite.pivot.y : sprite.pivot.y;
    Vec3 screen = cam.WorldToScreenPoint(obj.Position());
    float pivotSdlY = static_cast<float>(view.h) - screen.y;
    float left = screen.x - pivotX * wPx;
    float top = pivotSdlY - (1 - pivotY) * hPx;
    if (!std::isfinite(left) || !std::isfinite(top) || std::fabs(left) > 1e6f ||
        std::fabs(top) > 1e6f) {
      continue;
    }
    // Edges are rounded, not position and size, so tiles that share an edge meet exactly.
    int x0 = Round(left);
    int y0 = Round(top);
    int x1 = Round(left + wPx);
    int y1 = Round(top + hPx);
    if (x1 <= x0 || y1 <= y0) continue;

    SpriteDraw d;
    d.renderer = sr;
    d.sortingOrder = sr->sortingOrder;
    d.sig.textureId = tex.id;
    d.sig.dst = {x0, y0, x1 - x0, y1 - y0};
    d.sig.flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    d.sig.colour = colour;
    float rot = std::fmod(obj.WorldRotationZ(), 360.0f);
    if (rot != 0 && std::isfinite(rot)) {
      d.sig.angle = -rot;  // SDL turns clockwise with y down; the world turns anticlockwise
      // Turning about the picture's middle keeps a spinning piece in its cell.
      const float cx = sr->turnAboutCentre ? 0.5f * static_cast<float>(x0 + x1) : screen.x;
      const float cy = sr->turnAboutCentre ? 0.5f * static_cast<float>(y0 + y1) : pivotSdlY;
      d.sig.centre = {cx - static_cast<float>(x0), cy - static_cast<float>(y0)};
      // The turned quad's bounding box, for culling and the still layer's overlap test.
      float rad = rot * 0.017453292f;
      float c = std::cos(rad);
      float s = std::sin(rad);
      float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
      const float xs[2] = {static_cast<float>(x0), static_cast<float>(x1)};
      const float ys[2] = {static_cast<float>(y0), static_cast<float>(y1)};
      for (float px : xs) {
        for (float py : ys) {
          float dx = px - cx;
          float dy = py - cy;
          float rx = cx + dx * c + dy * s;
          float ry = cy - dx * s + dy * c;
          minX = std::min(minX, rx);
          maxX = std::max(maxX, rx);
          minY = std::min(minY, ry);
          maxY = std::max(maxY, ry);
        }
      }
      d.bounds = {static_cast<int>(std::floor(minX)) - 1, static_cast<int>(std::floor(minY)) - 1,
                  static_cast<int>(std::ceil(maxX - minX)) + 3,
                  static_cast<int>(std::ceil(maxY - minY)) + 3};
    } else {
      d.bounds = d.sig.dst;
    }
    if (!Overlaps(d.bounds, whole)) continue;
    d.entry = TextureFor(tex);
    if (!d.entry) continue;
    draws.push_back(d);
  }
  std::stable_sort(draws.begin(), draws.end(), [](const SpriteDraw& a, const SpriteDraw& b) {
    return a.sortingOrder < b.sortingOrder;
  });
}

void SdlVideo::Impl::DrawSprite(const SpriteDraw& d) {
  const TextureEntry& e = *d.entry;
  const SpriteSignature& s = d.sig;
  // A flat picture under a tint is a filled rectangle: cheaper for the software renderer
  // than a colour-modulated scaled copy. Untinted and opaque, the plain copy is cheaper still.
  bool untinted = s.colour == Rgba{} && e.opaque;
  if (e.uniform && s.angle == 0 && !untinted) {
    // SDL's own colour modulation: texel x mod / 255, in integers.
    Rgba c{static_cast<std::uint8_t>(e.texel.r * s.colour.r / 255),
           static_cast<std::uint8_t>(e.texel.g * s.colour.g / 255),
           static_cast<std::uint8_t>(e.texel.b * s.colour.b / 255),
           static_cast<std::uint8_t>(e.texel.a * s.colour.a / 255)};
    if (c.a == 0) return;
    DrawRect(s.dst, c);
    return;
  }
  SDL_SetTextureColorMod(e.texture, s.colour.r, s.colour.g, s.colour.b);
  SDL_SetTextureAlphaMod(e.texture, s.colour.a);
  // An opaque picture at full alpha needs no blending, unless turned: then the corners of
  // its bounding box are transparent.
  bool blend = !e.opaque || s.colour.a != 255 || s.angle != 0;
  SDL_SetTextureBlendMode(e.texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  if (s.angle == 0 && s.flip == SDL_FLIP_NONE) {
    SDL_RenderCopy(renderer, e.texture, nullptr, &s.dst);
  } else {
    SDL_FRect dst{static_cast<float>(s.dst.x), static_cast<float>(s.dst.y),
                  static_cast<float>(s.dst.w), static_cast<float>(s.dst.h)};
    SDL_RenderCopyExF(renderer, e.texture, nullptr, &dst, static_cast<double>(s.angle),
                      s.angle != 0 ? &s.centre : nullptr, static_cast<SDL_RendererFlip>(s.flip));
  }
}

void SdlVideo::Impl::DrawWorld(const Camera& cam) {
  Rgba bg = ToRgba(cam.backgroundColor);
  bg.a = 255;  // the screen has nothing behind it to show through
  CollectSprites(cam);
  stats = {};

  // Which sprites have drawn the same for long enough to join the still layer.
  nextStillStates.clear();
  std::vector<const SpriteDraw*> still;
  std::vector<const SpriteDraw*> moving;
  std::vector<SDL_Rect> movingBounds;
  bool giveUp = !stillLayerEnabled;
  for (const SpriteDraw& d : draws) {
    int stable = 0;
    auto it = stillStates.find(d.renderer);
    if (it != stillStates.end() && it->second.sig == d.sig) stable = it->second.stableFrames + 1;
    nextStillStates[d.renderer] = {d.sig, stable};
    bool isStill = !giveUp && stable >= kStillFrames;
    if (isStill) {
      for (const SDL_Rect& r : movingBounds) {
        if (Overlaps(r, d.bounds)) {
          isStill = false;
          break;
        }
      }
    }
    if (isStill) {
      still.push_back(&d);
    } else {
      moving.push_back(&d);
      movingBounds.push_back(d.bounds);
      if (movingBounds.size() > kMaxMovingChecked) giveUp = true;
    }
  }
  stillStates.swap(nextStillStates);

  const SDL_Rect whole{0, 0, view.w, view.h};
  auto drawEverything = [&] {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
    SDL_RenderFillRect(renderer, &whole);  // not Clear: that would paint the window's bars
    for (const SpriteDraw& d : draws) DrawSprite(d);
    stats.spritesDrawn = static_cast<int>(draws.size());
  };
  if (still.size() < kMinStillSprites) {
    drawEverything();
    return;
  }

  bool same = stillValid && stillBackground == bg && stillKey.size() == still.size();
  for (std::size_t i = 0; same && i < still.size(); ++i) same = stillKey[i] == still[i]->sig;
  if (!same) {
    if (!stillTexture) {
      stillTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                       view.w, view.h);
    }
    if (!stillTexture || SDL_SetRenderTarget(renderer, stillTexture) != 0) {
      // No render targets here: draw everything, every frame.
      DropStillLayer();
      stillLayerEnabled = false;
      drawEverything();
      return;
    }
    SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer);
    for (const SpriteDraw* d : still) DrawSprite(*d);
    SDL_SetRenderTarget(renderer, frameTexture);  // the screen again (nullptr headless)
    SDL_RenderSetViewport(renderer, nullptr);
    stillKey.clear();
    for (const SpriteDraw* d : still) stillKey.push_back(d->sig);
    stillBackground = bg;
    stillValid = true;
    stats.cacheRebuilt = true;
  }
  SDL_SetTextureBlendMode(stillTexture, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(renderer, stillTexture, nullptr, &whole);
  for (const SpriteDraw* d : moving) DrawSprite(*d);
  stats.spritesDrawn = static_cast<int>(moving.size());
  stats.spritesFromCache = static_cast<int>(still.size());
}

// ---------------------------------------------------------------- UI

void SdlVideo::Impl::DrawRect(const SDL_Rect& r, Rgba c) {
  if (c.a == 0 || r.w <= 0 || r.h <= 0) return;
  SDL_SetRenderDrawBlendMode(renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
  SDL_RenderFillRect(renderer, &r);
}

SDL_Texture* SdlVideo::Impl::CornerTexture(int radius) {
  auto it = corners.find(radius);
  if (it != corners.end()) return it->second;
  // A white disc 2r across with an antialiased rim; its quarters are the four corners.
  int size = radius * 2;
  std::vector<Uint32> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
  float r = static_cast<float>(radius);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float dx = static_cast<float>(x) + 0.5f - r;
      float dy = static_cast<float>(y) + 0.5f - r;
      float coverage = Clamp01(r - std::sqrt(dx * dx + dy * dy) + 0.5f);
      Uint32 a = static_cast<Uint32>(std::lround(coverage * 255.0f));
      pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
             static_cast<std::size_t>(x)] = (a << 24) | 0xFFFFFFu;
    }
  }
  SDL_Texture* t =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size, size);
  if (t) {
    SDL_UpdateTexture(t, nullptr, pixels.data(), size * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  }
  corners[radius] = t;
  return t;
}

void SdlVideo::Impl::DrawRoundedRect(const SDL_Rect& r, int radius, Rgba c) {
  radius = std::min({radius, r.w / 2, r.h / 2, kMaxCornerRadius});
  SDL_Texture* corner = radius > 0 ? CornerTexture(radius) : nullptr;
  if (!corner) {
    DrawRect(r, c);
    return;
  }
  // Four corners from the disc and three bands that tile the rest exactly, so a translucent
  // panel is blended once everywhere.
  SDL_SetTextureColorMod(corner, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(corner, c.a);
  const int q = radius;
  const int x1 = r.x + r.w;
  const int y1 = r.y + r.h;
  const SDL_Rect srcs[4] = {{0, 0, q, q}, {q, 0, q, q}, {0, q, q, q}, {q, q, q, q}};
  const SDL_Rect dsts[4] = {
      {r.x, r.y, q, q}, {x1 - q, r.y, q, q}, {r.x, y1 - q, q, q}, {x1 - q, y1 - q, q, q}};
  for (int i = 0; i < 4; ++i) SDL_RenderCopy(renderer, corner, &srcs[i], &dsts[i]);
  DrawRect({r.x + q, r.y, r.w - 2 * q, q}, c);
  DrawRect({r.x + q, y1 - q, r.w - 2 * q, q}, c);
  DrawRect({r.x, r.y + q, r.w, r.h - 2 * q}, c);
}

bool SdlVideo::Impl::LoadFonts() {
  if (fontsLooked) return !fontsMissing;
  fontsLooked = true;
  for (int i = 0; i < 2; ++i) {
    faces[i] = SansSerifFont(i == 1);
    if (faces[i].path.empty()) continue;
    SDL_RWops* rw = SDL_RWFromFile(faces[i].path.c_str(), "rb");
    if (!rw) continue;
    Sint64 size = SDL_RWsize(rw);
    if (size > 0 && size < (64 << 20)) {
      fontData[i].resize(static_cast<std::size_t>(size));
      if (SDL_RWread(rw, fontData[i].data(), 1, fontData[i].size()) != fontData[i].size()) {
        fontData[i].clear();
      }
    }
    SDL_RWclose(rw);
  }
  if (fontData[0].empty() && !fontData[1].empty()) {
    fontData[0] = fontData[1];
    faces[0] = faces[1];
  }
  if (fontData[0].empty()) {
    fontsMissing = true;
    engine.device().Log(
        "warning: no sans-serif font found through fontconfig; labels are not drawn");
    return false;
  }
  // No bold face (or the same file): embolden the regular one.
  if (fontData[1].empty() || faces[1].path == faces[0].path) {
    fontData[1].clear();
    syntheticBold = true;
  }
  return true;
}

TTF_Font* SdlVideo::Impl::FontFor(int pixels, bool bold) {
  auto key = std::make_pair(pixels, bold);
  auto it = fonts.find(key);
  if (it != fonts.end()) {
    it->second.lastUsed = frameNumber;
    return it->second.font;
  }
  if (!LoadFonts()) return nullptr;
  int face = bold && !syntheticBold ? 1 : 0;
  const std::vector<std::uint8_t>& data = fontData[face];
  SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
  TTF_Font* font = rw ? TTF_OpenFontIndexRW(rw, 1, pixels, faces[face].index) : nullptr;
  if (font) {
    if (bold && syntheticBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  } else if (!fontsMissing) {
    fontsMissing = true;  // one warning, then no text
    engine.device().Log("warning: cannot open font " + faces[face].path + ": " + TTF_GetError() +
                        "; labels are not drawn");
    return nullptr;
  }
  fonts[key] = {font, frameNumber};
  return font;
}

void SdlVideo::Impl::DrawText(const Text& text, const UIElement& el) {
  if (!text.shown || text.text.empty() || fontsMissing) return;
  Rgba c = ToRgba(text.color);
  if (c.a == 0) return;
  float px = text.fontSize * el.scale;
  if (!(px >= 1)) return;
  int pixels = std::min(Round(px), kMaxFontPixels);
  bool multiline = text.text.find('\n') != std::string::npos;
  int align = static_cast<int>(text.alignment);
  std::string key;
  key.reserve(text.text.size() + 16);
  key += std::to_string(pixels);
  key += text.bold ? 'b' : 'r';
  key += multiline ? static_cast<char>('0' + align) : '-';
  key += '\x1f';
  key += text.text;
  TextEntry* entry = nullptr;
  auto it = texts.find(key);
  if (it != texts.end()) {
    entry = &it->second;
  } else {
    TTF_Font* font = FontFor(pixels, text.bold);
    if (!font) return;
    // White glyphs, tinted per draw: one texture serves every colour of a label.
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = nullptr;
    if (multiline) {
      TTF_SetFontWrappedAlign(font, text.alignment == TextAlign::LEFT ? TTF_WRAPPED_ALIGN_LEFT
                                    : text.alignment == TextAlign::RIGHT
                                        ? TTF_WRAPPED_ALIGN_RIGHT
                                        : TTF_WRAPPED_ALIGN_CENTER);
      s = TTF_RenderUTF8_Blended_Wrapped(font, text.text.c_str(), white, 0);
    } else {
      s = TTF_RenderUTF8_Blended(font, text.text.c_str(), white);
    }
    TextEntry made;
    if (s) {
      made.texture = SDL_CreateTextureFromSurface(renderer, s);
      made.width = s->w;
      made.height = s->h;
      SDL_FreeSurface(s);
    }
    if (!made.texture) return;  // text SDL_ttf cannot shape (bad UTF-8, far too wide)
    SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
    entry = &texts.emplace(std::move(key), made).first->second;
  }
  entry->lastUsed = frameNumber;

  const ScreenRect& r = el.rect;
  float x = r.x;
  if (text.alignment == TextAlign::CENTER) {
    x = r.x + (r.width - static_cast<float>(entry->width)) * 0.5f;
  } else if (text.alignment == TextAlign::RIGHT) {
    x = r.x + r.width - static_cast<float>(entry->width);
  }
  float centreY = static_cast<float>(view.h) - (r.y + r.height * 0.5f);
  SDL_Rect dst{Round(x), Round(centreY - static_cast<float>(entry->height) * 0.5f), entry->width,
               entry->height};
  SDL_SetTextureColorMod(entry->texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(entry->texture, c.a);
  SDL_RenderCopy(renderer, entry->texture, nullptr, &dst);
}

void SdlVideo::Impl::DrawUI() {
  std::vector<UIElement> elements = LayoutUI(engine, view.w, view.h);
  if (elements.empty()) return;

  // The button a press would reach now, as the dispatcher finds it: it shows pressed.
  const SceneObject* pressed = nullptr;
  Input& input = engine.input();
  if (input.PointerDown()) {
    Vec2 p = input.PointerPosition();
    if (const Button* b = ButtonUnder(elements, p)) pressed = &b->gameObject();
  }

  const float vh = static_cast<float>(view.h);
  for (const UIElement& el : elements) {
    const SceneObject& obj = *el.object;
    const UIImage* image = obj.GetComponent<UIImage>();
    const Slider* slider = obj.GetComponent<Slider>();
    const Text* text = obj.GetComponent<Text>();
    if (!image && !slider && !text) continue;
    const ScreenRect& r = el.rect;
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) ||
        !std::isfinite(r.height) || std::fabs(r.x) > 1e6f || std::fabs(r.y) > 1e6f ||
        std::fabs(r.width) > 1e6f || std::fabs(r.height) > 1e6f) {
      continue;
    }
    int x0 = Round(r.x);
    int x1 = Round(r.x + r.width);
    int y0 = Round(vh - (r.y + r.height));
    int y1 = Round(vh - r.y);
    SDL_Rect box{x0, y0, x1 - x0, y1 - y0};

    if (image) {
      Color colour = image->color;
      if (&obj == pressed) colour = colour * obj.GetComponent<Button>()->pressedTint;
      Rgba c = ToRgba(colour);
      const Texture* tex =
          image->sprite && image->sprite->texture ? image->sprite->texture.get() : nullptr;
      if (c.a > 0 && box.w > 0 && box.h > 0) {
        if (tex) {
          if (const TextureEntry* e = TextureFor(*tex)) {
            SDL_SetTextureColorMod(e->texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(e->texture, c.a);
            SDL_SetTextureBlendMode(
                e->texture, e->opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_RenderCopy(renderer, e->texture, nullptr, &box);
          }
        } else if (image->cornerRadius > 0) {
          float radius = image->cornerRadius * el.scale;
          DrawRoundedRect(box, std::isfinite(radius) ? Round(std::min(radius, 1e6f)) : 0, c);
        } else {
          DrawRect(box, c);
        }
      }
    }
    if (slider) {
      DrawRect(box, ToRgba(slider->backgroundColor));
      float value = Clamp01(std::isfinite(slider->value) ? slider->value : 0);
      int fill = Round(r.x + r.width * value) - x0;
      DrawRect({x0, y0, std::min(fill, box.w), box.h}, ToRgba(slider->fillColor));
    }
    if (text) DrawText(*text, el);
  }
}

// ---------------------------------------------------------------- frame

void SdlVideo::Impl::DrawFrame() {
  ++frameNumber;
  if (window) {
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) == 0 &&
        (w != outputWidth || h != outputHeight)) {
      UpdateView();
    }
    SDL_SetRenderTarget(renderer, frameTexture);
    SDL_RenderSetViewport(renderer, nullptr);
  }
  // Draw with the view's size whatever the camera was told, so the picture always fills it.
  Camera cam = engine.mainCamera();
  cam.pixelWidth = view.w;
  cam.pixelHeight = view.h;
  DrawWorld(cam);
  DrawUI();
  SDL_RenderFlush(renderer);
  frameReadable = true;
  Sweep();
}

bool SdlVideo::Impl::ReadTopDown(const SDL_Rect& r, std::uint8_t* rgba) {
  // The frame lives in the screen texture (windowed) or the headless surface, whatever the
  // window shows; Present leaves the texture as it was drawn.
  if (window) SDL_SetRenderTarget(renderer, frameTexture);
  SDL_RenderSetViewport(renderer, nullptr);
  SDL_RenderFlush(renderer);
  return SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_RGBA32, rgba, r.w * 4) == 0;
}

// ---------------------------------------------------------------- public

SdlVideo::SdlVideo(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlVideo::~SdlVideo() {
  if (impl_->engine.renderer() == this) impl_->engine.SetRenderer(nullptr);
}

std::unique_ptr<SdlVideo> SdlVideo::Create(Engine& engine, const VideoOptions& options,
                                           std::string& error) {
  auto impl = std::make_unique<Impl>(engine);
  impl->options = options;
  if (!impl->Start(error)) return nullptr;
  std::unique_ptr<SdlVideo> video(new SdlVideo(std::move(impl)));
  engine.SetRenderer(video.get());
  return video;
}

void SdlVideo::Render() { impl_->DrawFrame(); }

bool SdlVideo::ReadPixels(int x, int y, int width, int height, PixelRect& out) {
  Impl& m = *impl_;
  if (!m.frameReadable || width <= 0 || height <= 0 || x < 0 || y < 0 || x > m.view.w - width ||
      y > m.view.h - height) {
    return false;
  }
  std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> topDown(rowBytes * static_cast<std::size_t>(height));
  if (!m.ReadTopDown({x, m.view.h - (y + height), width, height}, topDown.data())) return false;
  out.x = x;
  out.y = y;
  out.width = width;
  out.height = height;
  out.rgba.resize(topDown.size());
  for (int row = 0; row < height; ++row) {
    std::memcpy(&out.rgba[static_cast<std::size_t>(row) * rowBytes],
                &topDown[static_cast<std::size_t>(height - 1 - row) * rowBytes], rowBytes);
  }
  return true;
}

void SdlVideo::Present() {
  Impl& m = *impl_;
  if (!m.window) return;
  SDL_SetRenderTarget(m.renderer, nullptr);
  SDL_RenderSetViewport(m.renderer, nullptr);
  SDL_SetRenderDrawColor(m.renderer, kBarColour.r, kBarColour.g, kBarColour.b, kBarColour.a);
  SDL_RenderClear(m.renderer);
  if (m.frameTexture) SDL_RenderCopy(m.renderer, m.frameTexture, nullptr, &m.windowRect);
  SDL_RenderPresent(m.renderer);
}

bool SdlVideo::IsWindowed() const { return impl_->window != nullptr; }

void SdlVideo::ToggleFullscreen() {
  if (!impl_->window) return;
  Uint32 flags = SDL_GetWindowFlags(impl_->window);
  bool full = (flags & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(impl_->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  impl_->UpdateView();
}

bool SdlVideo::IsFullscreen() const {
  return impl_->window && (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlVideo::OnWindowResized() { impl_->UpdateView(); }

Vec2 SdlVideo::WindowToView(int windowX, int windowY) const {
  const Impl& m = *impl_;
  float sx = 1;
  float sy = 1;
  if (m.window) {
    int ww = 0;
    int wh = 0;
    SDL_GetWindowSize(m.window, &ww, &wh);
    // Window coordinates are points; the renderer's output may have more pixels (high DPI).
    if (ww > 0 && wh > 0) {
      sx = static_cast<float>(m.outputWidth) / static_cast<float>(ww);
      sy = static_cast<float>(m.outputHeight) / static_cast<float>(wh);
    }
  }
  // The middle of the pixel pointed at, in the screen's pixels, from the bottom-left.
  float px = (static_cast<float>(windowX) + 0.5f) * sx;
  float py = (static_cast<float>(windowY) + 0.5f) * sy;
  if (m.window && m.windowRect.w > 0 && m.windowRect.h > 0) {
    px = (px - static_cast<float>(m.windowRect.x)) * static_cast<float>(m.view.w) /
         static_cast<float>(m.windowRect.w);
    py = (py - static_cast<float>(m.windowRect.y)) * static_cast<float>(m.view.h) /
         static_cast<float>(m.windowRect.h);
  }
  return {px, static_cast<float>(m.view.h) - py};
}

unsigned SdlVideo::WindowId() const { return impl_->window ? SDL_GetWindowID(impl_->window) : 0; }
int SdlVideo::ViewWidth() const { return impl_->view.w; }
int SdlVideo::ViewHeight() const { return impl_->view.h; }

bool SdlVideo::SaveScreenshot(const std::string& path, std::string& error) {
  Impl& m = *impl_;
  if (!m.frameReadable) m.DrawFrame();
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(m.view.w) *
                                 static_cast<std::size_t>(m.view.h) * 4);
  if (!m.ReadTopDown({0, 0, m.view.w, m.view.h}, rgba.data())) {
    error = path + ": cannot read the frame back (" + SDL_GetError() + ")";
    return false;
  }
  return SavePng(path, m.view.w, m.view.h, rgba, error);
}

SdlVideo::Stats SdlVideo::LastFrameStats() const { return impl_->stats; }

void SdlVideo::SetStillLayerCache(bool enabled) {
  impl_->stillLayerEnabled = enabled;
  if (!enabled) impl_->DropStillLayer();
}

}  // namespace tw
