// SPDX-License-Identifier: MIT
// The SDL render backend: what a frame is and which target it is drawn into. The pieces of
// a frame live beside it:
//  - VideoWindow: the window, its place on the desktop and its letterbox;
//  - RendererChoice: which renderer draws into the window;
//  - SpriteCollector and WorldPass: the world's sprites, and drawing them with the still
//    layer;
//  - UiPass: the UI's primitives, and drawing them;
//  - TextureCache and TextCache: the SDL textures of pictures and labels;
//  - FrameChanges: whether a frame differs from what its target holds, and where;
//  - FrameReadBack: reading a frame back, and screenshots.
//
// A frame: bars (windowed), then the world - the camera's background and the sprites in
// sorting order - then the UI from LayoutUI. Geometry is computed in the pixels of the
// target being drawn, with SDL's top-left origin.
//
// Two targets. The "screen" is what the player sees: the headless surface, or in a window
// the letterboxed rectangle of the window, drawn at the size it is shown (never drawn large
// and scaled down: that costs four times the pixels at the default window size). The
// "read-back" frame, windowed only, is the game's own screen at the camera's size (1080 x
// 1920): drawn only for a frame someone reads (a test, a
// screenshot), so what is read never depends on the window's size.
//
// Each target keeps the key of the frame it holds: a frame collected equal to it is neither
// drawn nor presented again, so a still screen costs only the collection.
#include "platform/backend/SdlVideo.h"

#include <SDL.h>
#include <SDL_ttf.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/backend/FrameChanges.h"
#include "platform/backend/FrameReadBack.h"
#include "platform/backend/RendererChoice.h"
#include "platform/backend/SpriteCollector.h"
#include "platform/backend/TextCache.h"
#include "platform/backend/TextureCache.h"
#include "platform/backend/UiPass.h"
#include "platform/backend/VideoFrame.h"
#include "platform/backend/VideoWindow.h"
#include "platform/backend/WorldPass.h"

namespace tw {

namespace {

// Cache entries not used for this many frames are dropped; the sweep runs this often.
constexpr std::uint64_t kTextureIdleFrames = 300;
constexpr std::uint64_t kTextIdleFrames = 120;
constexpr std::uint64_t kFontIdleFrames = 600;
constexpr std::uint64_t kSweepEvery = 60;
// Changed areas a frame holds without growing its list (a pair per changed sprite or label
// before merging).
constexpr std::size_t kReservedAreas = 64;

#ifdef __EMSCRIPTEN__
// WebGL keeps the canvas's pixels from one frame to the next only when the page asked for it
// (web/page.js does, unless ?redraw=whole): then a frame draws only what changed.
// clang-format off
EM_JS(int, tw_canvas_keeps_pixels, (), {
  var gl = typeof GLctx !== 'undefined' ? GLctx : null;
  var kept = gl && gl.getContextAttributes && gl.getContextAttributes();
  return kept && kept.preserveDrawingBuffer ? 1 : 0;
});
// clang-format on
bool WindowKeepsPixels() { return tw_canvas_keeps_pixels() != 0; }
#else
bool WindowKeepsPixels() { return false; }
#endif

}  // namespace

struct SdlVideo::Impl {
  Engine& engine;
  VideoOptions options;
  bool videoStarted = false;
  bool ttfStarted = false;
  video::VideoWindow window;
  SDL_Surface* surface = nullptr;  // headless target
  SDL_Renderer* renderer = nullptr;
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_Rect view{};             // the game's screen (the camera's size): the headless target's size,
                               // or the screen size of the options in a window
  SDL_Rect windowRect{};       // windowed: where the screen is shown, in output pixels
  bool frameReadable = false;  // headless: a drawn frame sits in the surface
  bool barsDrawn = false;      // the window's bars hold barsColour
  video::Rgba barsColour;
  std::uint64_t frameNumber = 0;  // frames actually drawn (cache ages count these)
  std::uint64_t renderCount = 0;  // Render() calls
  Stats stats;

  // A target: its size, its SDL texture (nullptr: the window or the headless surface) and,
  // in the window, its viewport.
  struct Target {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    bool viewport = false;  // draw through windowRect (the window's letterboxed screen)
    bool useStill = true;   // the still layer serves this target
    bool retains = false;   // keeps its pixels between frames: only changed areas are drawn
    video::FrameKey last;   // what it holds
  };
  Target screen;
  Target readBack;                    // windowed only: the camera-sized frame that is read
  bool readBackWanted = false;        // the engine said this frame will be read
  std::uint64_t readBackDrawnAt = 0;  // renderCount of the Render() that drew readBack
  bool softwareRenderer = false;      // the window's renderer is SDL's own software one
  bool presentPending = false;        // the window's back buffer holds an unshown frame
  std::uint64_t framesPresented = 0;

  // This frame as collected, compared with a target's key before drawing.
  video::FrameKey collected;
  // The areas of the target that change this frame, disjoint; empty: the whole target.
  std::vector<SDL_Rect> dirty;

  video::TextureCache textures{frameNumber};
  video::TextCache texts{engine, frameNumber};
  video::SpriteCollector sprites{engine, textures};
  video::WorldPass world{frameNumber};
  video::UiPass ui{engine, textures, texts};

  // Some drivers lose render targets (and on a device reset every texture) when a window
  // changes mode; SDL says so with an event, whoever polls it. An exposed or resized window
  // needs its picture again.
  static int SDLCALL WatchEvents(void* self, SDL_Event* event);
  bool watching = false;

  explicit Impl(Engine& e) : engine(e) { dirty.reserve(kReservedAreas); }
  ~Impl();

  bool Windowed() const { return window.get() != nullptr; }
  // What a read reads: the read-back texture in a window, the surface headless.
  SDL_Texture* ReadSource() const { return Windowed() ? readBack.texture : nullptr; }
  bool Start(std::string& error);
  bool StartHeadless(std::string& error);
  bool StartWindowed(std::string& error);
  void StartText();
  void ForgetTextures();
  void UpdateView();
  void DrawFrame();
  // Collects the frame at `t`'s size into `collected`; draws it into `t` unless `t` holds it.
  void DrawTarget(Target& t);
  void CollectFrame(const Camera& cam, int viewWidth, int viewHeight);
  void KeepDrawn(Target& t);
  video::PassTarget PassFor(const Target& t) const;
  void Sweep();
  // Windowed: makes sure readBack holds the current frame.
  bool EnsureReadBack();
};

int SDLCALL SdlVideo::Impl::WatchEvents(void* self, SDL_Event* event) {
  auto* impl = static_cast<Impl*>(self);
  if (event->type == SDL_RENDER_TARGETS_RESET) {
    impl->world.InvalidateStillLayer();
    impl->screen.last.valid = false;
    impl->readBack.last.valid = false;  // the read-back texture lost its picture
  }
  if (event->type == SDL_RENDER_DEVICE_RESET) impl->ForgetTextures();
  if (event->type == SDL_WINDOWEVENT && impl->Windowed() &&
      event->window.windowID == SDL_GetWindowID(impl->window.get())) {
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
      impl->window.NotePlace();
    }
  }
  return 0;
}

void SdlVideo::Impl::ForgetTextures() {
  textures.Release();
  texts.Release();
  world.Release();
  if (readBack.texture) SDL_DestroyTexture(readBack.texture);
  readBack.texture = nullptr;
  readBack.last.valid = false;
  screen.last.valid = false;
  frameReadable = false;
}

SdlVideo::Impl::~Impl() {
  if (watching) SDL_DelEventWatch(&Impl::WatchEvents, this);
  ForgetTextures();
  texts.CloseFonts();
  if (renderer) SDL_DestroyRenderer(renderer);
  window.Close();
  if (surface) SDL_FreeSurface(surface);
  if (ttfStarted) TTF_Quit();
  if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// ---------------------------------------------------------------- start

bool SdlVideo::Impl::Start(std::string& error) {
  if (options.window.width <= 0 || options.window.height <= 0 || options.window.width > 16384 ||
      options.window.height > 16384) {
    error = "video: size " + std::to_string(options.window.width) + "x" +
            std::to_string(options.window.height) + " is not usable";
    return false;
  }
  if (!(options.headless ? StartHeadless(error) : StartWindowed(error))) return false;
  textures.SetRenderer(renderer);
  texts.SetRenderer(renderer);
  StartText();
  UpdateView();
  return true;
}

bool SdlVideo::Impl::StartHeadless(std::string& error) {
  surface = SDL_CreateRGBSurfaceWithFormat(0, options.window.width, options.window.height, 32,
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
  return true;
}

bool SdlVideo::Impl::StartWindowed(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("video: no display (") + SDL_GetError() + ")";
    return false;
  }
  videoStarted = true;
  if (!window.Open(options, error)) return false;
  renderer = video::MakeWindowRenderer(window.get(), softwareRenderer, error);
  if (!renderer) return false;
  window.NoteOpened();
  SDL_AddEventWatch(&Impl::WatchEvents, this);
  watching = true;
  return true;
}

void SdlVideo::Impl::StartText() {
  if (TTF_Init() == 0) {
    ttfStarted = true;
  } else {
    engine.device().Log(std::string("warning: text is off, SDL_ttf failed: ") + TTF_GetError());
    texts.TurnOff();
  }
}

void SdlVideo::Impl::UpdateView() {
  int w = 0;
  int h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
    w = options.window.width;
    h = options.window.height;
  }
  outputWidth = w;
  outputHeight = h;
  if (!Windowed()) {
    view = {0, 0, w, h};
    windowRect = view;
  } else {
    view = {0, 0, std::max(1, options.screenWidth), std::max(1, options.screenHeight)};
    windowRect = video::Letterbox(view, w, h);
    readBack.width = view.w;
    readBack.height = view.h;
    readBack.useStill = false;
  }
  screen.width = windowRect.w;
  screen.height = windowRect.h;
  screen.viewport = Windowed();
  // SDL's software renderer draws into a surface that keeps its pixels, and so does a
  // browser's canvas asked to; other renderers' back buffers are undefined after a present.
  screen.retains = !Windowed() || softwareRenderer || WindowKeepsPixels();
  screen.last.valid = false;
  Camera& cam = engine.mainCamera();
  cam.pixelWidth = view.w;
  cam.pixelHeight = view.h;
  engine.device().screenWidth = view.w;
  engine.device().screenHeight = view.h;
  world.FitStillLayer(screen.width, screen.height);
  frameReadable = false;
  barsDrawn = false;
}

// ---------------------------------------------------------------- frame

video::PassTarget SdlVideo::Impl::PassFor(const Target& t) const {
  return {renderer,   t.texture, t.viewport ? &windowRect : nullptr, t.width, t.height,
          t.useStill, &dirty};
}

void SdlVideo::Impl::CollectFrame(const Camera& cam, int viewWidth, int viewHeight) {
  collected.background = video::ToRgba(cam.backgroundColor);
  collected.background.a = 255;  // the screen has nothing behind it to show through
  sprites.Collect(cam);
  collected.sprites.clear();
  collected.bounds.clear();
  for (const video::SpriteDraw& d : sprites.Draws()) {
    collected.sprites.push_back(d.sig);
    collected.bounds.push_back(d.bounds);
  }
  ui.Collect(cam.pixelWidth, cam.pixelHeight, viewWidth, viewHeight, collected);
}

void SdlVideo::Impl::DrawTarget(Target& t) {
  // Draw with the target's size whatever the camera was told, so the picture always fills
  // it; world units stay those of the game's screen.
  Camera cam = engine.mainCamera();
  cam.pixelWidth = t.width;
  cam.pixelHeight = t.height;
  CollectFrame(cam, view.w, view.h);
  if (video::SameFrame(t.last, collected)) {
    stats.skipped = true;
    return;
  }
  ++frameNumber;
  dirty.clear();
  bool partial = t.retains && t.useStill &&
                 video::FindChangedAreas(t.last, collected, t.width, t.height, dirty);
  if (&t == &screen && Windowed()) {
    // A panel's dimming reaches past the game's screen into the bars: drawn again whenever
    // their colour changes, even in a frame drawn only in part.
    const video::Rgba edge = video::EdgeColour(collected, t.width, t.height);
    if (!partial || !barsDrawn || !(edge == barsColour)) {
      video::DrawBars(renderer, windowRect, outputWidth, outputHeight, edge);
      barsColour = edge;
      barsDrawn = true;
    }
  }
  const video::PassTarget pass = PassFor(t);
  pass.Bind();
  stats = {};
  stats.textsTooWide = ui.TextsTooWide();
  stats.textPixels = ui.TextPixels();
  video::WorldPass::Counts counts = world.Draw(pass, collected.background, sprites.Draws());
  stats.spritesDrawn = counts.spritesDrawn;
  stats.spritesFromCache = counts.spritesFromCache;
  stats.cacheRebuilt = counts.cacheRebuilt;
  ui.Draw(pass, collected);
  if (partial) SDL_RenderSetClipRect(renderer, nullptr);
  SDL_RenderFlush(renderer);
  stats.changedAreas = static_cast<int>(dirty.size());
  dirty.clear();
  KeepDrawn(t);
  if (&t == &screen && Windowed()) presentPending = true;
  Sweep();
}

// Keeps what was drawn as the target's key: swapping hands the buffers back, so steady
// frames reuse them.
void SdlVideo::Impl::KeepDrawn(Target& t) {
  video::FrameKey& last = t.last;
  std::swap(last.sprites, collected.sprites);
  std::swap(last.bounds, collected.bounds);
  std::swap(last.ui, collected.ui);
  std::swap(last.text, collected.text);
  last.background = collected.background;
  last.valid = true;
}

void SdlVideo::Impl::Sweep() {
  if (frameNumber % kSweepEvery != 0) return;
  textures.Sweep(kTextureIdleFrames);
  texts.Sweep(kTextIdleFrames, kFontIdleFrames);
}

void SdlVideo::Impl::DrawFrame() {
  ++renderCount;
  if (Windowed()) {
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) == 0 &&
        (w != outputWidth || h != outputHeight)) {
      UpdateView();
    }
  }
  DrawTarget(screen);
  if (!Windowed()) {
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

// ---------------------------------------------------------------- public

SdlVideo::SdlVideo(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlVideo::~SdlVideo() {
  if (impl_->engine.systems().renderer == this) impl_->engine.systems().renderer = nullptr;
}

std::unique_ptr<SdlVideo> SdlVideo::Create(Engine& engine, const VideoOptions& options,
                                           std::string& error) {
  auto impl = std::make_unique<Impl>(engine);
  impl->options = options;
  if (!impl->Start(error)) return nullptr;
  std::unique_ptr<SdlVideo> video(new SdlVideo(std::move(impl)));
  engine.systems().renderer = video.get();
  return video;
}

void SdlVideo::Render() { impl_->DrawFrame(); }

bool SdlVideo::ReadPixels(int x, int y, int width, int height, PixelRect& out) {
  Impl& m = *impl_;
  bool drawn = m.Windowed() ? m.renderCount > 0 : m.frameReadable;
  if (!drawn || width <= 0 || height <= 0 || x < 0 || y < 0 || x > m.view.w - width ||
      y > m.view.h - height) {
    return false;
  }
  // A window draws the frame to read at the game's screen size only when asked: at once,
  // unless the last Render() did so already.
  if (m.Windowed() && m.readBackDrawnAt != m.renderCount) {
    if (!m.EnsureReadBack()) return false;
    m.readBackDrawnAt = m.renderCount;
  }
  out.rgba.resize(static_cast<std::size_t>(width) * 4 * static_cast<std::size_t>(height));
  if (!video::ReadTopDown(m.renderer, m.ReadSource(), {x, m.view.h - (y + height), width, height},
                          out.rgba.data())) {
    return false;
  }
  out.x = x;
  out.y = y;
  out.width = width;
  out.height = height;
  video::TurnRowsOver(out.rgba, width, height);  // rows from the bottom edge
  return true;
}

void SdlVideo::ExpectReadBack() { impl_->readBackWanted = true; }

void SdlVideo::Present() {
  Impl& m = *impl_;
  if (!m.Windowed() || !m.presentPending) return;  // nothing new: the window shows this frame
  m.presentPending = false;
  SDL_SetRenderTarget(m.renderer, nullptr);
  SDL_RenderPresent(m.renderer);
  if (m.framesPresented++ == 0) video::ReportFirstFrame();
}

bool SdlVideo::IsWindowed() const { return impl_->Windowed(); }

bool SdlVideo::MeasureText(std::string_view text, int pixels, bool bold, int& width, int& height) {
  if (text.empty() || pixels < 1) return false;
  return impl_->texts.Measure(text, pixels, bold, width, height);
}

bool SdlVideo::FitLabel(std::string_view text, TextSizes sizes, float width, float height,
                        bool bold, TextFit& out) {
  if (text.empty() || impl_->texts.FontsMissing()) return false;
  out = impl_->texts.Fit(text, sizes, width, height, bold);
  return out.width > 0;
}

void SdlVideo::ToggleFullscreen() {
  if (!impl_->Windowed()) return;
  impl_->window.ToggleFullscreen();
  impl_->UpdateView();
}

WindowPlacement SdlVideo::Placement() const { return impl_->window.Placement(); }

bool SdlVideo::IsFullscreen() const { return impl_->window.IsFullscreen(); }

void SdlVideo::OnWindowResized() { impl_->UpdateView(); }

Vec2 SdlVideo::WindowToView(int windowX, int windowY) const {
  const Impl& m = *impl_;
  float sx = 1;
  float sy = 1;
  if (m.Windowed()) {
    int ww = 0;
    int wh = 0;
    SDL_GetWindowSize(m.window.get(), &ww, &wh);
    // Window coordinates are points; the renderer's output may have more pixels (high DPI).
    if (ww > 0 && wh > 0) {
      sx = static_cast<float>(m.outputWidth) / static_cast<float>(ww);
      sy = static_cast<float>(m.outputHeight) / static_cast<float>(wh);
    }
  }
  // The middle of the pixel pointed at, in the screen's pixels, from the bottom-left.
  float px = (static_cast<float>(windowX) + 0.5f) * sx;
  float py = (static_cast<float>(windowY) + 0.5f) * sy;
  if (m.Windowed() && m.windowRect.w > 0 && m.windowRect.h > 0) {
    px = (px - static_cast<float>(m.windowRect.x)) * static_cast<float>(m.view.w) /
         static_cast<float>(m.windowRect.w);
    py = (py - static_cast<float>(m.windowRect.y)) * static_cast<float>(m.view.h) /
         static_cast<float>(m.windowRect.h);
  }
  return {px, static_cast<float>(m.view.h) - py};
}

unsigned SdlVideo::WindowId() const {
  return impl_->Windowed() ? SDL_GetWindowID(impl_->window.get()) : 0;
}
int SdlVideo::ViewWidth() const { return impl_->view.w; }
int SdlVideo::ViewHeight() const { return impl_->view.h; }

bool SdlVideo::SaveScreenshot(const std::string& path, std::string& error) {
  Impl& m = *impl_;
  if (m.Windowed()) {
    if (!m.EnsureReadBack()) {
      error = path + ": cannot draw the frame to read (" + SDL_GetError() + ")";
      return false;
    }
  } else if (!m.frameReadable) {
    m.DrawFrame();
  }
  return video::WriteScreenshot(m.renderer, m.ReadSource(), m.view.w, m.view.h, path, error);
}

SdlVideo::Stats SdlVideo::LastFrameStats() const { return impl_->stats; }

std::uint64_t SdlVideo::FramesPresented() const { return impl_->framesPresented; }

void SdlVideo::SetStillLayerCache(bool enabled) {
  impl_->world.SetStillLayerEnabled(enabled);
  impl_->screen.last.valid = false;  // the next Render() draws, whatever changed
}

int SdlVideo::ShownWidth() const { return impl_->screen.width; }
int SdlVideo::ShownHeight() const { return impl_->screen.height; }

}  // namespace tw
