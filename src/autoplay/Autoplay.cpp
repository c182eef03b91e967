// SPDX-License-Identifier: MIT
#include "autoplay/Autoplay.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "autoplay/PlayMap.h"
#include "platform/Engine.h"
#include "platform/PlayerSettings.h"
#include "platform/PreferenceStore.h"
#include "platform/backend/Platform.h"
#include "platform/backend/SdlVideo.h"

namespace tw {

namespace {

// More than any pack holds: play to the end.
constexpr int kMaxLevels = 100000;

struct Pace {
  double next = 0;
};

// Holds a window to real time: each frame is one fixed step of game time.
bool PaceFrame(Engine& /*engine*/, void* context) {
  auto* pace = static_cast<Pace*>(context);
  const double now = Platform::RealSeconds();
  if (pace->next == 0) pace->next = now;
  pace->next += kPlayFrameSeconds;
  if (pace->next > now) {
    Platform::Sleep(pace->next - now);
  } else if (now - pace->next > 0.25) {
    pace->next = now;  // fell behind (a slow machine): do not rush to catch up
  }
  return true;
}

}  // namespace

int RunAutoplay(Platform& platform, Mode mode, std::ostream& out, int levels,
                const std::string& screenshot) {
  Engine& engine = platform.engine();
  // In memory: the bot's progress and achievements must not become the player's.
  engine.SetPreferenceStore(std::make_unique<PreferenceStore>());
  ApplyStoredPlayerSettings(engine);
  engine.systems().services = nullptr;
  Pace pace;
  const FrameHook hook = platform.IsHeadless() ? nullptr : &PaceFrame;
  int failures = 0;
  std::vector<PackLevelRun> runs;
  std::string error;
  auto report = [&](const PackLevelRun& run) {
    const PlayResult& r = run.result;
    if (r.stopped) return;
    char line[200];
    std::snprintf(line, sizeof line, "level %2d: %s %7.2f s (limit %d s)%s%s\n", run.level + 1,
                  r.won ? "won " : "lost", r.seconds, run.timeLimit, r.won ? "" : ": ",
                  r.won ? "" : r.detail.c_str());
    out << line << std::flush;
    failures += r.won ? 0 : 1;
  };
  if (!PlayPackLevels(platform, mode, 0, levels > 0 ? levels : kMaxLevels, BotInput::KEYS, runs,
                      error, hook, &pace, report)) {
    out << "autoplay: " << error << "\n";
    return 1;
  }
  if (!screenshot.empty()) {
    // A few frames for the panel's own first frame, then one drawn for the picture.
    engine.RunFrames(3, kPlayFrameSeconds);
    engine.RequestRender();
    engine.Frame(kPlayFrameSeconds);
    if (!platform.video().SaveScreenshot(screenshot, error)) {
      out << "autoplay: " << error << "\n";
      return 1;
    }
  }
  return failures > 0 ? 1 : 0;
}

}  // namespace tw
