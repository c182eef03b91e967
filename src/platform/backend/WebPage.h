// SPDX-License-Identifier: MIT
// The browser page around the game (the browser build only; web/ holds the page's side):
// device motion, the page being hidden, the phone's back gesture, vibration, the screen's
// wake lock, and the storage that keeps the player's data files.
#pragma once

#ifdef __EMSCRIPTEN__

#include <string>

namespace tw {

class Engine;
class Input;

// Once a frame, in the input phase: the latest device-motion reading becomes the
// accelerometer, a hidden page counts as the window losing focus (a level in play pauses),
// each back gesture counts as the pause key (closing a panel or pausing), and a failing
// copy into the browser's storage becomes a save trouble (platform/SaveNotice.h) until a
// copy works again, and a shared level in the page's address (#level=...) comes in as a
// dropped link (Input::TakeDropped), at the start and whenever the address changes. True
// when the
// page has had a motion reading, that is, the game is on a device with a motion sensor.
bool PollWebPage(Input& input);

// Once a frame: the browser's prefers-reduced-motion becomes the device's wish for less
// motion (Device::prefersReducedMotion).
void PollWebMotionPreference(Engine& engine);
// Once a frame: the scene in play. The page marks each new one (a performance mark
// "tiltwick-scene-N", and the time its first frame is shown), for measuring from a tap.
void NoteWebScene(Engine& engine);

// Once a frame: when the page asks for it (Module.tiltwickPage.layoutWanted, set by its
// tests), the survey of the screen as it is (platform/LayoutSurvey.h) becomes
// Module.tiltwickPage.layout, in the canvas's own pixels with y down: the buttons a press
// reaches and the labels drawn, where the game itself matches presses against them.
void ServeWebLayout(Engine& engine);

// A phone's vibration for a rumble of `strength` (0..1) and `seconds`. Browsers vibrate at
// one strength, so a weaker rumble is a shorter buzz; iOS Safari has no vibration at all.
void VibrateWebPage(float strength, float seconds);

// Keeps the screen on (a screen wake lock) while `on`, as the desktop turns its screen saver
// off: asked for again whenever the page comes back into view, since the browser drops it
// when the page is hidden. Called when the game's wish changes; does nothing where the
// browser has no wake lock.
void KeepWebScreenOn(bool on);

// Copies the data directory into the browser's IndexedDB (one transaction, so it holds the
// old files or the new ones). Asked for after every data-file change; the page runs one copy
// at a time and repeats it when more changes came in meanwhile.
void PersistWebStorage();

// The save notice's text as the screen shows it ("" when none), kept in the page's state for
// its tests to read.
void ShowWebSaveNotice(const std::string& text);
// The level-complete panel's line on the win it shows, kept the same way.
void ShowWebResultLine(const std::string& line);

}  // namespace tw

#endif
