// SPDX-License-Identifier: MIT
#include "platform/backend/WebPage.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/LayoutSurvey.h"
#include "platform/PlayerSettings.h"
#include "platform/Quote.h"
#include "platform/SaveNotice.h"
#include "platform/SceneLoader.h"
#include "platform/backend/DeviceMotion.h"

namespace tw {

namespace {

// Reads and clears what the page collected since the last frame (web/page.js keeps it in
// Module.tiltwickPage). out[0..3]: motion x, y, z, screen angle; returns bit 0: a reading
// exists, bit 1: the page was hidden, bit 2: the page is on a touch screen; *back: back
// gestures.
// clang-format off
EM_JS(int, tw_take_page_state, (float* out, int* back), {
  var p = Module.tiltwickPage;
  if (!p) return 0;
  var flags = 0;
  if (p.motion) {
    HEAPF32[(out >> 2) + 0] = p.motion[0];
    HEAPF32[(out >> 2) + 1] = p.motion[1];
    HEAPF32[(out >> 2) + 2] = p.motion[2];
    HEAPF32[(out >> 2) + 3] = p.screenAngle();
    flags |= 1;
  }
  if (p.hiddenSincePoll) flags |= 2;
  if (p.touchScreen && p.touchScreen()) flags |= 4;
  HEAP32[back >> 2] = p.backPresses;
  p.hiddenSincePoll = false;
  p.backPresses = 0;
  return flags;
});
// prefers-reduced-motion, asked each frame: the player may change it while playing. The
// game's answer (the player's setting may overrule the browser) goes back into the page's
// state for its tests to read.
EM_JS(int, tw_page_prefers_reduced_motion, (int gameReduced), {
  var p = Module.tiltwickPage;
  if (p) p.motionReduced = !!gameReduced;
  return window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
});
EM_JS(void, tw_note_scene, (int index), {
  var p = Module.tiltwickPage;
  if (!p || p.scene === index) return;
  p.scene = index;
  p.sceneShownAt = 0;
  if (performance.mark) performance.mark('tiltwick-scene-' + index);
  // The frame being made now is shown at the next one's start.
  requestAnimationFrame(function () { if (p.scene === index) p.sceneShownAt = performance.now(); });
});
EM_JS(void, tw_vibrate, (int ms), {
  if (navigator.vibrate) navigator.vibrate(ms);
});
EM_JS(void, tw_keep_screen_on, (int on), {
  var p = Module.tiltwickPage;
  if (p && p.keepScreenOn) p.keepScreenOn(!!on);
});
// The page's latest word on storing the save (web/storage.js): -1 when it has not changed
// since the last frame, else its length in `out` (0: the copies work again).
EM_JS(int, tw_take_storage_problem, (char* out, int size), {
  var p = Module.tiltwickPage;
  if (!p || !p.storageChanged) return -1;
  p.storageChanged = false;
  var text = p.storageProblem || "";
  stringToUTF8(text, out, size);
  return text.length;
});
// The fragment of a shared level the page took from its address: -1 when there is no new
// one, else its length in UTF-16 units (tw_take_level_link then copies it and clears it).
EM_JS(int, tw_level_link_length, (), {
  var p = Module.tiltwickPage;
  return p && p.levelLinkChanged ? p.levelLink.length : -1;
});
EM_JS(void, tw_take_level_link, (char* out, int size), {
  var p = Module.tiltwickPage;
  p.levelLinkChanged = false;
  stringToUTF8(p.levelLink, out, size);
});
// The page's count of frames when the game last took a tap or a click (its tests check that
// a tap that woke a resting loop was taken in the frame it woke).
EM_JS(void, tw_note_press, (), {
  var p = Module.tiltwickPage;
  if (p) p.pressFrame = p.frames;
});
EM_JS(void, tw_show_save_notice, (const char* text), {
  var p = Module.tiltwickPage;
  if (p) p.saveNotice = UTF8ToString(text);
});
EM_JS(void, tw_show_result_line, (const char* text), {
  var p = Module.tiltwickPage;
  if (p) p.resultLine = UTF8ToString(text);
});
// clang-format on

void TakeStorageProblem() {
  char text[512] = {0};
  int length = tw_take_storage_problem(text, static_cast<int>(sizeof text));
  if (length < 0) return;
  if (length == 0) {
    ForgetSaveTrouble(kBrowserSaveKey);
  } else {
    NoteSaveTrouble(kBrowserSaveKey, save_text::BrowserRefused(Quoted(std::string(text))));
  }
}

// A level link in the page's address reaches the game as a drop of that link would.
void TakeLevelLink(Input& input) {
  int length = tw_level_link_length();
  if (length < 0) return;
  std::vector<char> text(static_cast<std::size_t>(length) * 3 + 1, 0);
  tw_take_level_link(text.data(), static_cast<int>(text.size()));
  input.NoteDropped(std::string(text.data()));
}

}  // namespace

bool PollWebPage(Input& input) {
  float motion[4] = {0, 0, 0, 0};
  int back = 0;
  int flags = tw_take_page_state(motion, &back);
  TakeStorageProblem();
  TakeLevelLink(input);
  if (flags & 2) input.NoteFocusLost();
  if (flags & 4) input.SetTouchScreen(true);
  if (back > 0) input.NotePausePressed();
  if (!input.PointerPresses().empty()) tw_note_press();
  if (!(flags & 1)) return false;
  DeviceMotionReading reading{motion[0], motion[1], motion[2], static_cast<int>(motion[3])};
  // Browsers that report the other sign (see DeviceMotion.h) are set right by the player's
  // own invert settings, which the input layer applies to every sensor.
  input.SetSensorAcceleration(AccelerationFromDeviceMotion(reading));
  return true;
}

void PollWebMotionPreference(Engine& engine) {
  engine.device().prefersReducedMotion =
      tw_page_prefers_reduced_motion(MotionReduced(engine) ? 1 : 0) != 0;
}

void NoteWebScene(Engine& engine) { tw_note_scene(engine.scenes().ActiveIndex()); }

// clang-format off
EM_JS(int, tw_layout_wanted, (), {
  var p = Module.tiltwickPage;
  return p && p.layoutWanted ? 1 : 0;
});
EM_JS(void, tw_show_layout, (const char* json), {
  var p = Module.tiltwickPage;
  if (!p) return;
  p.layout = JSON.parse(UTF8ToString(json));
  p.layoutWanted = false;
});
// clang-format on

void ServeWebLayout(Engine& engine) {
  if (!tw_layout_wanted()) return;
  const Camera& cam = engine.mainCamera();
  const LayoutSurvey survey =
      SurveyLayout(LayoutUI(engine, cam.pixelWidth, cam.pixelHeight), cam.pixelWidth,
                   cam.pixelHeight, engine.systems().renderer, engine.settings().largerText);
  tw_show_layout(SurveyJson(survey, cam.pixelHeight, 1).c_str());
}

void VibrateWebPage(float strength, float seconds) {
  int ms = static_cast<int>(seconds * 1000.0f * (0.3f + 0.7f * strength));
  if (strength > 0 && ms >= 5) tw_vibrate(ms);
}

void KeepWebScreenOn(bool on) { tw_keep_screen_on(on ? 1 : 0); }

void ShowWebSaveNotice(const std::string& text) { tw_show_save_notice(text.c_str()); }

void ShowWebResultLine(const std::string& line) { tw_show_result_line(line.c_str()); }

void PersistWebStorage() {
  EM_ASM({
    if (Module.tiltwickPersist) Module.tiltwickPersist();
  });
}

}  // namespace tw

#endif
