// The SDL render backend.
//
// A frame: bars (windowed), then the world - the camera's background and the sprites in
// sorting order - then the UI from LayoutUI. Geometry is computed in the pixels of the
// target being drawn, with SDL's top-left origin.
//
// Two targets. The "screen" is what the player sees: the headless surface, or in a window
// the letterboxed rectangle of the window, drawn at the size it is shown (never drawn large
// and scaled down: that costs four times the pixels at the default window size). The
// "read-back" frame, windowed only, is the game's own screen at the camera's size (1080 x
// 1920): drawn only for a frame someone reads (the clock measuring the board, a
// screenshot), so what is read never depends on the window's size.
//
// Drawing only what changed: a frame is first collected - every sprite's signature and every
// UI primitive with its text - and compared with what the target last drew. When nothing
// differs, the target already holds this very frame: it is neither drawn nor presented
// again, so a still screen costs only the collection.
//
// Cost on the software renderer is dominated by pixels touched, so three things keep a frame
// of a few hundred wall sprites cheap:
//  - opaque pictures at full alpha are copied without blending (the same pixels, less work);
//  - a sprite whose picture is one flat colour (a wall), tinted or not, is drawn as a filled
//    rectangle, measured a third cheaper there than a scaled, colour-modulated copy and
//    half the cost of a plain scaled copy;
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
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/PngFile.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "platform/WindowPlacement.h"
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
// Text cache entries kept for reuse once their text is dropped, and changed areas a frame
// holds without growing its list.
constexpr std::size_t kSpareTexts = 32;
constexpr std::size_t kReservedAreas = 64;
constexpr int kMaxFontPixels = 1024;
constexpr int kMaxCornerRadius = 512;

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
  // Whose picture this is, for the still layer's memory: the renderer, or its shadow.
  const void* owner = nullptr;
  int sortingOrder = 0;
  std::size_t index = 0;  // in hierarchy order
  const TextureEntry* entry = nullptr;
  SpriteSignature sig;
  SDL_Rect bounds{};  // what it may touch, rotation included
};

// One UI primitive as DrawUI collected it: everything that decides its pixels, so that two
// frames with equal lists (and equal text) draw the same.
struct UiCommand {
  enum Kind : std::uint8_t { RECT, ROUNDED, PICTURE, TEXT };
  Kind kind = RECT;
  SDL_Rect box{};
  Rgba colour;
  int radius = 0;                // ROUNDED
  std::uint64_t textureId = 0;   // PICTURE
  std::uint32_t textStart = 0;   // TEXT: the cache key, in the frame's text buffer
  std::uint32_t textLength = 0;  //
  std::uint32_t keyLength = 0;   // the key's prefix before the text itself
  int pixels = 0;
  bool bold = false;
  bool multiline = false;
  TextAlign alignment = TextAlign::CENTER;
  float x = 0, y = 0, width = 0, height = 0;  // TEXT: the label's rect, bottom-left origin

  friend bool operator==(const UiCommand& p, const UiCommand& q) {
    return p.kind == q.kind && p.box.x == q.box.x && p.box.y == q.box.y && p.box.w == q.box.w &&
           p.box.h == q.box.h && p.colour == q.colour && p.radius == q.radius &&
           p.textureId == q.textureId && p.textStart == q.textStart &&
           p.textLength == q.textLength && p.keyLength == q.keyLength && p.pixels == q.pixels &&
           p.bold == q.bold && p.multiline == q.multiline && p.alignment == q.alignment &&
           p.x == q.x && p.y == q.y && p.width == q.width && p.height == q.height;
  }
};

// Text cache keys are looked up from a view into the frame's text buffer, without making a
// string each time.
struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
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
  std::uint64_t lastSeen = 0;  // the drawn frame that last met this sprite
};

// What one draw produced, to tell whether the next one would draw the same.
struct FrameKey {
  bool valid = false;  // the target holds the frame described here
  Rgba background;
  std::vector<SpriteSignature> sprites;
  std::vector<SDL_Rect> bounds;  // what each sprite may touch
  std::vector<UiCommand> ui;     // a label's box is where its text is drawn
  std::string text;
};

std::string_view TextOf(const FrameKey& key, const UiCommand& command) {
  return std::string_view(key.text).substr(command.textStart, command.textLength);
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  int x0 = std::min(a.x, b.x);
  int y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.w, b.x + b.w);
  int y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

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
  SDL_Rect view{};             // the game's screen (the camera's size): the headless target's size,
                               // or the screen size of the options in a window
  SDL_Rect windowRect{};       // windowed: where the screen is shown, in output pixels
  bool frameReadable = false;  // headless: a drawn frame sits in the surface
  std::uint64_t frameNumber = 0;  // frames actually drawn (cache ages count these)
  std::uint64_t renderCount = 0;  // Render() calls
  Stats stats;

  // The target being drawn: its size, its SDL texture (nullptr: the window or the headless
  // surface) and, in the window, its viewport.
  struct Target {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    bool viewport = false;  // draw through windowRect (the window's letterboxed screen)
    bool useStill = true;   // the still layer serves this target
    bool retains = false;   // keeps its pixels between frames: only changed areas are drawn
    FrameKey last;          // what it holds
  };
  Target screen;
  Target readBack;                    // windowed only: the camera-sized frame that is read
  bool readBackWanted = false;        // the engine said this frame will be read
  std::uint64_t readBackDrawnAt = 0;  // renderCount of the Render() that drew readBack
  bool softwareRenderer = false;      // the window's renderer is SDL's own software one
  bool presentPending = false;        // the window's back buffer holds an unshown frame
  std::uint64_t framesPresented = 0;
  Target* target = &screen;  // the one being drawn now

  // This frame as collected, compared with a target's FrameKey before drawing.
  FrameKey collected;
  // The areas of the target that change this frame, disjoint; empty: the whole target.
  std::vector<SDL_Rect> dirty;

  std::unordered_map<std::uint64_t, TextureEntry> textures;
  // What a drop shadow draws with: one flat white texel, tinted to the shadow's colour, so a
  // shadow takes the filled-rectangle path and needs no texture of its own.
  const TextureEntry flatEntry{nullptr, true, true, Rgba{255, 255, 255, 255}, 0};

  // Still layer (screen only).
  bool stillLayerEnabled = true;
  SDL_Texture* stillTexture = nullptr;
  std::vector<SpriteSignature> stillKey;
  Rgba stillBackground;
  bool stillValid = false;
  std::unordered_map<const void*, StillState> stillStates;

  // Text.
  std::vector<std::uint8_t> fontData[2];  // regular, bold
  FontFace faces[2];
  bool fontsLooked = false;
  bool fontsMissing = false;
  bool syntheticBold = false;
  std::map<std::pair<int, bool>, FontEntry> fonts;
  using TextCache = std::unordered_map<std::string, TextEntry, KeyHash, std::equal_to<>>;
  TextCache texts;
  // Entries not in use, with their key's storage, for the next new text (the clock's every
  // second): caching a text allocates nothing of ours.
  std::vector<TextCache::node_type> spareTexts;
  std::string textScratch;  // the text alone, for SDL_ttf

  std::map<int, SDL_Texture*> corners;  // rounded-corner discs by radius in pixels

  // Per-frame scratch, kept so that a steady frame allocates nothing.
  std::vector<Component*> components;
  std::vector<SpriteDraw> draws;
  std::vector<const SpriteDraw*> still;
  std::vector<const SpriteDraw*> moving;
  std::vector<SDL_Rect> movingBounds;
  std::vector<UIElement> elements;

  explicit Impl(Engine& e) : engine(e) {
    // Made once here, so that play never allocates them: the changed areas of a frame (a
    // pair per changed sprite or label before merging), and the text cache's spare entries,
    // taken when a label's text first shows and given back when it has gone unused.
    dirty.reserve(kReservedAreas);
    spareTexts.reserve(kSpareTexts);
    for (std::size_t i = 0; i < kSpareTexts; ++i) {
      auto made = texts.emplace(std::to_string(i), TextEntry{}).first;
      spareTexts.push_back(texts.extract(made));
    }
  }
  ~Impl();

  // Some drivers lose render targets (and on a device reset every texture) when a window
  // changes mode; SDL says so with an event, whoever polls it. An exposed or resized window
  // needs its picture again.
  static int SDLCALL WatchEvents(void* self, SDL_Event* event);
  bool watching = false;
  void ForgetTextures();
  WindowPlacement windowed;  // the window's own size and place, outside full screen
  void NoteWindowedPlace();

  bool Start(std::string& error);
  bool PickRenderer(std::string& error);
  void UpdateView();
  void DrawFrame();
  // Collects the frame at `t`'s size into `collected`; draws it into `t` unless `t` holds it.
  void DrawTarget(Target& t);
  void BindTarget(const Target& t);
  void CollectFrame(const Camera& cam);
  void DrawWorld();
  void CollectSprites(const Camera& cam);
  // A sprite's drop shadow, if it has one, from the picture's unrounded rectangle.
  void CollectShadow(const SpriteRenderer& sr, float left, float top, float wPx, float hPx,
                     const SDL_Rect& whole);
  void DrawSprite(const SpriteDraw& d);
  void CollectUI();
  void DrawUI();
  void DrawUiCommand(const UiCommand& command);
  void DrawBars();
  void DrawRect(const SDL_Rect& r, Rgba c);
  void DrawRoundedRect(const SDL_Rect& r, int radius, Rgba c);
  void DrawText(const UiCommand& command);
  TextEntry* TextFor(const UiCommand& command);  // the label's texture, made when missing
  // Fills `dirty` with what differs between `t`'s frame and the collected one; false when
  // the whole target is to be drawn.
  bool FindChanges(const Target& t);
  void CollectFocusRing(const UIElement& el);
  const TextureEntry* TextureFor(const Texture& tex);
  const TextureEntry* CachedTexture(std::uint64_t id);
  TTF_Font* FontFor(int pixels, bool bold);
  bool LoadFonts();
  SDL_Texture* CornerTexture(int radius);
  void Sweep();
  // Windowed: makes sure readBack holds the current frame.
  bool EnsureReadBack();
  bool ReadTopDown(const SDL_Rect& viewRect, std::uint8_t* rgba);
  void DropStillLayer();
};

int SDLCALL SdlVideo::Impl::WatchEvents(void* self, SDL_Event* event) {
  auto* impl = static_cast<Impl*>(self);
  if (event->type == SDL_RENDER_TARGETS_RESET) {
    impl->stillValid = false;
    impl->screen.last.valid = false;
    impl->readBack.last.valid = false;  // the read-back texture lost its picture
  }
  if (event->type == SDL_RENDER_DEVICE_RESET) impl->ForgetTextures();
  if (event->type == SDL_WINDOWEVENT && impl->window &&
      event->window.windowID == SDL_GetWindowID(impl->window)) {
    switch (event->window.event) {
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_RESIZED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
        impl->screen.last.valid = false;  // draw and show the picture again
        break;
      default:
        break;
    }
    if (event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
        event->window.event == SDL_WINDOWEVENT_MOVED) {
      impl->NoteWindowedPlace();
    }
  }
  return 0;
}

void SdlVideo::Impl::NoteWindowedPlace() {
  // Full screen and maximised sizes are not the window's own: the player gets back the
  // size and place it had before.
  Uint32 flags = SDL_GetWindowFlags(window);
  if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
  SDL_GetWindowSize(window, &windowed.width, &windowed.height);
  SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
  windowed.positioned = true;
}

namespace {
// Whether a window at `r` would show on some display: a remembered place on a monitor that
// is gone would open the game where nobody can see it.
bool OnSomeDisplay(const SDL_Rect& r) {
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds;
    SDL_Rect overlap;
    if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_IntersectRect(&r, &bounds, &overlap) &&
        overlap.w >= 64 && overlap.h >= 64) {
      return true;
    }
  }
  return false;
}
}  // namespace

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
  if (readBack.texture) SDL_DestroyTexture(readBack.texture);
  readBack.texture = nullptr;
  readBack.last.valid = false;
  screen.last.valid = false;
  frameReadable = false;
}

SdlVideo::Impl::~Impl() {
  if (watching) SDL_DelEventWatch(&Impl::WatchEvents, this);
  ForgetTextures();
  for (auto& [key, entry] : fonts) TTF_CloseFont(entry.font);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  if (surface) SDL_FreeSurface(surface);
  if (ttfStarted) TTF_Quit();
  if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

namespace {

// The name of the OpenGL implementation behind the current context, lower case; empty when
// it cannot be asked.
std::string GlRendererName() {
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return {};
  const unsigned char* name = getString(0x1F01);  // GL_RENDERER
  std::string out = name ? reinterpret_cast<const char*>(name) : "";
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

// An "accelerated" renderer without a GPU is Mesa rasterising on the CPU, measured at about
// three times the cost of SDL's own software renderer for the same frames: there the
// software renderer is the faster choice. A renderer the player picked through
// SDL_RENDER_DRIVER is kept as it is.
bool SdlVideo::Impl::PickRenderer(std::string& error) {
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (renderer && !(chosen && *chosen)) {
    SDL_RendererInfo info;
    bool isGl = SDL_GetRendererInfo(renderer, &info) == 0 && info.name &&
                std::string_view(info.name).rfind("opengl", 0) == 0;
    std::string gl = isGl ? GlRendererName() : std::string();
    bool cpu = gl.find("llvmpipe") != std::string::npos ||
               gl.find("softpipe") != std::string::npos || gl.find("swrast") != std::string::npos ||
               gl.find("software rasterizer") != std::string::npos;
    if (cpu) {
      SDL_DestroyRenderer(renderer);
      // The software renderer draws into the window's surface, which SDL would otherwise
      // show through an OpenGL texture: the same CPU rasteriser again for every present.
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
  }
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    error = std::string("video: cannot make a renderer for the window (") + SDL_GetError() + ")";
    return false;
  }
  SDL_RendererInfo info;
  softwareRenderer =
      SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  return true;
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
    Uint32 flags = SDL_WINDOW_RESIZABLE | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) |
                   (options.maximized ? SDL_WINDOW_MAXIMIZED : 0);
#ifdef __EMSCRIPTEN__
    // The canvas backing store in device pixels, sized by the page's CSS: sharp on dense
    // screens; WindowToView maps touches from CSS pixels with the same ratio.
    flags |= SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    if (options.positioned && OnSomeDisplay({options.x, options.y, w, h})) {
      x = options.x;
      y = options.y;
    }
    window = SDL_CreateWindow("Tiltwick", x, y, w, h, flags);
    if (!window) {
      error = std::string("video: cannot open a window (") + SDL_GetError() + ")";
      return false;
    }
    if (!PickRenderer(error)) return false;
    windowed.width = w;
    windowed.height = h;
    if (x != SDL_WINDOWPOS_CENTERED) {
      // Where it goes back to when unmaximised, should the desktop not say while maximised.
      windowed.x = x;
      windowed.y = y;
      windowed.positioned = true;
    }
    if (!options.fullscreen) NoteWindowedPlace();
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
    windowRect = view;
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
    readBack.width = view.w;
    readBack.height = view.h;
    readBack.useStill = false;
  }
  screen.width = windowRect.w;
  screen.height = windowRect.h;
  screen.viewport = window != nullptr;
  // SDL's software renderer draws into a surface that keeps its pixels; other renderers'
  // back buffers are undefined after a present.
  screen.retains = !window || softwareRenderer;
  screen.last.valid = false;
  Camera& cam = engine.mainCamera();
  cam.pixelWidth = view.w;
  cam.pixelHeight = view.h;
  engine.device().screenWidth = view.w;
  engine.device().screenHeight = view.h;
  if (stillTexture) {
    int tw = 0;
    int th = 0;
    SDL_QueryTexture(stillTexture, nullptr, nullptr, &tw, &th);
    if (tw != screen.width || th != screen.height) DropStillLayer();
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

const TextureEntry* SdlVideo::Impl::CachedTexture(std::uint64_t id) {
  auto it = textures.find(id);
  return it != textures.end() && it->second.texture ? &it->second : nullptr;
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
      if (spareTexts.size() < kSpareTexts) {
        auto next = std::next(it);
        spareTexts.push_back(texts.extract(it));
        it = next;
      } else {
        it = texts.erase(it);
      }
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
  const int targetHeight = cam.pixelHeight;
  float unitsToPixels = static_cast<float>(targetHeight) / (2 * cam.orthographicSize);
  const SDL_Rect whole{0, 0, cam.pixelWidth, cam.pixelHeight};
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
    Vec3 pivotOnScreen = cam.WorldToScreenPoint(obj.Position());
    float pivotSdlY = static_cast<float>(targetHeight) - pivotOnScreen.y;
    float left = pivotOnScreen.x - pivotX * wPx;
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
    d.owner = sr;
    d.sortingOrder = sr->sortingOrder;
    d.sig.textureId = tex.id;
    d.sig.dst = {x0, y0, x1 - x0, y1 - y0};
    d.sig.flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    d.sig.colour = colour;
    float rot = std::fmod(obj.WorldRotationZ(), 360.0f);
    if (rot != 0 && std::isfinite(rot)) {
      d.sig.angle = -rot;  // SDL turns clockwise with y down; the world turns anticlockwise
      // Turning about the picture's middle keeps a spinning piece in its cell.
      const float cx = sr->turnAboutCentre ? 0.5f * static_cast<float>(x0 + x1) : pivotOnScreen.x;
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
    if (d.sig.angle == 0) CollectShadow(*sr, left, top, wPx, hPx, whole);
  }
  // By sorting order, ties in hierarchy order. std::sort with the collection order as the
  // tie-break rather than stable_sort, which takes a heap buffer on every call.
  for (std::size_t i = 0; i < draws.size(); ++i) draws[i].index = i;
  std::sort(draws.begin(), draws.end(), [](const SpriteDraw& a, const SpriteDraw& b) {
    return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.index < b.index;
  });
}

void SdlVideo::Impl::CollectShadow(const SpriteRenderer& sr, float left, float top, float wPx,
                                   float hPx, const SDL_Rect& whole) {
  const SpriteRenderer::Shadow& shadow = sr.shadow;
  Rgba colour = ToRgba(shadow.color * sr.materialColor);
  if (colour.a == 0) return;
  // The same edges as the picture's, shifted and then rounded, so shadows of runs that meet
  // meet too.
  float shift = std::fmin(wPx, hPx);
  float x = left + shadow.offset.x * shift;
  float y = top - shadow.offset.y * shift;
  int x0 = Round(x);
  int y0 = Round(y);
  int x1 = Round(x + wPx);
  int y1 = Round(y + hPx);
  if (x1 <= x0 || y1 <= y0) return;
  SpriteDraw d;
  d.owner = &shadow;
  d.sortingOrder = shadow.sortingOrder;
  d.entry = &flatEntry;
  d.sig.textureId = 0;
  d.sig.dst = {x0, y0, x1 - x0, y1 - y0};
  d.sig.colour = colour;
  d.bounds = d.sig.dst;
  if (!Overlaps(d.bounds, whole)) return;
  draws.push_back(d);
}

void SdlVideo::Impl::DrawSprite(const SpriteDraw& d) {
  const TextureEntry& e = *d.entry;
  const SpriteSignature& s = d.sig;
  // A flat picture, tinted or not, is a filled rectangle: cheaper for the software renderer
  // than any scaled copy (measured: half of a plain opaque copy, a third of a tinted one).
  if (e.uniform && s.angle == 0) {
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

void SdlVideo::Impl::DrawWorld() {
  const Rgba bg = collected.background;
  stats = {};
  const SDL_Rect whole{0, 0, target->width, target->height};
  auto drawEverything = [&] {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
    if (dirty.empty()) {
      SDL_RenderFillRect(renderer, &whole);  // not Clear: that would paint the window's bars
      for (const SpriteDraw& d : draws) DrawSprite(d);
      stats.spritesDrawn = static_cast<int>(draws.size());
      return;
    }
    for (const SDL_Rect& area : dirty) {
      SDL_RenderSetClipRect(renderer, &area);
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
      SDL_RenderFillRect(renderer, &area);
      for (const SpriteDraw& d : draws) {
        if (Overlaps(d.bounds, area)) {
          DrawSprite(d);
          ++stats.spritesDrawn;
        }
      }
    }
  };
  if (!target->useStill) {
    drawEverything();
    return;
  }

  // Which sprites have drawn the same for long enough to join the still layer. The states
  // are updated in place: a steady frame inserts nothing.
  still.clear();
  moving.clear();
  movingBounds.clear();
  bool giveUp = !stillLayerEnabled;
  for (const SpriteDraw& d : draws) {
    StillState& state = stillStates[d.owner];
    bool seenLastFrame = state.lastSeen + 1 == frameNumber;
    state.stableFrames = seenLastFrame && state.sig == d.sig ? state.stableFrames + 1 : 0;
    state.sig = d.sig;
    state.lastSeen = frameNumber;
    bool isStill = !giveUp && state.stableFrames >= kStillFrames;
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
  // Sprites gone from the screen: forgotten once they are many, so a level's end does not
  // leave its walls behind, while a steady frame erases nothing.
  if (stillStates.size() > 2 * draws.size() + 64) {
    for (auto it = stillStates.begin(); it != stillStates.end();) {
      it = it->second.lastSeen == frameNumber ? std::next(it) : stillStates.erase(it);
    }
  }

  if (still.size() < kMinStillSprites) {
    drawEverything();
    return;
  }

  bool same = stillValid && stillBackground == bg && stillKey.size() == still.size();
  for (std::size_t i = 0; same && i < still.size(); ++i) same = stillKey[i] == still[i]->sig;
  if (!same) {
    if (!stillTexture) {
      stillTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                       target->width, target->height);
    }
    if (!stillTexture || SDL_SetRenderTarget(renderer, stillTexture) != 0) {
      // No render targets here: draw everything, every frame.
      DropStillLayer();
      stillLayerEnabled = false;
      BindTarget(*target);
      drawEverything();
      return;
    }
    SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer);
    for (const SpriteDraw* d : still) DrawSprite(*d);
    BindTarget(*target);
    stillKey.clear();
    for (const SpriteDraw* d : still) stillKey.push_back(d->sig);
    stillBackground = bg;
    stillValid = true;
    stats.cacheRebuilt = true;
  }
  SDL_SetTextureBlendMode(stillTexture, SDL_BLENDMODE_NONE);
  stats.spritesFromCache = static_cast<int>(still.size());
  if (dirty.empty()) {
    SDL_RenderCopy(renderer, stillTexture, nullptr, &whole);
    for (const SpriteDraw* d : moving) DrawSprite(*d);
    stats.spritesDrawn = static_cast<int>(moving.size());
    return;
  }
  // Only the changed areas: the layer's pixels there, then what moves over them.
  for (const SDL_Rect& area : dirty) {
    SDL_RenderSetClipRect(renderer, &area);
    SDL_RenderCopy(renderer, stillTexture, &area, &area);
    for (const SpriteDraw* d : moving) {
      if (Overlaps(d->bounds, area)) {
        DrawSprite(*d);
        ++stats.spritesDrawn;
      }
    }
  }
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

TextEntry* SdlVideo::Impl::TextFor(const UiCommand& command) {
  std::string_view key = TextOf(collected, command);
  auto it = texts.find(key);
  if (it != texts.end()) {
    it->second.lastUsed = frameNumber;
    return &it->second;
  }
  TTF_Font* font = FontFor(command.pixels, command.bold);
  if (!font) return nullptr;
  std::string_view text = key.substr(command.keyLength);
  textScratch.assign(text.data(), text.size());
  // White glyphs, tinted per draw: one texture serves every colour of a label.
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* s = nullptr;
  if (command.multiline) {
    TTF_SetFontWrappedAlign(font, command.alignment == TextAlign::LEFT ? TTF_WRAPPED_ALIGN_LEFT
                                  : command.alignment == TextAlign::RIGHT
                                      ? TTF_WRAPPED_ALIGN_RIGHT
                                      : TTF_WRAPPED_ALIGN_CENTER);
    s = TTF_RenderUTF8_Blended_Wrapped(font, textScratch.c_str(), white, 0);
  } else {
    s = TTF_RenderUTF8_Blended(font, textScratch.c_str(), white);
  }
  TextEntry made;
  if (s) {
    made.texture = SDL_CreateTextureFromSurface(renderer, s);
    made.width = s->w;
    made.height = s->h;
    SDL_FreeSurface(s);
  }
  if (!made.texture) return nullptr;  // text SDL_ttf cannot shape (bad UTF-8, far too wide)
  SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
  made.lastUsed = frameNumber;
  if (spareTexts.empty()) return &texts.emplace(std::string(key), made).first->second;
  TextCache::node_type node = std::move(spareTexts.back());
  spareTexts.pop_back();
  node.key().assign(key.data(), key.size());
  node.mapped() = made;
  return &texts.insert(std::move(node)).position->second;
}

void SdlVideo::Impl::DrawText(const UiCommand& command) {
  auto it = texts.find(TextOf(collected, command));
  if (it == texts.end()) return;
  const Rgba c = command.colour;
  SDL_SetTextureColorMod(it->second.texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(it->second.texture, c.a);
  SDL_RenderCopy(renderer, it->second.texture, nullptr, &command.box);
}

void SdlVideo::Impl::CollectFocusRing(const UIElement& el) {
  // A band around the button, drawn under it, so the button itself looks as it always does.
  constexpr float kRing = 12;  // canvas units
  const Button* button = el.object->GetComponent<Button>();
  const UIImage* image = el.object->GetComponent<UIImage>();
  float ring = kRing * el.scale;
  const ScreenRect& r = el.rect;
  if (!button || !std::isfinite(ring) || !std::isfinite(r.x) || !std::isfinite(r.y) ||
      std::fabs(r.width) > 1e6f || std::fabs(r.height) > 1e6f || std::fabs(r.x) > 1e6f ||
      std::fabs(r.y) > 1e6f) {
    return;
  }
  const float vh = static_cast<float>(target->height);
  int x0 = Round(r.x - ring);
  int x1 = Round(r.x + r.width + ring);
  int y0 = Round(vh - (r.y + r.height + ring));
  int y1 = Round(vh - (r.y - ring));
  float radius = (image ? image->cornerRadius * el.scale : 0) + ring;
  UiCommand command;
  command.kind = UiCommand::ROUNDED;
  command.box = {x0, y0, x1 - x0, y1 - y0};
  command.colour = ToRgba(button->focusColor);
  command.radius = std::isfinite(radius) ? Round(std::min(radius, 1e6f)) : 0;
  collected.ui.push_back(command);
}

void SdlVideo::Impl::CollectUI() {
  collected.ui.clear();
  collected.text.clear();
  LayoutUI(engine, target->width, target->height, elements);
  if (elements.empty()) return;

  // The button a press would reach now, as the dispatcher finds it: it shows pressed. The
  // pointer is in the game's screen pixels; this target may be drawn at another size.
  const SceneObject* pressed = nullptr;
  Input& input = engine.input();
  if (input.PointerDown()) {
    Vec2 p = input.PointerPosition();
    p.x *= static_cast<float>(target->width) / static_cast<float>(view.w);
    p.y *= static_cast<float>(target->height) / static_cast<float>(view.h);
    if (const Button* b = ButtonUnder(elements, p)) pressed = &b->gameObject();
  }

  const SceneObject* focused = engine.ui() ? engine.ui()->FocusedButton() : nullptr;

  const float vh = static_cast<float>(target->height);
  for (const UIElement& el : elements) {
    const SceneObject& obj = *el.object;
    if (&obj == focused) CollectFocusRing(el);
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
      UiCommand command;
      command.box = box;
      command.colour = ToRgba(colour);
      const Texture* tex =
          image->sprite && image->sprite->texture ? image->sprite->texture.get() : nullptr;
      if (command.colour.a > 0 && box.w > 0 && box.h > 0) {
        if (tex) {
          if (TextureFor(*tex)) {
            command.kind = UiCommand::PICTURE;
            command.textureId = tex->id;
            collected.ui.push_back(command);
          }
        } else if (image->cornerRadius > 0) {
          float radius = image->cornerRadius * el.scale;
          command.kind = UiCommand::ROUNDED;
          command.radius = std::isfinite(radius) ? Round(std::min(radius, 1e6f)) : 0;
          collected.ui.push_back(command);
        } else {
          collected.ui.push_back(command);
        }
      }
    }
    if (slider) {
      UiCommand back;
      back.box = box;
      back.colour = ToRgba(slider->backgroundColor);
      collected.ui.push_back(back);
      float value = Clamp01(std::isfinite(slider->value) ? slider->value : 0);
      int fill = Round(r.x + r.width * value) - x0;
      UiCommand bar;
      bar.box = {x0, y0, std::min(fill, box.w), box.h};
      bar.colour = ToRgba(slider->fillColor);
      collected.ui.push_back(bar);
    }
    if (text && text->shown && !text->text.empty() && !fontsMissing) {
      UiCommand command;
      command.kind = UiCommand::TEXT;
      command.colour = ToRgba(text->color);
      float px = text->fontSize * el.scale;
      if (command.colour.a == 0 || !(px >= 1)) continue;
      command.pixels = std::min(Round(px), kMaxFontPixels);
      command.bold = text->bold;
      command.multiline = text->text.find('\n') != std::string::npos;
      command.alignment = text->alignment;
      command.x = r.x;
      command.y = r.y;
      command.width = r.width;
      command.height = r.height;
      // The cache key: size, weight, alignment (it matters only for wrapped lines), text.
      char prefix[24];
      int n = std::snprintf(
          prefix, sizeof prefix, "%d%c%c\x1f", command.pixels, command.bold ? 'b' : 'r',
          command.multiline ? static_cast<char>('0' + static_cast<int>(command.alignment)) : '-');
      command.textStart = static_cast<std::uint32_t>(collected.text.size());
      command.keyLength = static_cast<std::uint32_t>(n);
      collected.text.append(prefix, static_cast<std::size_t>(n));
      collected.text.append(text->text);
      command.textLength = static_cast<std::uint32_t>(collected.text.size() - command.textStart);
      const TextEntry* entry = TextFor(command);
      if (!entry) {
        collected.text.resize(command.textStart);
        continue;
      }
      // Where the text lands: aligned within the label's rect, centred on it vertically.
      float x = r.x;
      if (command.alignment == TextAlign::CENTER) {
        x = r.x + (r.width - static_cast<float>(entry->width)) * 0.5f;
      } else if (command.alignment == TextAlign::RIGHT) {
        x = r.x + r.width - static_cast<float>(entry->width);
      }
      float centreY = vh - (r.y + r.height * 0.5f);
      command.box = {Round(x), Round(centreY - static_cast<float>(entry->height) * 0.5f),
                     entry->width, entry->height};
      collected.ui.push_back(command);
    }
  }
}

void SdlVideo::Impl::DrawUI() {
  if (dirty.empty()) {
    for (const UiCommand& command : collected.ui) DrawUiCommand(command);
    return;
  }
  for (const SDL_Rect& area : dirty) {
    SDL_RenderSetClipRect(renderer, &area);
    for (const UiCommand& command : collected.ui) {
      if (Overlaps(command.box, area)) DrawUiCommand(command);
    }
  }
}

void SdlVideo::Impl::DrawUiCommand(const UiCommand& command) {
  {
    switch (command.kind) {
      case UiCommand::RECT:
        DrawRect(command.box, command.colour);
        break;
      case UiCommand::ROUNDED:
        DrawRoundedRect(command.box, command.radius, command.colour);
        break;
      case UiCommand::PICTURE:
        if (const TextureEntry* e = CachedTexture(command.textureId)) {
          const Rgba c = command.colour;
          SDL_SetTextureColorMod(e->texture, c.r, c.g, c.b);
          SDL_SetTextureAlphaMod(e->texture, c.a);
          SDL_SetTextureBlendMode(
              e->texture, e->opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
          SDL_RenderCopy(renderer, e->texture, nullptr, &command.box);
        }
        break;
      case UiCommand::TEXT:
        DrawText(command);
        break;
    }
  }
}

// ---------------------------------------------------------------- frame

void SdlVideo::Impl::BindTarget(const Target& t) {
  SDL_SetRenderTarget(renderer, t.texture);
  SDL_RenderSetViewport(renderer, t.viewport ? &windowRect : nullptr);
}

void SdlVideo::Impl::CollectFrame(const Camera& cam) {
  collected.background = ToRgba(cam.backgroundColor);
  collected.background.a = 255;  // the screen has nothing behind it to show through
  CollectSprites(cam);
  collected.sprites.clear();
  collected.bounds.clear();
  for (const SpriteDraw& d : draws) {
    collected.sprites.push_back(d.sig);
    collected.bounds.push_back(d.bounds);
  }
  CollectUI();
}

void SdlVideo::Impl::DrawBars() {
  if (windowRect.x == 0 && windowRect.y == 0 && windowRect.w == outputWidth &&
      windowRect.h == outputHeight) {
    return;
  }
  SDL_SetRenderTarget(renderer, nullptr);
  SDL_RenderSetViewport(renderer, nullptr);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  // The camera's background: a screen taller or wider than the game's then looks like more
  // of the game (and like the page around it in a browser), not like a frame around it.
  const Rgba colour = collected.background;
  SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, 255);
  const int right = windowRect.x + windowRect.w;
  const int bottom = windowRect.y + windowRect.h;
  const SDL_Rect bars[4] = {{0, 0, outputWidth, windowRect.y},
                            {0, bottom, outputWidth, outputHeight - bottom},
                            {0, windowRect.y, windowRect.x, windowRect.h},
                            {right, windowRect.y, outputWidth - right, windowRect.h}};
  for (const SDL_Rect& bar : bars) {
    if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer, &bar);
  }
}

bool SdlVideo::Impl::FindChanges(const Target& t) {
  dirty.clear();
  const FrameKey& last = t.last;
  if (!t.retains || !t.useStill || !last.valid || !(last.background == collected.background) ||
      last.sprites.size() != collected.sprites.size() || last.ui.size() != collected.ui.size()) {
    return false;
  }
  const SDL_Rect whole{0, 0, t.width, t.height};
  auto add = [&](const SDL_Rect& r) {
    SDL_Rect clipped;
    if (r.w > 0 && r.h > 0 && SDL_IntersectRect(&r, &whole, &clipped)) dirty.push_back(clipped);
  };
  for (std::size_t i = 0; i < collected.sprites.size(); ++i) {
    if (last.sprites[i] == collected.sprites[i]) continue;
    add(last.bounds[i]);
    add(collected.bounds[i]);
  }
  for (std::size_t i = 0; i < collected.ui.size(); ++i) {
    const UiCommand& was = last.ui[i];
    const UiCommand& now = collected.ui[i];
    if (was == now && TextOf(last, was) == TextOf(collected, now)) continue;
    add(was.box);
    add(now.box);
  }
  // Disjoint areas, so that nothing is blended twice where two would overlap.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < dirty.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < dirty.size(); ++j) {
        if (!Overlaps(dirty[i], dirty[j])) continue;
        dirty[i] = Union(dirty[i], dirty[j]);
        dirty.erase(dirty.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
        break;
      }
    }
  }
  long long area = 0;
  for (const SDL_Rect& r : dirty) area += static_cast<long long>(r.w) * r.h;
  // Past half the target, one plain pass is cheaper than many clipped ones.
  if (dirty.empty() || 2 * area > static_cast<long long>(t.width) * t.height) {
    dirty.clear();
    return false;
  }
  return true;
}

void SdlVideo::Impl::DrawTarget(Target& t) {
  target = &t;
  // Draw with the target's size whatever the camera was told, so the picture always fills
  // it; world units stay those of the game's screen.
  Camera cam = engine.mainCamera();
  cam.pixelWidth = t.width;
  cam.pixelHeight = t.height;
  CollectFrame(cam);
  FrameKey& last = t.last;
  bool same = last.valid && last.background == collected.background &&
              last.sprites == collected.sprites && last.ui == collected.ui &&
              last.text == collected.text;
  if (same) {
    stats.skipped = true;
    target = &screen;
    return;
  }
  ++frameNumber;
  bool partial = FindChanges(t);
  if (&t == &screen && window && !partial) DrawBars();
  BindTarget(t);
  DrawWorld();
  DrawUI();
  if (partial) SDL_RenderSetClipRect(renderer, nullptr);
  SDL_RenderFlush(renderer);
  stats.changedAreas = static_cast<int>(dirty.size());
  dirty.clear();
  // Keep what was drawn: swapping hands the buffers back, so steady frames reuse them.
  std::swap(last.sprites, collected.sprites);
  std::swap(last.bounds, collected.bounds);
  std::swap(last.ui, collected.ui);
  std::swap(last.text, collected.text);
  last.background = collected.background;
  last.valid = true;
  if (&t == &screen && window) presentPending = true;
  target = &screen;
  Sweep();
}

void SdlVideo::Impl::DrawFrame() {
  ++renderCount;
  if (window) {
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) == 0 &&
        (w != outputWidth || h != outputHeight)) {
      UpdateView();
    }
  }
  DrawTarget(screen);
  if (!window) {
    frameReadable = true;
  } else if (readBackWanted) {
    EnsureReadBack();
    readBackDrawnAt = renderCount;
  }
  readBackWanted = false;
}

bool SdlVideo::Impl::EnsureReadBack() {
  if (!readBack.texture) {
    readBack.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_TARGET, readBack.width, readBack.height);
    readBack.last.valid = false;
    if (!readBack.texture) return false;
  }
  Stats kept = stats;  // the statistics describe the screen's frame
  DrawTarget(readBack);
  stats = kept;
  return true;
}

bool SdlVideo::Impl::ReadTopDown(const SDL_Rect& r, std::uint8_t* rgba) {
  // The frame lives in the read-back texture (windowed) or the headless surface, whatever
  // the window shows.
  SDL_SetRenderTarget(renderer, window ? readBack.texture : nullptr);
  SDL_RenderSetViewport(renderer, nullptr);
  SDL_RenderFlush(renderer);
  bool ok = SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_RGBA32, rgba, r.w * 4) == 0;
  if (window) SDL_SetRenderTarget(renderer, nullptr);
  return ok;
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
  bool drawn = m.window ? m.renderCount > 0 : m.frameReadable;
  if (!drawn || width <= 0 || height <= 0 || x < 0 || y < 0 || x > m.view.w - width ||
      y > m.view.h - height) {
    return false;
  }
  // A window draws the frame to read at the game's screen size only when asked: at once,
  // unless the last Render() did so already.
  if (m.window && m.readBackDrawnAt != m.renderCount) {
    if (!m.EnsureReadBack()) return false;
    m.readBackDrawnAt = m.renderCount;
  }
  std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  out.rgba.resize(rowBytes * static_cast<std::size_t>(height));
  if (!m.ReadTopDown({x, m.view.h - (y + height), width, height}, out.rgba.data())) return false;
  out.x = x;
  out.y = y;
  out.width = width;
  out.height = height;
  // Rows from the bottom edge: turn the top-down rows over in place.
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(
        out.rgba.begin() + static_cast<std::ptrdiff_t>(top) * static_cast<std::ptrdiff_t>(rowBytes),
        out.rgba.begin() +
            static_cast<std::ptrdiff_t>(top + 1) * static_cast<std::ptrdiff_t>(rowBytes),
        out.rgba.begin() +
            static_cast<std::ptrdiff_t>(bottom) * static_cast<std::ptrdiff_t>(rowBytes));
  }
  return true;
}

void SdlVideo::ExpectReadBack() { impl_->readBackWanted = true; }

void SdlVideo::Present() {
  Impl& m = *impl_;
  if (!m.window || !m.presentPending) return;  // nothing new: the window shows this frame
  m.presentPending = false;
  SDL_SetRenderTarget(m.renderer, nullptr);
  SDL_RenderPresent(m.renderer);
  ++m.framesPresented;
}

bool SdlVideo::IsWindowed() const { return impl_->window != nullptr; }

void SdlVideo::ToggleFullscreen() {
  if (!impl_->window) return;
  Uint32 flags = SDL_GetWindowFlags(impl_->window);
  bool full = (flags & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(impl_->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  impl_->UpdateView();
}

WindowPlacement SdlVideo::Placement() const {
  WindowPlacement placement = impl_->windowed;
  // X11 reads back where the window's inside is but opens a new window with its frame at
  // the place asked for: kept as the frame's place, it opens where it was rather than a
  // title bar lower at every run. (The frame's size is known only once the window manager
  // has said it, long after the window opened.)
  const char* driver = SDL_GetCurrentVideoDriver();
  int top = 0;
  int left = 0;
  if (impl_->window && placement.positioned && driver && std::string_view(driver) == "x11" &&
      SDL_GetWindowBordersSize(impl_->window, &top, &left, nullptr, nullptr) == 0) {
    placement.x -= left;
    placement.y -= top;
  }
  placement.fullscreen = IsFullscreen();
  placement.maximized =
      impl_->window && (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_MAXIMIZED) != 0;
  return placement;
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
  if (m.window) {
    if (!m.EnsureReadBack()) {
      error = path + ": cannot draw the frame to read (" + SDL_GetError() + ")";
      return false;
    }
  } else if (!m.frameReadable) {
    m.DrawFrame();
  }
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(m.view.w) *
                                 static_cast<std::size_t>(m.view.h) * 4);
  if (!m.ReadTopDown({0, 0, m.view.w, m.view.h}, rgba.data())) {
    error = path + ": cannot read the frame back (" + SDL_GetError() + ")";
    return false;
  }
  return SavePng(path, m.view.w, m.view.h, rgba, error);
}

SdlVideo::Stats SdlVideo::LastFrameStats() const { return impl_->stats; }

std::uint64_t SdlVideo::FramesPresented() const { return impl_->framesPresented; }

void SdlVideo::SetStillLayerCache(bool enabled) {
  impl_->stillLayerEnabled = enabled;
  impl_->screen.last.valid = false;  // the next Render() draws, whatever changed
  if (!enabled) impl_->DropStillLayer();
}

int SdlVideo::ShownWidth() const { return impl_->screen.width; }
int SdlVideo::ShownHeight() const { return impl_->screen.height; }

}  // namespace tw
