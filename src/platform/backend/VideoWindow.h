// SPDX-License-Identifier: MIT
// The game's window on the desktop: opened at a remembered place when that place is still on
// a display (centred otherwise), no larger than the screen, and the size and place it has
// outside full screen and maximised kept for the next run. Also the letterbox: the game's
// screen shown in the centred rectangle of its aspect, the bars around it filled.
//
// Private to src/platform/backend.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/WindowPlacement.h"
#include "platform/backend/SdlVideo.h"
#include "platform/backend/VideoFrame.h"

namespace tw::video {

class VideoWindow {
 public:
  VideoWindow() = default;
  ~VideoWindow() { Close(); }
  VideoWindow(const VideoWindow&) = delete;
  VideoWindow& operator=(const VideoWindow&) = delete;

  // Opens the window the options ask for (the video subsystem is started); false with a
  // one-line reason in `error`.
  bool Open(const VideoOptions& options, std::string& error);
  // Once its renderer is made (an OpenGL one may make the window again): the size and place
  // the window opened at, as its own.
  void NoteOpened();
  void Close();

  SDL_Window* get() const { return window_; }
  // The window moved or changed size: keeps its own size and place, unless it is full
  // screen, maximised or minimised - those are not the window's own, and the player gets
  // back the size and place it had before.
  void NotePlace();
  // Its own size and place, and whether it is full screen or maximised now.
  WindowPlacement Placement() const;
  bool IsFullscreen() const;
  void ToggleFullscreen();

 private:
  SDL_Window* window_ = nullptr;
  bool fullscreen_ = false;  // asked for at opening
  int askedX_ = SDL_WINDOWPOS_CENTERED;
  int askedY_ = SDL_WINDOWPOS_CENTERED;
  int askedWidth_ = 0;
  int askedHeight_ = 0;
  WindowPlacement windowed_;  // the window's own size and place, outside full screen
};

// The largest rectangle of `screen`'s aspect that fits an output of `width` x `height`,
// centred.
SDL_Rect Letterbox(const SDL_Rect& screen, int width, int height);
// Fills what lies outside `shown` on an output of `width` x `height` with `colour`: a screen
// taller or wider than the game's then looks like more of the game, not like a frame.
void DrawBars(SDL_Renderer* renderer, const SDL_Rect& shown, int width, int height, Rgba colour);
// The colour the bars take for `frame`, drawn on a target of `width` x `height`: the camera's
// background under every flat UI rectangle that covers the whole screen (the dimming behind
// a panel, a full-screen backdrop), blended as it is drawn, so that a screen of another shape
// than the game's is dimmed or covered to its very edges too.
Rgba EdgeColour(const FrameKey& frame, int width, int height);
// Called once the window shows its first frame. With TILTWICK_REPORT_FIRST_FRAME set (by
// scripts/startup-cost), writes the wall-clock time of that moment to standard error as
// "tiltwick: first frame at SECONDS", for a start-up to be timed from outside.
void ReportFirstFrame();

}  // namespace tw::video
