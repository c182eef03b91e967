#include "platform/MenuNavigation.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/UI.h"

namespace tw {

std::optional<NavDirection> DirectionRepeat::Update(std::optional<NavDirection> held, float dt) {
  if (!held) {
    held_.reset();
    return std::nullopt;
  }
  if (held != held_) {
    held_ = held;
    untilNext_ = kFirstDelay;
    return held;
  }
  untilNext_ -= dt;
  if (untilNext_ > 0) return std::nullopt;
  // A long frame gives one step, not a burst: the player sees each one.
  untilNext_ = kInterval;
  return held;
}

std::optional<NavDirection> StickDirection(Vec2 stick) {
  constexpr float kPushed = 0.5f;
  float ax = std::fabs(stick.x);
  float ay = std::fabs(stick.y);
  if (!(std::fmax(ax, ay) >= kPushed)) return std::nullopt;  // also NaN
  if (ax > ay) return stick.x > 0 ? NavDirection::RIGHT : NavDirection::LEFT;
  return stick.y > 0 ? NavDirection::UP : NavDirection::DOWN;
}

Button* NextFocus(const std::vector<FocusCandidate>& candidates, Vec2 from,
                  NavDirection direction) {
  Button* best = nullptr;
  float bestScore = 0;
  for (const FocusCandidate& c : candidates) {
    float dx = c.centre.x - from.x;
    float dy = c.centre.y - from.y;
    float ahead = 0;
    float aside = 0;
    switch (direction) {
      case NavDirection::RIGHT:
        ahead = dx, aside = dy;
        break;
      case NavDirection::LEFT:
        ahead = -dx, aside = dy;
        break;
      case NavDirection::UP:
        ahead = dy, aside = dx;
        break;
      case NavDirection::DOWN:
        ahead = -dy, aside = dx;
        break;
    }
    if (!(ahead > 0.5f)) continue;  // itself, or level with it
    float score = ahead + 3 * std::fabs(aside);
    if (!best || score < bestScore) {
      best = c.button;
      bestScore = score;
    }
  }
  return best;
}

std::vector<FocusCandidate> FocusCandidates(const std::vector<UIElement>& elements) {
  std::vector<FocusCandidate> out;
  for (const UIElement& el : elements) {
    Button* button = el.object->GetComponent<Button>();
    if (!button || !button->interactable || !button->navigable) continue;
    Vec2 centre{el.rect.x + el.rect.width * 0.5f, el.rect.y + el.rect.height * 0.5f};
    if (ButtonUnder(elements, centre) != button) continue;  // covered
    out.push_back({button, centre});
  }
  return out;
}

namespace {

// Where focus starts: a button marked to take it first, else the first in reading order
// (top to bottom, then left to right).
Button* FirstFocus(const std::vector<FocusCandidate>& candidates) {
  const FocusCandidate* best = nullptr;
  for (const FocusCandidate& c : candidates) {
    if (!best) {
      best = &c;
      continue;
    }
    bool cFirst = c.button->focusFirst;
    bool bestFirst = best->button->focusFirst;
    if (cFirst != bestFirst) {
      if (cFirst) best = &c;
      continue;
    }
    if (c.centre.y > best->centre.y + 0.5f ||
        (std::fabs(c.centre.y - best->centre.y) <= 0.5f && c.centre.x < best->centre.x)) {
      best = &c;
    }
  }
  return best ? best->button : nullptr;
}

}  // namespace

void FocusNavigator::Deliver(Engine& engine) {
  const Input& input = engine.input();
  if (!input.PointerPresses().empty()) focused_ = {};  // the player took the mouse
  std::optional<NavDirection> move = input.Navigation();
  bool submit = input.SubmitPressed();
  // Only frames with navigation input (and the two after a press) lay the UI out: play
  // costs nothing here.
  bool refocus = refocusFrames_ > 0;
  if (refocus) --refocusFrames_;
  if (!move && !submit && !refocus) return;
  const Camera& cam = engine.mainCamera();
  std::vector<FocusCandidate> candidates =
      FocusCandidates(LayoutUI(engine, cam.pixelWidth, cam.pixelHeight));
  const FocusCandidate* current = nullptr;
  for (const FocusCandidate& c : candidates) {
    if (c.button == focused_.Get()) current = &c;
  }
  if (!current) {
    // The first move or press only shows where focus is; after a press that opened a
    // panel (or left the screen), focus moves on to what is there now.
    if (move || submit || focused_) focused_ = FirstFocus(candidates);
    return;
  }
  if (!move && !submit) return;
  if (move) {
    if (Button* next = NextFocus(candidates, current->centre, *move)) focused_ = next;
    return;
  }
  refocusFrames_ = 2;
  current->button->Click();
}

const SceneObject* FocusNavigator::Focused() const {
  const Button* button = focused_.Get();
  if (!button || !button->gameObject().ActiveInHierarchy()) return nullptr;
  return &button->gameObject();
}

}  // namespace tw
