// SPDX-License-Identifier: MIT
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

namespace {

// Less than a pixel apart counts as level: layouts in canvas units land on fractions.
constexpr float kLevel = 0.5f;

// A candidate as seen from the focused button for one direction: how far its middle is
// ahead, the gap between the facing edges (negative when the extents overlap along the
// move), how much the extents overlap across it and how far its middle is to the side.
struct Seen {
  float ahead = 0;
  float gap = 0;
  float overlap = 0;
  float aside = 0;
};

Seen Look(const FocusCandidate& from, const FocusCandidate& to, NavDirection direction) {
  bool horizontal = direction == NavDirection::LEFT || direction == NavDirection::RIGHT;
  bool forward = direction == NavDirection::RIGHT || direction == NavDirection::UP;
  auto along = [horizontal](Vec2 v) { return horizontal ? v.x : v.y; };
  auto across = [horizontal](Vec2 v) { return horizontal ? v.y : v.x; };
  Seen seen;
  float sign = forward ? 1.0f : -1.0f;
  seen.ahead = sign * (along(to.centre) - along(from.centre));
  seen.gap = forward ? along(to.min) - along(from.max) : along(from.min) - along(to.max);
  seen.overlap =
      std::fmin(across(to.max), across(from.max)) - std::fmax(across(to.min), across(from.min));
  seen.aside = std::fabs(across(to.centre) - across(from.centre));
  return seen;
}

// Top to bottom, then left to right.
bool ReadsBefore(const FocusCandidate& a, const FocusCandidate& b) {
  if (std::fabs(a.centre.y - b.centre.y) > kLevel) return a.centre.y > b.centre.y;
  return a.centre.x < b.centre.x - kLevel;
}

// Whether the extents of `a` and `b` overlap along the move: they stand in one row (going
// up or down) or one column (going sideways).
bool SameLine(const FocusCandidate& a, const FocusCandidate& b, bool vertical) {
  float lo = vertical ? std::fmax(a.min.y, b.min.y) : std::fmax(a.min.x, b.min.x);
  float hi = vertical ? std::fmin(a.max.y, b.max.y) : std::fmin(a.max.x, b.max.x);
  return hi - lo > kLevel;
}

struct Option {
  const FocusCandidate* candidate;
  Seen seen;
  bool inLine;
};

// Whether `a` is the better next step than `b` within one row (or column): the one in line
// with the focused button, then the one least to the side, then the first in reading order.
bool Better(const Option& a, const Option& b) {
  if (a.inLine != b.inLine) return a.inLine;
  if (std::fabs(a.seen.aside - b.seen.aside) > kLevel) return a.seen.aside < b.seen.aside;
  return ReadsBefore(*a.candidate, *b.candidate);
}

}  // namespace

Button* NextFocus(const std::vector<FocusCandidate>& candidates, const FocusCandidate& from,
                  NavDirection direction) {
  const bool vertical = direction == NavDirection::UP || direction == NavDirection::DOWN;
  std::vector<Option> options;
  const Option* nearest = nullptr;
  for (const FocusCandidate& c : candidates) {
    if (c.button == from.button) continue;
    Seen seen = Look(from, c, direction);
    if (!(seen.ahead > kLevel)) continue;  // level with it, or behind
    bool inLine = seen.overlap > kLevel;
    // Sideways only along its own row; up or down, any row wholly above or below it.
    if (!inLine && (!vertical || seen.gap < -kLevel)) continue;
    options.push_back({&c, seen, inLine});
  }
  for (const Option& o : options) {
    if (!nearest || std::fmax(o.seen.gap, 0.0f) < std::fmax(nearest->seen.gap, 0.0f) - kLevel) {
      nearest = &o;
    }
  }
  if (!nearest) return nullptr;
  // The nearest row (or column) that way, then the best of what stands in it.
  const Option* best = nullptr;
  for (const Option& o : options) {
    if (o.candidate != nearest->candidate &&
        !SameLine(*o.candidate, *nearest->candidate, vertical)) {
      continue;
    }
    if (!best || Better(o, *best)) best = &o;
  }
  return best->candidate->button;
}

std::vector<FocusCandidate> FocusCandidates(const std::vector<UIElement>& elements) {
  std::vector<FocusCandidate> out;
  for (const UIElement& el : elements) {
    Button* button = el.object->GetComponent<Button>();
    if (!button || !button->interactable || !button->navigable) continue;
    Vec2 centre{el.rect.x + el.rect.width * 0.5f, el.rect.y + el.rect.height * 0.5f};
    if (ButtonUnder(elements, centre) != button) continue;  // covered
    out.push_back({button,
                   centre,
                   {el.rect.x, el.rect.y},
                   {el.rect.x + el.rect.width, el.rect.y + el.rect.height}});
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
    if (Button* next = NextFocus(candidates, *current, *move)) focused_ = next;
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
