// SPDX-License-Identifier: MIT
#include "platform/backend/FrameLoop.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Engine.h"
#include "platform/FrameRest.h"
#include "platform/backend/Platform.h"
#include "platform/backend/SdlInput.h"
#include "platform/backend/SdlVideo.h"

namespace tw {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

// What the frame just run saw, for the rest's bookkeeping.
class FrameWatch {
 public:
  explicit FrameWatch(Platform& platform)
      : platform_(platform), presented_(platform.video().FramesPresented()) {}

  FrameRest::Seen Seen() {
    FrameRest::Seen seen;
    std::uint64_t presented = platform_.video().FramesPresented();
    seen.drew = presented != presented_;
    presented_ = presented;
    if (SdlInput* input = platform_.input()) {
      seen.input = input->HeardPlayer();
      seen.gamepad = input->GamepadCount() > 0;
    }
    seen.dueIn = platform_.engine().SecondsUntilDue();
    return seen;
  }

 private:
  Platform& platform_;
  std::uint64_t presented_;
};

}  // namespace

#ifdef __EMSCRIPTEN__

namespace {

struct BrowserLoop {
  const std::function<bool(const LoopFrame&)>* frame = nullptr;
  FrameWatch* watch = nullptr;
  FrameRest rest;
  double last = 0;
  bool resting = false;
};

// clang-format off
// The page's side of a rest (web/page.js wakes it): `page.resume` ends the rest at once;
// false when there is no page to wake the loop, which then never rests.
EM_JS(int, tw_install_rest, (), {
  var p = Module.tiltwickPage;
  if (!p) return 0;
  p.resting = false;
  p.rests = 0;
  p.resume = function() {
    if (!p.resting) return;
    p.resting = false;
    if (p.restTimer) clearTimeout(p.restTimer);
    p.restTimer = 0;
    _tw_end_rest();
  };
  return 1;
});
// Rests for `ms` (< 0: until woken). The tilt at the start is what a sensor change is
// measured against.
EM_JS(void, tw_begin_rest, (double ms), {
  var p = Module.tiltwickPage;
  p.resting = true;
  p.rests++;
  p.restMotion = p.motion;
  if (p.restTimer) clearTimeout(p.restTimer);
  p.restTimer = ms >= 0 ? setTimeout(p.resume, ms) : 0;
});
// clang-format on

BrowserLoop* theLoop = nullptr;

void BrowserFrame(void* arg) {
  auto* loop = static_cast<BrowserLoop*>(arg);
  double now = emscripten_get_now() / 1000.0;
  LoopFrame call{static_cast<float>(now - loop->last), loop->resting};
  loop->resting = false;
  loop->last = now;
  if (!(*loop->frame)(call)) {
    emscripten_cancel_main_loop();
    return;
  }
  loop->rest.AfterFrame(now, loop->watch->Seen());
  double until = loop->rest.RestUntil(now);
  if (until <= now) return;
  // No more animation frames until something happens: the browser's page then costs what
  // a page that asks for none does.
  loop->resting = true;
  emscripten_pause_main_loop();
  double left = until - emscripten_get_now() / 1000.0;
  tw_begin_rest(until == FrameRest::kNever ? -1.0 : std::max(0.0, left * 1000.0));
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void tw_end_rest() {
  if (theLoop) emscripten_resume_main_loop();
}

void RunFrameLoop(Platform& platform, bool rest,
                  const std::function<bool(const LoopFrame&)>& frame) {
  // Lives as long as the page: the call below never returns to free it.
  static FrameWatch watch(platform);
  static BrowserLoop loop;
  loop.frame = &frame;
  loop.watch = &watch;
  loop.rest.SetEnabled(rest && tw_install_rest() != 0);
  loop.last = emscripten_get_now() / 1000.0 - kFrameSeconds;
  theLoop = &loop;
  // 0: the browser's own pace (requestAnimationFrame), which also stops in a hidden tab.
  emscripten_set_main_loop_arg(BrowserFrame, &loop, 0, 1);
}

#else

namespace {

// Waits until `until` (real seconds) or an event comes, whichever is first.
void WaitForEventOrUntil(double until) {
  for (;;) {
    double left = until - Platform::RealSeconds();
    if (left <= 0) return;
    // In slices of at most a second, so a clock change or a lost wake-up costs little.
    int ms = static_cast<int>(std::ceil(std::min(left, 1.0) * 1000.0));
    if (SDL_WaitEventTimeout(nullptr, std::max(ms, 1)) != 0) return;
  }
}

}  // namespace

void RunFrameLoop(Platform& platform, bool rest,
                  const std::function<bool(const LoopFrame&)>& frame) {
  FrameWatch watch(platform);
  FrameRest frameRest;
  frameRest.SetEnabled(rest);
  double last = Platform::RealSeconds() - kFrameSeconds;  // the first frame is a normal one
  bool rested = false;
  for (;;) {
    double start = Platform::RealSeconds();
    LoopFrame call{static_cast<float>(start - last), rested};
    last = start;
    rested = false;
    if (!frame(call)) return;
    frameRest.AfterFrame(start, watch.Seen());
    double until = frameRest.RestUntil(start);
    if (until > start) {
      WaitForEventOrUntil(until);
      rested = true;
      continue;
    }
    // The renderer does not wait for the display, so cap the rate: a frame loop that
    // spins flat out only heats the machine.
    double spent = Platform::RealSeconds() - start;
    if (spent < kFrameSeconds) Platform::Sleep(kFrameSeconds - spent);
  }
}

#endif

}  // namespace tw
