// SPDX-License-Identifier: MIT
// The countdown clock on the clock label's object: whole seconds left, white above 5 and
// red at 5 and below. StartCount(), with time left, ticks once a second of game time; at
// zero it raises OutOfTime once and sounds the alarm. The label stays where the in-play
// strip puts it (base/HudLayout.h), above the board.
//
// Task: "Count" (the ticks), stopped by name. Hiding the clock's object ends it; showing it
// again does not restart it.
#pragma once

#include "base/OwnedEvent.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Task.h"
#include "platform/UI.h"

namespace tw {

class TimeCounter : public Behaviour<TimeCounter> {
 public:
  // Empty: the AudioSource on the clock's own object (see PieceSound.h).
  ComponentHandle<AudioSource> alarmFX;
  OwnedEvent<TimeCounter> OutOfTime;

  // Shows `time` seconds; 0 (a level without a limit) hides the label.
  void SetTime(int time);
  // Relaxed play: the label says "Relaxed" where the seconds would be, and the clock stays
  // out of the way (no count starts, no time is added, it never runs out) until the next
  // SetTime.
  void ShowRelaxed();
  bool Relaxed() const { return relaxed_; }
  // Adds seconds (negative takes them away); does not show or hide the label, and does
  // not restart a count that has already reached zero.
  void AddTime(int time);
  // Starts a count when there is a second or more left. A second
  // StartCount while one count runs starts another beside it: stop before starting again.
  void StartCount();
  void StopCount();
  // While held (a hint up for reading), a running count stands still, and a count started
  // meanwhile waits; released, it goes on with what was left of the second under way. A
  // StopCount while held is kept: the release does not start it again.
  void Hold(bool held);
  bool Held() const { return held_; }

  int Time() const { return time_; }

  // Takes the label here rather than before the first frame, so the menu may hide the
  // clock in its own first-frame setup and SetTime still finds the label.
  void OnCreate() override;
  void ResetComputedState() override;

 private:
  void UpdateColor();
  void WriteTime();
  Text* Label();
  Task Count(float firstSecond);

  Text* timeText_ = nullptr;  // on this object, so it lives exactly as long as the clock
  int time_ = 0;
  bool relaxed_ = false;
  float numberSize_ = 0;  // the label's own size, for the seconds; the word is smaller
  bool held_ = false;
  bool resume_ = false;    // held: a count was running or asked for
  float secondLeft_ = 1;   // held: what was left of the second under way
  double nextTickAt_ = 0;  // game time of the running count's next tick
};

}  // namespace tw
