// SPDX-License-Identifier: MIT
// The SDL render backend: draws the world's sprites and the UI, headless into an offscreen
// surface or into a resizable portrait window.
//
// Create() hands itself to the engine (systems().renderer); destroying it takes it back. It
// must be created, used and destroyed on the main thread. Textures may be built anywhere: the
// SDL copy of a tw::Texture is made on first use, in Render().
//
// The "view" is what the game sees as its screen: the whole headless target, or in a window
// the game's fixed screen (1080 x 1920 unless told otherwise). The camera's pixel size and
// the device's screen size always equal the view's size. A window shows the view in the
// centred rectangle of its aspect (bars fill the rest), drawn at that rectangle's own size;
// what is read back (ReadPixels, screenshots) is drawn at the view's size, so it is the same
// at every window size.
//
// A frame that would draw exactly what the target already holds is not drawn again, and a
// window is presented only when a new frame was drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Math.h"
#include "platform/Systems.h"
#include "platform/WindowPlacement.h"

namespace tw {

class Engine;

struct VideoOptions {
  // Headless: the view's size. Windowed: the window's first size, and where to open it (a
  // remembered place, when it is on a display; otherwise centred), full screen or maximised
  // (restoring to its width x height).
  WindowPlacement window;
  bool headless = false;  // an offscreen target: no display, no SDL video subsystem
  // Windowed only: the game's own screen, shown letterboxed in the window and drawn at the
  // size shown. World units are screen pixels / 100, so a fixed screen keeps the ball's
  // speed, the board and every time limit the same whatever the window's size.
  int screenWidth = 1080;
  int screenHeight = 1920;
};

class SdlVideo : public RenderSystem {
 public:
  using VideoOptions = tw::VideoOptions;

  // Returns nullptr with a one-line reason in `error` when the target cannot be made (no
  // display for a window, a size that is not positive).
  static std::unique_ptr<SdlVideo> Create(Engine& engine, const VideoOptions& options,
                                          std::string& error);
  ~SdlVideo() override;
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;

  // Draws the frame unless the target already holds exactly this frame.
  void Render() override;
  // Windowed: the next Render() also draws the frame at the view's size, for reading.
  void ExpectReadBack() override;
  // Reads a rectangle of the frame drawn last, in view pixels from the bottom-left. False
  // when nothing was drawn yet or the rectangle is not wholly inside the view. In a window
  // the frame is drawn at the view's size for it, once per Render().
  bool ReadPixels(int x, int y, int width, int height, PixelRect& out) override;
  // Shows the frame Render() drew; nothing when Render() drew nothing new.
  void Present() override;
  bool IsWindowed() const override;
  bool MeasureText(std::string_view text, int pixels, bool bold, int& width, int& height) override;
  bool FitLabel(std::string_view text, TextSizes sizes, float width, float height, bool bold,
                TextFit& out) override;

  // Windowed only (no-ops headless). F11 in the app.
  void ToggleFullscreen();
  bool IsFullscreen() const;
  // Windowed only: the size and place the window has outside full screen (as it opened
  // until the player moves or resizes it), and whether it is full screen now.
  WindowPlacement Placement() const;
  // Recomputes the view after the window changed size; Render() also notices on its own.
  void OnWindowResized();
  // A pointer position in window coordinates (SDL mouse and touch events) to view pixels,
  // origin at the bottom-left. Positions on the bars fall outside 0..view size.
  Vec2 WindowToView(int windowX, int windowY) const;
  // The SDL window id, to match window events (0 headless).
  unsigned WindowId() const;
  int ViewWidth() const;
  int ViewHeight() const;
  // The size the screen is drawn at: the view headless, the letterboxed rectangle windowed.
  int ShownWidth() const;
  int ShownHeight() const;

  // Writes the frame drawn last (the view, not the bars) as a PNG. Draws one first when
  // none is available to read (nothing drawn yet, or a window already presented).
  bool SaveScreenshot(const std::string& path, std::string& error);

  // Rendering statistics of the last Render(), for benchmarks and tests.
  struct Stats {
    int spritesDrawn = 0;      // drawn directly this frame
    int spritesFromCache = 0;  // taken from the cached still layer
    bool cacheRebuilt = false;
    bool skipped = false;  // nothing changed: the frame was not drawn again
    int changedAreas = 0;  // drawn only in these areas of the target; 0: drawn whole
    int textsTooWide = 0;  // labels drawn wider than their rectangles
    int textPixels = 0;    // the labels' font sizes added up
  };
  Stats LastFrameStats() const;
  // Frames shown in the window so far (0 headless).
  std::uint64_t FramesPresented() const;
  // The still-layer cache redraws unchanged sprites from a texture; off, every sprite is
  // drawn every frame (tests compare the two).
  void SetStillLayerCache(bool enabled);

 private:
  struct Impl;
  explicit SdlVideo(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace tw
