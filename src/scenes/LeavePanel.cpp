// SPDX-License-Identifier: MIT
#include "scenes/LeavePanel.h"

#include <utility>

#include "platform/BackKey.h"
#include "platform/Catalogue.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "play/GameView.h"
#include "scenes/UiStyle.h"

namespace tw {

using namespace ui;

namespace {

// Puts a question between a leave button and its action. The action made by AskingFirst finds the
// panel and calls Ask, which stores the real action, stops time and shows the panel. Stay drops
// the stored action and may start time again; Leave runs it. Both empty the stored state, so one
// Ask leads to one run at most.
constexpr const char* kPanelName = "LeaveLevel";
constexpr Vec2 kCardSize{900, 420};
constexpr Vec2 kAnswerSize{380, 136};

}  // namespace

void LeaveQuestion::Ask(MenuBuilder::Action leave) {
  GameView* view = game.Get();
  // Without a GameView the question is still asked; only a run known to be watched skips it.
  if (view && view->Watching()) {
    SceneObject& self = gameObject();
    if (leave) leave(self);
    return;
  }
  leave_ = std::move(leave);
  Engine& engine = Engine::Current();
  // Asked from the running level, Stay runs it again; asked from the pause card, Stay goes
  // back to the card.
  resumeOnStay_ = engine.TimeScale() > 0;
  // Must follow the reading of TimeScale above: once it is 0, a running level could not be told
  // from a paused one.
  engine.SetTimeScale(0);
  gameObject().SetActive(true);
}

void LeaveQuestion::Stay() {
  gameObject().SetActive(false);
  leave_ = nullptr;
  // The pause card may have come up while the question was asked (the window lost focus):
  // the level waits under it.
  GameView* view = game.Get();
  SceneObject* pauseCard = view ? view->pauseMenu.Get() : nullptr;
  if (resumeOnStay_ && !(pauseCard && pauseCard->ActiveSelf())) Engine::Current().SetTimeScale(1);
  resumeOnStay_ = false;
}

void LeaveQuestion::Leave() {
  // Taken out and cleared before it runs, so the action finds the question already closed and may
  // even ask anew without its state being wiped afterwards.
  MenuBuilder::Action leave = std::move(leave_);
  leave_ = nullptr;
  resumeOnStay_ = false;
  gameObject().SetActive(false);
  if (leave) leave(gameObject());
}

// The panel's own active state is the answer; there is no separate flag to keep in step.
bool LeaveQuestion::Asking() const { return gameObject().ActiveSelf(); }

LeaveQuestion& BuildLeavePanel(MenuBuilder& b) {
  Engine& engine = b.engine;
  SceneObject& panel = Fill(engine, b.canvas, kPanelName);
  Paint(panel, kShade);
  auto& question = panel.AddComponent<LeaveQuestion>();
  question.game = b.gameHandle;
  // The callbacks hold this handle rather than a reference, and do nothing once the question is
  // gone.
  ComponentHandle<LeaveQuestion> q(&question);
  panel.AddComponent<ClosesOnBack>().close = [q](SceneObject&) {
    if (LeaveQuestion* asked = q.Get()) asked->Stay();
  };
  SceneObject& card = Element(engine, panel, "Card", kBottomCentre, {0, 60}, kCardSize);
  Paint(card, kCard, kCardRadius);
  Label(engine, card, "Heading", Tr("Leave this level?"), kButtonTextSize, kInk, kTopCentre,
        {0, -50}, {840, 100}, true);
  // Stay, the answer that loses nothing, is where focus starts.
  SceneObject& stay = b.Button(card, "Stay", Tr("Stay"), kAccent, kInkDark, kBottomCentre,
                               {-210, 60}, kAnswerSize, [q](SceneObject&) {
                                 if (LeaveQuestion* asked = q.Get()) asked->Stay();
                               });
  stay.GetComponent<Button>()->focusFirst = true;
  b.Button(card, "Leave", Tr("Leave"), kSecondary, kInk, kBottomCentre, {210, 60}, kAnswerSize,
           [q](SceneObject&) {
             if (LeaveQuestion* asked = q.Get()) asked->Leave();
           });
  panel.SetActive(false);
  return question;
}

// The panel is looked up at each click, so this may be called before BuildLeavePanel. With no
// panel the action runs at once on the clicked object; through the question it receives the panel
// instead. Ask gets a copy, so the button works again after Stay.
MenuBuilder::Action AskingFirst(const ObjectHandle& canvas, MenuBuilder::Action leave) {
  return [canvas, leave = std::move(leave)](SceneObject& self) {
    SceneObject* c = canvas.Get();
    SceneObject* panel = c ? c->FindChild(kPanelName) : nullptr;
    LeaveQuestion* question = panel ? panel->GetComponent<LeaveQuestion>() : nullptr;
    if (question) {
      question->Ask(leave);
    } else if (leave) {
      leave(self);
    }
  };
}

}  // namespace tw
