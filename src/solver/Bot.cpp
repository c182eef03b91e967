// SPDX-License-Identifier: MIT
#include "solver/Bot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "maps/MapDecoder.h"
#include "pieces/Ball.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"

namespace tw {

namespace {

// The steering, in cells so that it behaves the same on every board size.
// Speed at which the ball may reach a turn: the outer wall of a corridor one cell wide
// stops what is left (the walls do not bounce), so this only needs to be slow enough for
// the ball to line up with the side corridor before the push along it begins.
constexpr float kCornerSpeedCells = 4.0f;
// Braking assumed when working out where to start slowing down: well below what the
// keyboard's force and the ball's drag give, so the bot brakes a little early.
constexpr float kBrakeShare = 0.8f;
// A turn is taken once the ball is this close to the corner cell's centre line.
constexpr float kTurnWindowCells = 0.4f;
// A quarter cell off the centre line already asks for the full sideways push.
constexpr float kFullPushOffCells = 0.25f;
// Seconds of game time without reaching a new cell of the plan before it is given up.
constexpr double kStuckSeconds = 3.0;
// Noticed as a jump (a teleport) rather than rolling: this many cells in one frame.
constexpr int kJumpCells = 2;
// The human model presses a key once the bot would push at least this share of it.
constexpr float kKeyPressShare = 0.35f;

Vec2 Unit(Vec2 v) {
  float len = v.Magnitude();
  return len > 0 ? v * (1.0f / len) : Vec2{1, 0};
}

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

}  // namespace

struct Bot::Track {
  ObjectHandle ball;
  Plan plan;
  std::vector<Vec2> points;  // world centres of the plan's cells
  std::vector<int> corners;  // plan indices: the start, every turn, the end
  int segment = 0;           // rolling from corners[segment] to corners[segment + 1]
  int progress = 0;          // furthest plan index reached
  CellPos lastCell;
  double lastProgressTime = 0;
  int stuck = 0;
  bool planned = false;
  bool freshPlan = false;  // planned since the last Control: its first turn is no surprise
};

Bot::Bot(Engine& engine, SceneObject& levelRoot, const BotStyle& style)
    : engine_(engine),
      root_(levelRoot),
      input_(style.input),
      human_(style.human),
      errorState_(style.human.seed != 0 ? style.human.seed : 1) {
  if (const auto* decoder = levelRoot.GetComponent<MapDecoder>()) {
    mode_ = decoder->mode();
    board_ = ReadBoard(levelRoot, *decoder);
    geometry_ = GeometryOf(*decoder);
  }
  lastKey_ = HasKey();
}

Bot::~Bot() = default;

bool Bot::HasKey() const {
  if (!ModeHasKey(mode_)) return true;
  const SceneObject* root = root_.Get();
  const auto* decoder = root ? root->GetComponent<MapDecoder>() : nullptr;
  const SceneObject* exit = decoder ? decoder->exitObj.Get() : nullptr;
  return exit && !exit->IsDestroyPending() && exit->ActiveSelf();
}

bool Bot::NoWayOut() const {
  if (tracks_.empty()) return false;
  for (const auto& t : tracks_) {
    if (!t->planned || !t->plan.cells.empty()) return false;
  }
  return true;
}

const std::vector<CellPos>& Bot::CurrentPlan() const {
  static const std::vector<CellPos> kNone;
  return active_ ? active_->plan.cells : kNone;
}

namespace {

// The ball's centre: its collider sits half a cell above the object, which stands at the
// middle of its cell's bottom edge.
Vec2 BallCentre(const SceneObject& ball) {
  Vec2 p = ball.Position().XY();
  for (const auto& comp : ball.Components()) {
    const auto* circle = dynamic_cast<const CircleCollider2D*>(comp.get());
    if (circle && !circle->isTrigger) {
      const Vec3 s = ball.LossyScale();
      return {p.x + circle->offset().x * s.x, p.y + circle->offset().y * s.y};
    }
  }
  return p;
}

Vec2 BallVelocity(const SceneObject& ball) {
  const auto* body = ball.GetComponent<Rigidbody2D>();
  return body ? body->Velocity() : Vec2{};
}

}  // namespace

void Bot::Refresh() {
  SceneObject* root = root_.Get();
  // Finished balls (taken out of play) and destroyed ones leave the list.
  tracks_.erase(std::remove_if(tracks_.begin(), tracks_.end(),
                               [&](const std::unique_ptr<Track>& t) {
                                 SceneObject* b = t->ball.Get();
                                 const auto* piece = b ? b->GetComponent<Ball>() : nullptr;
                                 bool gone = !piece || !piece->inPlay || b->IsDestroyPending();
                                 if (gone && active_ == t.get()) active_ = nullptr;
                                 return gone;
                               }),
                tracks_.end());
  if (!root) return;
  for (const auto& child : root->Children()) {
    const auto* piece = child->GetComponent<Ball>();
    if (!piece || !piece->inPlay || child->IsDestroyPending()) continue;
    bool known = false;
    for (const auto& t : tracks_) known = known || t->ball.Get() == child.get();
    if (known) continue;
    auto t = std::make_unique<Track>();
    t->ball = ObjectHandle(child.get());
    t->lastCell = geometry_.CellAt(BallCentre(*child));
    tracks_.push_back(std::move(t));
  }
}

void Bot::Replan(Track& t, bool hasKey) {
  SceneObject* ball = t.ball.Get();
  if (!ball) return;
  ++stats_.plans;
  const Vec2 centre = BallCentre(*ball);
  CellPos cell = geometry_.CellAt(centre);
  if (board_.Blocked(cell)) {
    // A ball squeezed against a wall can have its centre a hair inside the wall's cell:
    // plan from the free neighbour nearest to it.
    const Vec2 c = geometry_.ToCell(centre);
    float best = 1e9f;
    CellPos free = cell;
    for (CellPos s : {CellPos{1, 0}, CellPos{-1, 0}, CellPos{0, 1}, CellPos{0, -1}}) {
      const CellPos n{cell.x + s.x, cell.y + s.y};
      const float dx = c.x - static_cast<float>(n.x);
      const float dy = c.y - (static_cast<float>(n.y) + 0.5f);
      if (!board_.Blocked(n) && dx * dx + dy * dy < best) {
        best = dx * dx + dy * dy;
        free = n;
      }
    }
    cell = free;
  }
  t.plan = PlanFrom(board_, cell, hasKey);
  t.points.clear();
  t.corners.clear();
  for (CellPos c : t.plan.cells) t.points.push_back(geometry_.CellCentre(c));
  const int n = static_cast<int>(t.plan.cells.size());
  if (n > 0) t.corners.push_back(0);
  for (int k = 1; k + 1 < n; ++k) {
    const CellPos& a = t.plan.cells[static_cast<std::size_t>(k - 1)];
    const CellPos& b = t.plan.cells[static_cast<std::size_t>(k)];
    const CellPos& c = t.plan.cells[static_cast<std::size_t>(k + 1)];
    if (b.x - a.x != c.x - b.x || b.y - a.y != c.y - b.y) t.corners.push_back(k);
  }
  if (n > 1) t.corners.push_back(n - 1);
  t.segment = 0;
  t.progress = 0;
  t.lastProgressTime = engine_.GameTime();
  t.planned = true;
  t.freshPlan = true;
}

Vec2 Bot::Control(Track& t) {
  SceneObject* ball = t.ball.Get();
  if (!ball || t.corners.size() < 2) return {};
  const float u = geometry_.unitSize;
  const Vec2 p = BallCentre(*ball);
  const Vec2 v = BallVelocity(*ball);
  const int last = static_cast<int>(t.corners.size()) - 1;
  const int segmentBefore = t.segment;

  // Take the turn at the end of this stretch once the ball has come to its centre line.
  while (t.segment + 1 < last) {
    const int corner = t.corners[static_cast<std::size_t>(t.segment + 1)];
    const Vec2 a =
        t.points[static_cast<std::size_t>(t.corners[static_cast<std::size_t>(t.segment)])];
    const Vec2 b = t.points[static_cast<std::size_t>(corner)];
    const float ahead = Dot(b - p, Unit(b - a));
    if (t.progress > corner || (t.progress == corner && ahead < kTurnWindowCells * u)) {
      ++t.segment;
    } else {
      break;
    }
  }
  const double now = engine_.GameTime();
  // A new plan (the ball drifted off the old one) keeps the way the person was going: only
  // a corner reached along a plan asks for a reaction.
  if (human_.enabled && t.segment != segmentBefore && !t.freshPlan) {
    waitUntil_ = now + human_.reactionSeconds;
  }
  t.freshPlan = false;
  // A person has seen the ball reach the corner but not yet pressed the new key. A key that
  // was braking is let go, though: the keys answer at once, and held on it would send the
  // ball back the way it came.
  if (human_.enabled && now < waitUntil_) {
    if (held_.x * v.x <= 0) held_.x = 0;
    if (held_.y * v.y <= 0) held_.y = 0;
    return held_;
  }
  const Vec2 a = t.points[static_cast<std::size_t>(t.corners[static_cast<std::size_t>(t.segment)])];
  const Vec2 b =
      t.points[static_cast<std::size_t>(t.corners[static_cast<std::size_t>(t.segment + 1)])];
  const Vec2 along = Unit(b - a);
  const Vec2 across{-along.y, along.x};
  const float remaining = Dot(b - p, along);
  const float offLine = Dot(p - a, across);

  const float force = input_ == BotInput::KEYS ? Ball::KeyForceOf(mode_) : Ball::SpeedOf(mode_);
  const auto* body = ball->GetComponent<Rigidbody2D>();
  const float mass = body && body->mass > 0 ? body->mass : 1.0f;
  const float brake = kBrakeShare * force / mass;
  const bool toTheEnd = t.segment + 1 == last;
  float wanted = 1000;  // as fast as it goes
  if (!toTheEnd) {
    const float cornerSpeed = kCornerSpeedCells * u;
    float room = std::max(0.0f, remaining - 0.1f * u);
    // A person sees the need to brake a reaction time late: by then the ball has rolled
    // on, so the braking starts that much nearer the corner.
    if (human_.enabled) {
      room = std::max(
          0.0f, room - std::max(0.0f, Dot(v, along)) * static_cast<float>(human_.reactionSeconds) -
                    human_.lateCells * u);
    }
    wanted = std::sqrt(cornerSpeed * cornerSpeed + 2 * brake * room);
    // Past the corner's centre line: come back to it.
    if (remaining < 0) wanted = remaining * 4 / u;
  }
  const float gainAlong = 8 * force;
  const float push = gainAlong * (wanted - Dot(v, along));
  const float kp = force / (kFullPushOffCells * u);
  const float kd = 2 * std::sqrt(kp * mass);
  const float side = -kp * offLine - kd * Dot(v, across);
  Vec2 f = along * push + across * side;
  if (human_.enabled) {
    const Vec2 e = PushError();
    // Off by a share of the push the bot wants (plus a key's worth): the harder a person
    // pushes, the more a slip of the finger sends the ball astray.
    f = f + e * (f.Magnitude() + force);
  }
  held_ = f;
  return f;
}

Vec2 Bot::PushError() {
  const double now = engine_.GameTime();
  if (now >= errorUntil_) {
    // xorshift32 by hand: the same draws on every standard library.
    auto draw = [this] {
      errorState_ ^= errorState_ << 13;
      errorState_ ^= errorState_ >> 17;
      errorState_ ^= errorState_ << 5;
      return static_cast<float>(errorState_ % 20001u) / 10000.0f - 1.0f;  // -1 .. 1
    };
    const float ex = draw();
    const float ey = draw();
    error_ = Vec2{ex, ey} * human_.pushError;
    errorUntil_ = now + human_.errorSeconds;
  }
  return error_;
}

void Bot::Apply(Vec2 f) {
  Input& input = engine_.input();
  if (input_ == BotInput::KEYS) {
    input.OverrideDesktopDevelopment(true);
    const float perAxis = Ball::KeyForceOf(mode_);
    float h = std::clamp(f.x / perAxis, -1.0f, 1.0f);
    float v = std::clamp(f.y / perAxis, -1.0f, 1.0f);
    if (human_.enabled) {
      // A key is pressed or it is not.
      auto key = [](float a) {
        return a > kKeyPressShare ? 1.0f : a < -kKeyPressShare ? -1.0f : 0.0f;
      };
      h = key(h);
      v = key(v);
    }
    input.SetAxis("Horizontal", h);
    input.SetAxis("Vertical", v);
    return;
  }
  input.ClearOverrides();
  input.OverrideDesktopDevelopment(false);
  Vec2 c = f * (1.0f / Ball::SpeedOf(mode_));
  if (c.SqrMagnitude() > 1) c = c * (1.0f / c.Magnitude());
  // The ball reads twice the accelerometer's x and y.
  const Vec2 g = c * 0.5f;
  const float z = -std::sqrt(std::max(0.0f, 1.0f - g.SqrMagnitude()));
  input.SetAcceleration({g.x, g.y, z});
}

void Bot::Release() {
  Input& input = engine_.input();
  input.ClearOverrides();
}

void Bot::Steer() {
  Refresh();
  const bool hasKey = HasKey();
  const bool keyChanged = hasKey != lastKey_;
  lastKey_ = hasKey;
  const double now = engine_.GameTime();

  for (auto& t : tracks_) {
    SceneObject* ball = t->ball.Get();
    if (!ball) continue;
    const CellPos cell = geometry_.CellAt(BallCentre(*ball));
    const bool jumped =
        std::abs(cell.x - t->lastCell.x) + std::abs(cell.y - t->lastCell.y) > kJumpCells;
    if (jumped) {
      ++stats_.teleports;
      // A person first finds the ball again.
      if (human_.enabled) {
        waitUntil_ = now + human_.reactionSeconds;
        held_ = {};
      }
    }
    t->lastCell = cell;
    if (!t->planned || jumped || keyChanged) Replan(*t, hasKey);
  }

  // Steer the ball with the shortest way left; keep it until it is done or stuck.
  if (!active_ || active_->plan.cells.empty()) {
    Track* best = nullptr;
    for (auto& t : tracks_) {
      if (t->plan.cells.empty()) continue;
      const std::size_t left = t->plan.cells.size() - static_cast<std::size_t>(t->progress);
      if (!best || left + static_cast<std::size_t>(t->stuck) * 1000 <
                       best->plan.cells.size() - static_cast<std::size_t>(best->progress) +
                           static_cast<std::size_t>(best->stuck) * 1000) {
        best = t.get();
      }
    }
    active_ = best;
  }
  if (!active_) {
    Apply({});
    return;
  }

  Track& t = *active_;
  const CellPos cell = t.lastCell;
  const int n = static_cast<int>(t.plan.cells.size());
  // The first match at or after the progress so far: a plan may pass a cell twice (into a
  // dead end to fetch the key and back out), and only the first visit is the next one.
  int found = -1;
  for (int k = t.progress; k < std::min(n, t.progress + 4) && found < 0; ++k) {
    if (t.plan.cells[static_cast<std::size_t>(k)] == cell) found = k;
  }
  for (int k = t.progress - 1; k >= std::max(0, t.progress - 2) && found < 0; --k) {
    if (t.plan.cells[static_cast<std::size_t>(k)] == cell) found = k;
  }
  if (found < 0) {
    Replan(t, hasKey);  // pushed off the plan (or by the other ball)
  } else if (found > t.progress) {
    t.progress = found;
    t.lastProgressTime = now;
  } else if (now - t.lastProgressTime > kStuckSeconds) {
    ++stats_.stuck;
    ++t.stuck;
    Replan(t, hasKey);
    if (tracks_.size() > 1) active_ = nullptr;  // let the other ball have a go
  }
  Apply(active_ ? Control(*active_) : Vec2{});
}

}  // namespace tw
