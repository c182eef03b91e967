// SPDX-License-Identifier: MIT
// "Leave this level?": asked before a level in play is left for the level list or the front
// screen, so that a stray tap on the levels icon costs no run. Stay goes back to where the
// player was (the level running again, or the pause card the question came from); Leave
// leaves. A watched run and the end-of-level panels leave at once: nothing is lost there.
// Its buttons sit low on the screen, in a thumb's reach, and the back key means Stay.
#pragma once

#include <functional>

#include "platform/Component.h"
#include "scenes/MenuBuilder.h"

namespace tw {

class LeaveQuestion : public Behaviour<LeaveQuestion> {
 public:
  ComponentHandle<GameView> game;

  // Shows the question with `leave` as its answer: the level holds still until it is
  // answered. A watched run is left at once.
  void Ask(MenuBuilder::Action leave);
  void Stay();
  void Leave();
  bool Asking() const;

 private:
  MenuBuilder::Action leave_;
  bool resumeOnStay_ = false;
};

// The question's panel, over the pause card.
LeaveQuestion& BuildLeavePanel(MenuBuilder& b);

// An action that asks first, then does `leave`.
MenuBuilder::Action AskingFirst(const ObjectHandle& canvas, MenuBuilder::Action leave);

}  // namespace tw
