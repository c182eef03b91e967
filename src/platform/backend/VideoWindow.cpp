// SPDX-License-Identifier: MIT
#include "platform/backend/VideoWindow.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace tw::video {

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

bool VideoWindow::Open(const VideoOptions& options, std::string& error) {
  // A window larger than the screen would be cut off: shrink it, keeping the aspect. The
  // view keeps the requested aspect whatever the window's size.
  int w = options.window.width;
  int h = options.window.height;
  SDL_Rect usable;
  if (!options.window.fullscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 &&
      usable.h > 0 && (w > usable.w || h > usable.h)) {
    double fit = std::min(static_cast<double>(usable.w) / w, static_cast<double>(usable.h) / h);
    w = std::max(1, static_cast<int>(w * fit));
    h = std::max(1, static_cast<int>(h * fit));
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE |
                 (options.window.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) |
                 (options.window.maximized ? SDL_WINDOW_MAXIMIZED : 0);
#ifdef __EMSCRIPTEN__
  // The canvas backing store in device pixels, sized by the page's CSS: sharp on dense
  // screens; WindowToView maps touches from CSS pixels with the same ratio.
  flags |= SDL_WINDOW_ALLOW_HIGHDPI;
#endif
  int x = SDL_WINDOWPOS_CENTERED;
  int y = SDL_WINDOWPOS_CENTERED;
  if (options.window.positioned && OnSomeDisplay({options.window.x, options.window.y, w, h})) {
    x = options.window.x;
    y = options.window.y;
  }
  window_ = SDL_CreateWindow("Tiltwick", x, y, w, h, flags);
  if (!window_) {
    error = std::string("video: cannot open a window (") + SDL_GetError() + ")";
    return false;
  }
  fullscreen_ = options.window.fullscreen;
  askedX_ = x;
  askedY_ = y;
  askedWidth_ = w;
  askedHeight_ = h;
  return true;
}

void VideoWindow::NoteOpened() {
  windowed_.width = askedWidth_;
  windowed_.height = askedHeight_;
  if (askedX_ != SDL_WINDOWPOS_CENTERED) {
    // Where it goes back to when unmaximised, should the desktop not say while maximised.
    windowed_.x = askedX_;
    windowed_.y = askedY_;
    windowed_.positioned = true;
  }
  if (!fullscreen_) NotePlace();
}

void VideoWindow::Close() {
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
}

void VideoWindow::NotePlace() {
  Uint32 flags = SDL_GetWindowFlags(window_);
  if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
  SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  windowed_.positioned = true;
}

WindowPlacement VideoWindow::Placement() const {
  WindowPlacement placement = windowed_;
  // X11 reads back where the window's inside is but opens a new window with its frame at
  // the place asked for: kept as the frame's place, it opens where it was rather than a
  // title bar lower at every run. (The frame's size is known only once the window manager
  // has said it, long after the window opened.)
  const char* driver = SDL_GetCurrentVideoDriver();
  int top = 0;
  int left = 0;
  if (window_ && placement.positioned && driver && std::string_view(driver) == "x11" &&
      SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) {
    placement.x -= left;
    placement.y -= top;
  }
  placement.fullscreen = IsFullscreen();
  placement.maximized = window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0;
  return placement;
}

bool VideoWindow::IsFullscreen() const {
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void VideoWindow::ToggleFullscreen() {
  if (!window_) return;
  SDL_SetWindowFullscreen(window_, IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

SDL_Rect Letterbox(const SDL_Rect& screen, int w, int h) {
  double aspect = static_cast<double>(screen.w) / screen.h;
  int vw = w;
  int vh = static_cast<int>(std::lround(w / aspect));
  if (vh > h) {
    vh = h;
    vw = static_cast<int>(std::lround(h * aspect));
  }
  vw = std::max(1, std::min(vw, w));
  vh = std::max(1, std::min(vh, h));
  return {(w - vw) / 2, (h - vh) / 2, vw, vh};
}

void DrawBars(SDL_Renderer* renderer, const SDL_Rect& shown, int width, int height, Rgba colour) {
  if (shown.x == 0 && shown.y == 0 && shown.w == width && shown.h == height) return;
  SDL_SetRenderTarget(renderer, nullptr);
  SDL_RenderSetViewport(renderer, nullptr);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  // The camera's background: a screen taller or wider than the game's then looks like more
  // of the game (and like the page around it in a browser), not like a frame around it.
  SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, 255);
  const int right = shown.x + shown.w;
  const int bottom = shown.y + shown.h;
  const SDL_Rect bars[4] = {{0, 0, width, shown.y},
                            {0, bottom, width, height - bottom},
                            {0, shown.y, shown.x, shown.h},
                            {right, shown.y, width - right, shown.h}};
  for (const SDL_Rect& bar : bars) {
    if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer, &bar);
  }
}

Rgba EdgeColour(const FrameKey& frame, int width, int height) {
  Rgba edge = frame.background;
  edge.a = 255;
  for (const UiCommand& command : frame.ui) {
    const SDL_Rect& b = command.box;
    const bool covers = b.x <= 0 && b.y <= 0 && b.x + b.w >= width && b.y + b.h >= height;
    if (command.kind != UiCommand::RECT || !covers) continue;
    const int a = command.colour.a;
    auto mix = [a](int over, int under) {
      return static_cast<std::uint8_t>((over * a + under * (255 - a) + 127) / 255);
    };
    edge = {mix(command.colour.r, edge.r), mix(command.colour.g, edge.g),
            mix(command.colour.b, edge.b), 255};
  }
  return edge;
}

void ReportFirstFrame() {
  if (!std::getenv("TILTWICK_REPORT_FIRST_FRAME")) return;
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const double seconds = std::chrono::duration<double>(since).count();
  std::fprintf(stderr, "tiltwick: first frame at %.6f\n", seconds);
}

}  // namespace tw::video
