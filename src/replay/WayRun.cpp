// SPDX-License-Identifier: MIT
#include "replay/WayRun.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

// Teleports taken on one ball's way at most: a board the validator passes needs one or two.
constexpr int kMaxJumps = 6;

// A stretch of a ball's way: from `from` at t0 to `to` at t1, picking up speed and slowing
// down again (a smoothstep); a stretch of no length in time is a jump.
struct Stretch {
  double t0 = 0;
  double t1 = 0;
  Vec2 from;
  Vec2 to;
};

double Ease(double u) { return u * u * (3 - 2 * u); }

// The moment the eased stretch of `seconds` has covered `share` of its length.
double EasedMoment(double share, double seconds) {
  double lo = 0;
  double hi = 1;
  for (int i = 0; i < 30; ++i) {
    const double mid = (lo + hi) / 2;
    (Ease(mid) < share ? lo : hi) = mid;
  }
  return hi * seconds;
}

Vec2 PlaceOn(const std::vector<Stretch>& way, Vec2 start, double t) {
  Vec2 at = start;
  for (const Stretch& s : way) {
    if (s.t0 > t) break;
    if (t >= s.t1) {
      at = s.to;
    } else {
      const double u = (t - s.t0) / (s.t1 - s.t0);
      at = s.from + (s.to - s.from) * static_cast<float>(Ease(u));
    }
  }
  return at;
}

int SampleOf(double seconds) {
  return std::max(0, static_cast<int>(std::ceil(seconds * 1000.0 / kRunPeriodMs - 1e-9)));
}

bool Finishes(PlanGoal goal) { return goal == PlanGoal::EXIT || goal == PlanGoal::KEY_THEN_EXIT; }

// One ball's way, from `t` on; returns the moment it ends.
class WayMaker {
 public:
  WayMaker(const CellGrid& board, std::vector<RunEvent>& events, std::vector<CellPos>& boosts)
      : board_(board), events_(events), boostsLeft_(boosts) {}

  double Make(int ball, Vec2 place, double t, bool& hasKey, std::vector<Stretch>& way) {
    ball_ = ball;
    // A piece stands on the middle of its cell's bottom edge, as the recorder takes it.
    const CellPos startCell{static_cast<int>(std::lround(place.x)),
                            static_cast<int>(std::lround(place.y))};
    // Where in its cell the ball sits, kept along the whole way.
    offset_ = place - Vec2{static_cast<float>(startCell.x), static_cast<float>(startCell.y)};
    CellPos cell = startCell;
    for (int jump = 0; jump <= kMaxJumps; ++jump) {
      const Plan plan = PlanFrom(board_, cell, hasKey);
      if (plan.goal == PlanGoal::NONE || plan.cells.empty()) return t;
      t = Roll(plan.cells, t, hasKey, way);
      const Vec2 end = PlaceOf(plan.cells.back());
      if (Finishes(plan.goal)) {
        events_.push_back({RunEventKind::EXIT, ball_, SampleOf(t), end});
        return t;
      }
      // A teleport: onto an exit the way goes on from, the first there is.
      const std::vector<CellPos> exits = board_.PiecesOf(PieceKind::TELEPORT_EXIT);
      if (exits.empty()) return t;
      const bool keyAfter = !board_.KeyMode();  // a jump locks the exit again
      CellPos landing = exits.front();
      for (CellPos e : exits) {
        if (Finishes(PlanFrom(board_, e, keyAfter).goal)) {
          landing = e;
          break;
        }
      }
      // The jump on a sample's own moment, so the samples and the event agree on it.
      const double standing = t;
      t = SampleOf(t + kWayJumpSeconds) * kRunPeriodMs / 1000.0;
      way.push_back({standing, t, end, end});
      way.push_back({t, t, end, PlaceOf(landing)});
      events_.push_back({RunEventKind::TELEPORT, ball_, SampleOf(t), PlaceOf(landing)});
      hasKey = keyAfter;
      cell = landing;
      t += kWayJumpSeconds;
      way.push_back({t - kWayJumpSeconds, t, PlaceOf(landing), PlaceOf(landing)});
    }
    return t;
  }

 private:
  Vec2 PlaceOf(CellPos c) const {
    return Vec2{static_cast<float>(c.x), static_cast<float>(c.y)} + offset_;
  }

  // Rolls along `cells` from its first, straight by straight; returns the end's moment.
  double Roll(const std::vector<CellPos>& cells, double t, bool& hasKey,
              std::vector<Stretch>& way) {
    std::size_t from = 0;
    while (from + 1 < cells.size()) {
      const int dx = cells[from + 1].x - cells[from].x;
      const int dy = cells[from + 1].y - cells[from].y;
      std::size_t to = from + 1;
      while (to + 1 < cells.size() && cells[to + 1].x - cells[to].x == dx &&
             cells[to + 1].y - cells[to].y == dy) {
        ++to;
      }
      if (from > 0) {
        way.push_back({t, t + kWayTurnSeconds, PlaceOf(cells[from]), PlaceOf(cells[from])});
        t += kWayTurnSeconds;
      }
      const double length = static_cast<double>(to - from);
      // A smoothstep's top speed is one and a half times its mean.
      const double seconds = 1.5 * length / kWayCellsPerSecond;
      way.push_back({t, t + seconds, PlaceOf(cells[from]), PlaceOf(cells[to])});
      for (std::size_t i = from + 1; i <= to; ++i) {
        const double at = t + EasedMoment(static_cast<double>(i - from) / length, seconds);
        Pass(cells[i], at, hasKey);
      }
      t += seconds;
      from = to;
    }
    return t;
  }

  // What the ball takes on `cell` as it rolls over it at `t`.
  void Pass(CellPos cell, double t, bool& hasKey) {
    auto boost = std::find(boostsLeft_.begin(), boostsLeft_.end(), cell);
    if (boost != boostsLeft_.end()) {
      boostsLeft_.erase(boost);
      events_.push_back({RunEventKind::TIME_BOOST, ball_, SampleOf(t), PlaceOf(cell)});
    }
    if (board_.KeyMode() && !hasKey && board_.IsKey(cell)) {
      hasKey = true;
      events_.push_back({RunEventKind::KEY, ball_, SampleOf(t), PlaceOf(cell)});
    }
  }

  const CellGrid& board_;
  std::vector<RunEvent>& events_;
  std::vector<CellPos>& boostsLeft_;
  int ball_ = 0;
  Vec2 offset_;
};

}  // namespace

std::shared_ptr<const RunRecording> WayRun(const CellGrid& board, const std::vector<Vec2>& places,
                                           Mode mode, std::uint32_t mapChecksum) {
  if (places.empty()) return nullptr;
  auto run = std::make_shared<RunRecording>();
  run->mapChecksum = mapChecksum;
  run->mode = mode;
  run->periodMs = kRunPeriodMs;
  const std::size_t balls = std::min<std::size_t>(places.size(), kMaxRunBalls);
  std::vector<std::vector<Stretch>> ways(balls);
  std::vector<CellPos> boosts = board.PiecesOf(PieceKind::TIME_BOOST);
  WayMaker maker(board, run->events, boosts);
  bool hasKey = !board.KeyMode();
  double t = 0;
  // One ball after the other, each the whole way: two balls at once would be two ways to
  // follow with one pair of eyes.
  for (std::size_t b = 0; b < balls; ++b) {
    t = maker.Make(static_cast<int>(b), places[b], t, hasKey, ways[b]);
  }
  run->timeMs = static_cast<int>(std::lround(t * 1000));
  const int samples = std::min(SampleOf(t) + 1, kMaxRunSamples);
  run->balls.resize(balls);
  for (std::size_t b = 0; b < balls; ++b) {
    auto& track = run->balls[b];
    track.reserve(static_cast<std::size_t>(samples));
    for (int k = 0; k < samples; ++k) {
      track.push_back(PlaceOn(ways[b], places[b], k * kRunPeriodMs / 1000.0));
    }
  }
  const int last = samples - 1;
  for (RunEvent& e : run->events) e.sample = std::min(e.sample, last);
  return run;
}

}  // namespace tw
