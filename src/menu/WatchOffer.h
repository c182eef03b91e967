// SPDX-License-Identifier: MIT
// Where a best run is offered to watch: the level-complete panel's "Watch best run" button,
// there while the level just won has a best run; and the level list's "Watch" switch,
// which turns the next tap on a level into watching its best run instead of playing it; and
// the out-of-time panel's offer to show the way.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/UI.h"

namespace tw {

class MenuView;
// The menu on `canvas`, or nothing.
MenuView* MenuOnCanvas(const ObjectHandle& canvas);

// Also writes the panel's word on the win against the best before it ("0.84 s faster").
class WatchOffer : public Behaviour<WatchOffer> {
 public:
  ObjectHandle canvas;  // the menu's
  ObjectHandle button;
  ComponentHandle<Text> against;

  void OnEnable() override { Refresh(); }
  void Update() override { Refresh(); }
  void ResetComputedState() override { shownVersion_ = -1; }

 private:
  void Refresh();
  int shownVersion_ = -1;
};

// The out-of-time panel's "Show me the way", there once the clock has run out on the level
// MenuView::kTimeOutsBeforeWay times.
class WayOffer : public Behaviour<WayOffer> {
 public:
  ObjectHandle canvas;  // the menu's
  ObjectHandle button;

  void OnEnable() override { Refresh(); }
  void Update() override { Refresh(); }
  void ResetComputedState() override { shownVersion_ = -1; }

 private:
  void Refresh();
  int shownVersion_ = -1;
};

class WatchPicker : public Behaviour<WatchPicker> {
 public:
  ObjectHandle canvas;            // the menu's
  ObjectHandle button;            // the switch: there once a level has a best run
  ComponentHandle<Text> caption;  // the switch's: "Watch", or "Cancel" while picking
  ObjectHandle playHint;          // the list's own hint, hidden while picking
  ComponentHandle<Text> hint;     // what to do while picking, or why a tap did nothing

  // The switch's press.
  void Toggle();
  void Update() override;
};

}  // namespace tw
