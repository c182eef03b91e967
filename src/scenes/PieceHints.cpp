// SPDX-License-Identifier: MIT
#include "scenes/PieceHints.h"

#include <algorithm>
#include <string>

#include "base/HudLayout.h"
#include "clock/TimeCounter.h"
#include "maps/MapDecoder.h"
#include "menu/Hints.h"
#include "pieces/Ball.h"
#include "pieces/Exit.h"
#include "pieces/Key.h"
#include "pieces/Teleport.h"
#include "pieces/TeleportExit.h"
#include "pieces/TimeBoost.h"
#include "platform/Catalogue.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/KeyMap.h"
#include "platform/UI.h"
#include "play/GameView.h"
#include "scenes/Pictures.h"

namespace tw {

namespace {

// Canvas units between the piece's centre and the bubble's near edge.
constexpr float kGap = 70;
constexpr float kMargin = 20;
// How many places above and below the piece a bubble tries, a cell apart.
constexpr int kPlaces = 12;
constexpr int kFar = 1 << 20;  // the steps to a place no ball can walk to

struct Box {
  float left, bottom, right, top;
};

float Overlap(const Box& a, const Box& b) {
  const float across = std::min(a.right, b.right) - std::max(a.left, b.left);
  const float up = std::min(a.top, b.top) - std::max(a.bottom, b.bottom);
  return across > 0 && up > 0 ? across * up : 0;
}

bool IsLiveBall(const SceneObject& obj) {
  return !obj.IsDestroyPending() && obj.ActiveSelf() && obj.GetComponent<Ball>() != nullptr;
}

// The cell under a piece's middle: pieces stand on the bottom edge of their cell, where
// float noise could put them in the cell below.
CellPos CellOf(const BoardGeometry& g, const SceneObject& piece) {
  return g.CellAt({piece.Position().x, piece.Position().y + kPieceCentreY * piece.LossyScale().y});
}

int StepsAt(const std::vector<int>& steps, const CellGrid& board, CellPos c) {
  if (!board.Inside(c) || steps.size() != board.CellCount()) return kFar;
  const int n = steps[board.Index(c)];
  return n < 0 ? kFar : n;
}

bool HasKind(Mode mode, SceneObject& obj, int kind) {
  switch (kind) {
    case HINT_BALL:
      return obj.GetComponent<Ball>() != nullptr;
    case HINT_EXIT:
      return obj.GetComponent<Exit>() != nullptr;
    case HINT_TIME_BOOST:
      return obj.GetComponent<TimeBoost>() != nullptr;
    case HINT_TELEPORT:
      return obj.GetComponent<Teleport>() != nullptr;
    case HINT_TELEPORT_EXIT:
      return obj.GetComponent<TeleportExit>() != nullptr;
    case HINT_KEY:
      return ModeHasKey(mode) && obj.GetComponent<Key>() != nullptr;
    default:
      return false;
  }
}

// The ball's hint names the device that steers it: never the keys on a phone.
std::string BallHint(const Input& input) {
  switch (DeviceInUse(input)) {
    case SteerDevice::TILT:
      return Tr("This is your ball: tilt to roll it");
    case SteerDevice::TOUCH:
      return Tr("This is your ball: drag on the board to roll it");
    case SteerDevice::GAMEPAD:
      return Tr("This is your ball: roll it with the left stick");
    case SteerDevice::KEYS:
      break;
  }
  const KeyMap& keys = input.Tuning().keys;
  if (ArrowsSteer(keys)) return Tr("This is your ball: roll it with the arrow keys");
  return Tr("This is your ball: roll it with {1}", SteeringKeyNames(keys));
}

std::string HintText(Mode mode, int kind, int boostSeconds) {
  switch (kind) {
    case HINT_BALL:
      return BallHint(Engine::Current().input());
    case HINT_EXIT:
      // In Keys mode it shows only once the key is taken.
      return ModeHasKey(mode) ? Tr("The exit is open: roll the ball in")
                              : Tr("Roll the ball in here");
    case HINT_TIME_BOOST:
      return TrN("This star adds {n} second", "This star adds {n} seconds", boostSeconds);
    case HINT_TELEPORT:
      return ModeHasKey(mode) ? Tr("A teleport sends the ball on - and locks the exit")
                              : Tr("A teleport sends the ball to a teleport exit");
    case HINT_TELEPORT_EXIT:
      return Tr("Teleported balls come out here");
    case HINT_KEY:
      return Tr("The exit is hidden until the ball takes this key");
    default:
      return {};
  }
}

// The order a new player meets them: the ball and its goal first.
constexpr int kOrder[] = {HINT_BALL,       HINT_KEY,      HINT_EXIT,
                          HINT_TIME_BOOST, HINT_TELEPORT, HINT_TELEPORT_EXIT};

}  // namespace

void PieceHints::Update() {
  GameView* view = game.Get();
  if (!view) return;
  SceneObject& root = view->gameObject();
  bool active = root.ActiveSelf();
  if (active && !levelWasActive_) Queue(root);
  levelWasActive_ = active;
  if (!active) {
    queue_.clear();
    Hide();
    return;
  }
  // Paused, the hint waits behind the pause card rather than showing through it.
  bool paused = Engine::Current().TimeScale() == 0;
  if (SceneObject* b = bubble.Get(); b && showingKind_ != 0 && b->ActiveSelf() == paused) {
    b->SetActive(!paused);
  }
  if (paused) return;
  const bool nearOneWaits = BringNearOnesForward(root);
  if (showingKind_ != 0) {
    SceneObject* piece = piece_.Get();
    shownFor_ += Engine::Current().DeltaTime();
    const bool giveWay = nearOneWaits && !showingNear_ && shownFor_ >= kMinShowSeconds;
    if (!piece || !piece->ActiveInHierarchy() || shownFor_ >= kShowSeconds || giveWay) {
      Hide();
    } else {
      Place(*piece);
      Engine::Current().WakeWithin(kShowSeconds - shownFor_);  // its time is up then
    }
  }
  if (showingKind_ == 0) ShowNext();
}

void PieceHints::Queue(SceneObject& root) {
  queue_.clear();
  route_.clear();
  const int seen = Engine::Current().prefs().GetInt(kHintsSeenKey);
  std::vector<std::pair<int, SceneObject*>> found;
  SceneObject* firstBall = nullptr;
  for (std::size_t i = 0; i < root.ChildCount(); ++i) {
    SceneObject& child = root.Child(i);
    if (child.IsDestroyPending()) continue;
    if (!firstBall && IsLiveBall(child)) firstBall = &child;
    for (int kind : kOrder) {
      // A piece hidden at the start (mode two's exit) is pointed at once it shows.
      if (!(seen & kind) && HasKind(GameMode(), child, kind) &&
          (child.ActiveSelf() || kind == HINT_EXIT)) {
        found.emplace_back(kind, &child);
      }
    }
  }
  if (found.empty()) return;
  // The board as cells, read once for the level: how far each piece is from the ball.
  const auto* decoder = root.GetComponent<MapDecoder>();
  board_ = decoder ? ReadBoard(root, *decoder) : CellGrid();
  geometry_ = decoder ? GeometryOf(*decoder) : BoardGeometry{};
  std::vector<int> fromBall;
  if (firstBall) fromBall = StepsFrom(board_, CellOf(geometry_, *firstBall));
  auto stepsTo = [&](const SceneObject& piece) {
    return StepsAt(fromBall, board_, CellOf(geometry_, piece));
  };
  // One piece of each kind: the one the ball reaches first.
  for (int kind : kOrder) {
    SceneObject* best = nullptr;
    for (const auto& [k, obj] : found) {
      if (k == kind && (!best || stepsTo(*obj) < stepsTo(*best))) best = obj;
    }
    if (!best) continue;
    queue_.push_back({kind, ObjectHandle(*best), StepsFrom(board_, CellOf(geometry_, *best))});
  }
  // The ball first, then the pieces in the order the ball can reach them.
  std::stable_sort(queue_.begin(), queue_.end(), [&](const Pending& a, const Pending& b) {
    const SceneObject* pa = a.piece.Get();
    const SceneObject* pb = b.piece.Get();
    const int da = a.kind == HINT_BALL ? -1 : pa ? stepsTo(*pa) : kFar;
    const int db = b.kind == HINT_BALL ? -1 : pb ? stepsTo(*pb) : kFar;
    return da < db;
  });
}

// Moves the hints whose piece a ball has come within kNearSteps of to the front of the
// queue, nearest first; true when the front one is such a hint.
bool PieceHints::BringNearOnesForward(SceneObject& root) {
  if (queue_.empty()) return false;
  int bestAt = -1;
  int bestSteps = kFar;
  for (std::size_t i = 0; i < queue_.size(); ++i) {
    const SceneObject* piece = queue_[i].piece.Get();
    if (!piece || !piece->ActiveInHierarchy()) continue;
    for (std::size_t c = 0; c < root.ChildCount(); ++c) {
      const SceneObject& ball = root.Child(c);
      if (!IsLiveBall(ball)) continue;
      const int steps = StepsAt(queue_[i].steps, board_, CellOf(geometry_, ball));
      if (steps <= kNearSteps && steps < bestSteps) {
        bestSteps = steps;
        bestAt = static_cast<int>(i);
      }
    }
  }
  if (bestAt < 0) return false;
  std::rotate(queue_.begin(), queue_.begin() + bestAt, queue_.begin() + bestAt + 1);
  return true;
}

void PieceHints::ShowNext() {
  for (std::size_t i = 0; i < queue_.size(); ++i) {
    SceneObject* piece = queue_[i].piece.Get();
    if (!piece || piece->IsDestroyPending()) {
      queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(i));
      --i;
      continue;
    }
    // Not on the board yet (the locked exit): it waits, the others go on.
    if (!piece->ActiveInHierarchy()) continue;
    Pending next = std::move(queue_[i]);
    queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(i));
    Show(next);
    return;
  }
}

void PieceHints::Show(Pending& hint) {
  SceneObject* piece = hint.piece.Get();
  SceneObject* b = bubble.Get();
  if (!piece || !b) return;
  PreferenceStore& prefs = Engine::Current().prefs();
  prefs.SetInt(kHintsSeenKey, prefs.GetInt(kHintsSeenKey) | hint.kind);
  if (SceneObject* text = b->FindChild("Text")) {
    if (Text* label = text->GetComponent<Text>()) {
      label->text = HintText(GameMode(), hint.kind, game ? game->timeBoostAmount : 0);
    }
  }
  piece_ = hint.piece;
  showingKind_ = hint.kind;
  shownFor_ = 0;
  showingNear_ = false;
  // The way the ball takes from here: the bubble keeps its next cells clear.
  route_.clear();
  if (GameView* view = game.Get()) {
    SceneObject& root = view->gameObject();
    for (std::size_t i = 0; i < root.ChildCount(); ++i) {
      const SceneObject& ball = root.Child(i);
      if (!IsLiveBall(ball)) continue;
      const CellPos at = CellOf(geometry_, ball);
      showingNear_ = showingNear_ || StepsAt(hint.steps, board_, at) <= kNearSteps;
      if (!route_.empty() || !board_.Inside(at)) continue;
      const Plan plan = PlanFrom(board_, at, !ModeHasKey(GameMode()));
      for (std::size_t c = 1; c < plan.cells.size() && route_.size() < kRouteCells; ++c) {
        route_.push_back(plan.cells[c]);
      }
    }
  }
  Place(*piece);
  b->SetActive(true);
  HoldClock(true);
}

void PieceHints::Hide() {
  if (SceneObject* b = bubble.Get(); b && b->ActiveSelf()) b->SetActive(false);
  if (showingKind_ != 0) HoldClock(false);
  showingKind_ = 0;
  showingNear_ = false;
  piece_ = ObjectHandle();
}

void PieceHints::HoldClock(bool held) {
  if (GameView* view = game.Get()) {
    if (TimeCounter* clock = view->timeCounter.Get()) clock->Hold(held);
  }
}

void PieceHints::Place(SceneObject& piece) {
  SceneObject* b = bubble.Get();
  auto* rect = b ? b->GetComponent<RectTransform>() : nullptr;
  if (!rect) return;
  Engine& engine = Engine::Current();
  const Camera& cam = engine.mainCamera();
  const Canvas* canvas = nullptr;
  for (SceneObject* o = b->Parent(); o && !canvas; o = o->Parent())
    canvas = o->GetComponent<Canvas>();
  float scale = canvas ? canvas->ScaleFor(cam.pixelWidth, cam.pixelHeight) : 1;
  if (!(scale > 0)) scale = 1;
  const float width = static_cast<float>(cam.pixelWidth) / scale;
  const float height = static_cast<float>(cam.pixelHeight) / scale;
  auto onCanvas = [&](Vec3 world) {
    const Vec3 screen = cam.WorldToScreenPoint(world);
    return Vec2{screen.x / scale, screen.y / scale};
  };
  // A cell's side on the canvas: world units are the camera's pixels per unit apart.
  const float perUnit = cam.orthographicSize > 0
                            ? static_cast<float>(cam.pixelHeight) / (2 * cam.orthographicSize)
                            : 0;
  const float cell = geometry_.unitSize * perUnit / scale;
  auto centreOf = [&](const SceneObject& obj) {
    Vec3 centre = obj.Position();
    centre.y += kPieceCentreY * obj.LossyScale().y;
    return onCanvas(centre);
  };
  auto cellBox = [&](Vec2 c) {
    return Box{c.x - cell / 2, c.y - cell / 2, c.x + cell / 2, c.y + cell / 2};
  };
  const Vec2 p = centreOf(piece);
  const Vec2 size = rect->sizeDelta;
  float x = std::max(p.x, size.x * 0.5f + kMargin);
  x = std::min(x, width - size.x * 0.5f - kMargin);
  // What a place of the bubble covers of the balls, the piece and the way on.
  auto covered = [&](float bottom) {
    const Box bubbleBox{x - size.x * 0.5f, bottom, x + size.x * 0.5f, bottom + size.y};
    float area = Overlap(bubbleBox, cellBox(p));
    if (GameView* view = game.Get()) {
      SceneObject& root = view->gameObject();
      for (std::size_t i = 0; i < root.ChildCount(); ++i) {
        const SceneObject& ball = root.Child(i);
        if (IsLiveBall(ball)) area += Overlap(bubbleBox, cellBox(centreOf(ball)));
      }
    }
    for (CellPos c : route_) {
      const Vec2 world = geometry_.CellCentre(c);
      area += Overlap(bubbleBox, cellBox(onCanvas({world.x, world.y, 0})));
    }
    return area;
  };
  // Above the piece first, then below, then a cell further each way, never over the strip
  // or off the screen; the first place that covers nothing, else the one covering least.
  const float lowest = kMargin;
  const float highest = height - kHudStripHeight - size.y;
  float best = p.y + kGap;
  float bestCovered = -1;
  for (int i = 0; i < 2 * kPlaces && bestCovered != 0; ++i) {
    const float further = static_cast<float>(i / 2) * cell;
    float bottom = i % 2 == 0 ? p.y + kGap + further : p.y - kGap - further - size.y;
    if (bottom < lowest || bottom > highest) continue;
    const float area = covered(bottom);
    if (bestCovered < 0 || area < bestCovered) {
      best = bottom;
      bestCovered = area;
    }
  }
  if (bestCovered < 0) best = std::clamp(best, lowest, std::max(lowest, highest));
  rect->anchorMin = rect->anchorMax = {0, 0};
  rect->pivot = {0.5f, 0};
  rect->anchoredPosition = {x, best};
}

Mode PieceHints::GameMode() const {
  const GameView* view = game.Get();
  return view ? view->mode() : Mode::ONE;
}

void PieceHints::ResetComputedState() {
  levelWasActive_ = false;
  queue_.clear();
  piece_ = ObjectHandle();
  showingKind_ = 0;
  showingNear_ = false;
  shownFor_ = 0;
  board_ = CellGrid();
  geometry_ = BoardGeometry{};
  route_.clear();
}

}  // namespace tw
