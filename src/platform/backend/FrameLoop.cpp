// SPDX-License-Identifier: MIT
#include "platform/backend/FrameLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/backend/Platform.h"

namespace tw {

namespace {
constexpr double kFrameSeconds = 1.0 / 60.0;
}  // namespace

#ifdef __EMSCRIPTEN__

namespace {
struct BrowserLoop {
  const std::function<bool(float)>* frame = nullptr;
  double last = 0;
};

void BrowserFrame(void* arg) {
  auto* loop = static_cast<BrowserLoop*>(arg);
  double now = emscripten_get_now() / 1000.0;
  auto seconds = static_cast<float>(now - loop->last);
  loop->last = now;
  if (!(*loop->frame)(seconds)) emscripten_cancel_main_loop();
}
}  // namespace

void RunFrameLoop(const std::function<bool(float seconds)>& frame) {
  // Lives as long as the page: the call below never returns to free it.
  static BrowserLoop loop;
  loop.frame = &frame;
  loop.last = emscripten_get_now() / 1000.0 - kFrameSeconds;
  // 0: the browser's own pace (requestAnimationFrame), which also stops in a hidden tab.
  emscripten_set_main_loop_arg(BrowserFrame, &loop, 0, 1);
}

#else

void RunFrameLoop(const std::function<bool(float seconds)>& frame) {
  double last = Platform::RealSeconds() - kFrameSeconds;  // the first frame is a normal one
  for (;;) {
    double start = Platform::RealSeconds();
    auto seconds = static_cast<float>(start - last);
    last = start;
    if (!frame(seconds)) return;
    // The renderer does not wait for the display, so cap the rate: a frame loop that
    // spins flat out only heats the machine.
    double spent = Platform::RealSeconds() - start;
    if (spent < kFrameSeconds) Platform::Sleep(kFrameSeconds - spent);
  }
}

#endif

}  // namespace tw
