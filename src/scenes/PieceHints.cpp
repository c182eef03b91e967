// SPDX-License-Identifier: MIT
#include "scenes/PieceHints.h"

#include <string>

#include "menu/Hints.h"
#include "pieces/Ball.h"
#include "pieces/Exit.h"
#include "pieces/Key.h"
#include "pieces/Teleport.h"
#include "pieces/TeleportExit.h"
#include "pieces/TimeBoost.h"
#include "platform/Catalogue.h"
#include "platform/Engine.h"
#include "platform/UI.h"
#include "play/GameView.h"
#include "scenes/Pictures.h"

namespace tw {

namespace {

// Canvas units between the piece's centre and the bubble's near edge.
constexpr float kGap = 70;
constexpr float kMargin = 20;
// The in-play buttons and the level number live in this band at the top of the screen.
constexpr float kTopBand = 250;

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

std::string HintText(Mode mode, int kind, int boostSeconds) {
  switch (kind) {
    case HINT_BALL:
      return Engine::Current().input().IsDesktopDevelopment()
                 ? Tr("This is your ball: roll it with the arrow keys")
                 : Tr("This is your ball: tilt to roll it");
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
  if (showingKind_ != 0) {
    SceneObject* piece = piece_.Get();
    shownFor_ += Engine::Current().DeltaTime();
    if (!piece || !piece->ActiveInHierarchy() || shownFor_ >= kShowSeconds) {
      Hide();
    } else {
      Place(*piece);
    }
  }
  if (showingKind_ == 0 && !queue_.empty()) {
    Pending next = queue_.front();
    queue_.erase(queue_.begin());
    Show(next);
  }
}

void PieceHints::Queue(SceneObject& root) {
  queue_.clear();
  int seen = Engine::Current().prefs().GetInt(kHintsSeenKey);
  for (int kind : kOrder) {
    if (seen & kind) continue;
    for (std::size_t i = 0; i < root.ChildCount(); ++i) {
      SceneObject& child = root.Child(i);
      // A piece hidden at the start (mode two's exit) is pointed at once it shows.
      if (HasKind(GameMode(), child, kind) && (child.ActiveSelf() || kind == HINT_EXIT)) {
        queue_.push_back({kind, ObjectHandle(child)});
        break;
      }
    }
  }
}

void PieceHints::Show(const Pending& hint) {
  SceneObject* piece = hint.piece.Get();
  SceneObject* b = bubble.Get();
  if (!piece || !b) return;
  if (!piece->ActiveInHierarchy()) {
    // Not on the board yet (the locked exit): wait for it, ahead of the rest.
    queue_.insert(queue_.begin(), hint);
    return;
  }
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
  Place(*piece);
  b->SetActive(true);
}

void PieceHints::Hide() {
  if (SceneObject* b = bubble.Get(); b && b->ActiveSelf()) b->SetActive(false);
  showingKind_ = 0;
  piece_ = ObjectHandle();
}

void PieceHints::Place(SceneObject& piece) {
  SceneObject* b = bubble.Get();
  auto* rect = b ? b->GetComponent<RectTransform>() : nullptr;
  if (!rect) return;
  Engine& engine = Engine::Current();
  const Camera& cam = engine.mainCamera();
  Vec3 centre = piece.Position();
  centre.y += kPieceCentreY * piece.LossyScale().y;
  Vec3 screen = cam.WorldToScreenPoint(centre);
  const Canvas* canvas = nullptr;
  for (SceneObject* o = b->Parent(); o && !canvas; o = o->Parent())
    canvas = o->GetComponent<Canvas>();
  float scale = canvas ? canvas->ScaleFor(cam.pixelWidth, cam.pixelHeight) : 1;
  if (!(scale > 0)) scale = 1;
  float width = static_cast<float>(cam.pixelWidth) / scale;
  float height = static_cast<float>(cam.pixelHeight) / scale;
  Vec2 p{screen.x / scale, screen.y / scale};
  float half = rect->sizeDelta.x * 0.5f;
  // Above the piece, unless that leaves the screen; kept inside it sideways.
  bool below = p.y + kGap + rect->sizeDelta.y > height - kTopBand;
  rect->anchorMin = rect->anchorMax = {0, 0};
  rect->pivot = {0.5f, below ? 1.0f : 0.0f};
  float x = p.x < half + kMargin ? half + kMargin : p.x;
  if (x > width - half - kMargin) x = width - half - kMargin;
  rect->anchoredPosition = {x, below ? p.y - kGap : p.y + kGap};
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
  shownFor_ = 0;
}

}  // namespace tw
