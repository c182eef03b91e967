// SPDX-License-Identifier: MIT
// tiltwick-levelgen: makes the shipped level packs from the designs in Curriculum.cpp.
//
//   tiltwick-levelgen [--out DIR] [--mode one|two|both] [--seed N] [--no-timing] [--table DIR]
//                     [--plot FILE.png]
//
// For each level it carves the design's shape from a run of seeds and places its pieces, and
// keeps as candidates the maps that the game's own decoder accepts with no error and no
// warning (validate), whose cells are at least 4 mm on a phone (PhoneCell.h), that differ
// from every level before in more than a tenth of their pixels and, in Keys, share at most
// half their walls with a Classic board. Of those it takes the one nearest the mode's curve
// (route length, turns and decisions rising with the level) on which a quick look finds a
// person not lost. Then the autoplay bot and the human model play the pack through the real
// level controller with keyboard-strength control; each limit holds for the human model's
// 90th-percentile run over 40 seeds and keeps FairTimeLimit's floors (LimitRule.h), and each
// par follows from the bot's time. Writes DIR/classic and DIR/keys: NN.png and pack.json;
// with --table, the packs' tables for docs/levels.md; with --plot, the curve as a picture.
// The same seed makes the same packs. TILTWICK_GEN_DEBUG=1 says why seeds were refused and
// which candidate each level took.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BoardWalls.h"
#include "Curve.h"
#include "Inspect.h"
#include "KeyOrder.h"
#include "LevelCommand.h"
#include "LevelDesign.h"
#include "LevelSignature.h"
#include "LimitRule.h"
#include "PhoneCell.h"
#include "autoplay/PlayMap.h"
#include "platform/Engine.h"
#include "platform/PngFile.h"
#include "scenes/BoardDecoder.h"
#include "scenes/LevelPack.h"
#include "solver/BoardReader.h"
#include "solver/Validate.h"

namespace {

namespace fs = std::filesystem;
using namespace tw;

constexpr int kTimeBoostAmount = 5;
constexpr int kAttempts = 400;
constexpr unsigned kExtraDraws = 4;
// Par: the bot's time with a person's margin, rounded up to the second (LevelRecords.h).
constexpr double kParMargin = 1.3;

int ParTime(double botSeconds) {
  return static_cast<int>(std::ceil(botSeconds * kParMargin - 1e-9));
}

// Two boards of one size that differ in no more than a tenth of their pixels: a moved
// piece, not a new level (the pack tests hold the packs to the same rule).
bool Alike(const Image& a, const Image& b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  int differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) differing += a.GetPixel(x, y) == b.GetPixel(x, y) ? 0 : 1;
  }
  return differing <= a.width() * a.height() / 10;
}

// Seeds tried for a level, and of those that pass, how many the curve chooses from.
constexpr int kCandidates = 40;
// The curve: a level's route is never under this share of the mean of the five before it;
// a level that is not a breather reaches the median of the three before it where it can, and
// every level keeps to the curve's rules (Curve.h) where a candidate can.
constexpr double kFloorShare = 0.65;

std::string MapName(std::size_t index) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02zu.png", index + 1);
  return buf;
}

struct Made {
  LevelMap map;
  unsigned seed = 0;
  int timeLimit = 0;
  int par = 0;
  double botSeconds = 0;
  double humanSeconds = 0;     // the human model's mean over the steering seeds
  double humanPercentile = 0;  // and its 90th-percentile single run
  double cellMm = 0;           // on the phone (PhoneCell.h)
  std::string basis;           // which rule set the limit
  std::string family;
  LevelSignature signature;
  KeyOrderFigures order;  // Keys: the best plan against the careless walk
  std::string note;
  bool breather = false;
};

// What the curve climbs: the route's length, with each turn and each decision on it
// counted as a few cells more.
double Difficulty(const RouteFigures& f) { return f.cells + 3.0 * f.turns + 8.0 * f.decisions; }

double MeanDifficulty(const std::vector<Made>& levels, std::size_t count) {
  const std::size_t n = std::min(count, levels.size());
  if (n == 0) return 0;
  double total = 0;
  for (std::size_t k = levels.size() - n; k < levels.size(); ++k) {
    total += Difficulty(levels[k].map.route);
  }
  return total / static_cast<double>(n);
}

// The curve each mode climbs: from a first roll to the hardest boards, evenly by level.
constexpr double kFirstDifficulty = 20;
double TargetDifficulty(Mode mode, std::size_t level, std::size_t count) {
  const double last = mode == Mode::TWO ? 300 : 250;
  const double share = count > 1 ? static_cast<double>(level) / static_cast<double>(count - 1) : 0;
  return kFirstDifficulty + (last - kFirstDifficulty) * share;
}

// Of the clean candidates for the next level, the one nearest the curve (a breather: nearest
// three quarters of it), never under kBreatherShare of the five levels before it when a
// candidate can keep to that.
CurvePoint PointOf(const Made& m) {
  CurvePoint p;
  p.family = m.family;
  p.breather = m.breather;
  p.cells = m.signature.routeRooms * m.signature.pitch;
  p.turns = m.signature.turns;
  p.decisions = m.signature.decisions;
  return p;
}

std::vector<CurvePoint> PointsOf(const std::vector<Made>& levels) {
  std::vector<CurvePoint> points;
  for (const Made& m : levels) points.push_back(PointOf(m));
  return points;
}

std::size_t ChooseForCurve(Mode mode, const std::vector<Made>& levels,
                           const std::vector<Made>& candidates, bool rest, std::size_t count) {
  const std::vector<CurvePoint> points = PointsOf(levels);
  const double floor = kFloorShare * MeanDifficulty(levels, 5);
  const double want = TargetDifficulty(mode, levels.size(), count) * (rest ? 0.75 : 1.0);
  std::size_t best = 0;
  double bestMiss = 1e18;
  for (std::size_t c = 0; c < candidates.size(); ++c) {
    const double d = Difficulty(candidates[c].map.route);
    const double miss = std::abs(d - want) + (d < floor ? 1e6 + (floor - d) : 0) +
                        (KeepsTheCurve(points, PointOf(candidates[c])) ? 0 : 1e5);
    if (miss < bestMiss) {
      bestMiss = miss;
      best = c;
    }
  }
  return best;
}

// A quick look at how a person fares on a board: a few runs of the human model against the
// bot's time. The packs' people-like play took about twice the bot's time; a board on which
// the model takes over kMostHumanOverBot times as long is one where a person gets lost.
constexpr double kMostHumanOverBot = 3.2;
constexpr int kQuickLookSeeds = 3;
bool PlaysFair(const Image& map, Mode mode) {
  PlayOptions options;
  options.mode = mode;
  const PlayResult bot = PlayMapHeadless(map, options);
  if (!bot.won) return false;
  double total = 0;
  for (int s = 0; s < kQuickLookSeeds; ++s) {
    const PlayResult human = PlayHumanSeed(map, mode, s);
    if (!human.won) return false;
    total += human.seconds;
  }
  return total / kQuickLookSeeds <= kMostHumanOverBot * bot.seconds;
}

bool MakePack(Mode mode, unsigned baseSeed, const std::vector<Image>& otherMode,
              std::vector<Made>& levels) {
  const std::vector<LevelRecipe> recipes = Curriculum(mode);
  // After the first ten, which introduce the families, no family twice in a row.
  for (std::size_t i = 11; i < recipes.size(); ++i) {
    if (FamilyOf(recipes[i]) == FamilyOf(recipes[i - 1])) {
      std::cerr << "tiltwick-levelgen: mode " << ModeName(mode) << " levels " << i << " and "
                << i + 1 << " are both " << FamilyOf(recipes[i]) << "\n";
      return false;
    }
  }
  for (std::size_t i = 0; i < recipes.size(); ++i) {
    std::vector<Made> candidates;
    int refused[5] = {0, 0, 0, 0, 0};
    // An engine of its own for each level's candidates: the plays below start their own.
    auto engine = std::make_unique<Engine>();
    SetBoardCamera(*engine, ScreenSize{});
    auto decoder = std::make_unique<BoardDecoder>(*engine, mode);
    for (int attempt = 0; attempt < kAttempts && candidates.size() < kCandidates; ++attempt) {
      const unsigned seed =
          baseSeed + static_cast<unsigned>(i) * 1009u + static_cast<unsigned>(attempt) * 7919u;
      Made made;
      made.seed = seed;
      if (!BuildLevel(recipes[i], mode, seed, made.map)) {
        ++refused[0];
        continue;
      }
      const ValidationReport report = ValidateMap(*decoder, made.map.image);
      // The scratch boards go at the end of a frame; one of no time runs nothing else.
      engine->Frame(0);
      if (!report.findings.empty()) {
        if (refused[1] == 0 && std::getenv("TILTWICK_GEN_DEBUG")) {
          std::cerr << FormatFinding(MapName(i), report.findings.front()) << "\n";
        }
        ++refused[1];
        continue;
      }
      bool repeated = false;
      for (const Made& earlier : levels)
        repeated = repeated || Alike(earlier.map.image, made.map.image);
      for (const Image& other : otherMode)
        repeated = repeated || SharedWalls(made.map.image, other) > kMostSharedWalls;
      if (repeated) {
        ++refused[2];
        continue;
      }
      made.cellMm = PhoneCellMm(made.map.image);
      if (made.cellMm < kSmallestCellMm) {
        ++refused[3];
        continue;
      }
      made.family = FamilyOf(recipes[i]);
      // It must play as its family does: its figures inside the family's signature.
      std::string error;
      if (!MeasureSignature(made.map.image, mode, made.signature, error) ||
          FamilyOfSignature(made.signature) != made.family) {
        ++refused[4];
        continue;
      }
      // Keys traps stand where a careless run takes them: the order must cost there.
      if (mode == Mode::TWO) {
        made.order = MeasureKeyOrder(decoder->Decode(made.map.image));
        engine->Frame(0);
        const bool trapMisses =
            recipes[i].teleports == TeleportUse::DETOUR &&
            (!made.order.trapOnTheWay || made.order.careless <= made.order.best);
        if (trapMisses || made.order.retraced > kMostRetraced) {
          ++refused[4];
          continue;
        }
      }
      made.note = recipes[i].note;
      made.breather = recipes[i].breather;
      candidates.push_back(std::move(made));
    }
    decoder.reset();
    engine.reset();
    if (candidates.empty()) {
      std::cerr << "tiltwick-levelgen: mode " << ModeName(mode) << " level " << i + 1
                << ": no seed of " << kAttempts << " makes a clean map of this recipe ("
                << refused[0] << " not built, " << refused[1] << " not clean, " << refused[2]
                << " like another board, " << refused[3] << " cells too small, " << refused[4]
                << " playing like another family)\n";
      return false;
    }
    // The curve's choice, unless a person would wander on it far longer than the bot takes
    // (a board the human model keeps missing a turn on): then the next choice.
    std::size_t chosen = 0;
    for (;;) {
      chosen = ChooseForCurve(mode, levels, candidates, recipes[i].breather, recipes.size());
      if (candidates.size() == 1 || PlaysFair(candidates[chosen].map.image, mode)) break;
      candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(chosen));
    }
    if (std::getenv("TILTWICK_GEN_DEBUG")) {
      double lo = 1e9, hi = 0;
      for (const Made& c : candidates) {
        lo = std::min(lo, Difficulty(c.map.route));
        hi = std::max(hi, Difficulty(c.map.route));
      }
      std::fprintf(stderr, "%s %2zu %-10s %4.0f [%4.0f %4.0f] of %zu\n", ModeName(mode), i + 1,
                   FamilyOf(recipes[i]).c_str(), Difficulty(candidates[chosen].map.route), lo, hi,
                   candidates.size());
    }
    levels.push_back(std::move(candidates[chosen]));
  }
  return true;
}

// Plays the written pack exactly as the level tests do (runs of kLevelsPerRun levels, each
// on a fresh platform, through the real scene), so the times match theirs.
bool TimePack(Mode mode, const fs::path& root, std::vector<Made>& levels) {
  setenv("TILTWICK_LEVELS_DIR", root.string().c_str(), 1);
  const int count = static_cast<int>(levels.size());
  for (int first = 0; first < count; first += kLevelsPerRun) {
    std::vector<PackLevelRun> runs;
    std::string error;
    if (!PlayPackLevelsHeadless(mode, first, kLevelsPerRun, BotInput::KEYS, runs, error)) {
      std::cerr << "tiltwick-levelgen: " << error << "\n";
      return false;
    }
    // The human model through the same runs as the tests play it, too.
    std::vector<PackLevelRun> humanRuns;
    HumanModel model;
    model.enabled = true;
    if (!PlayPackLevelsHeadless(mode, first, kLevelsPerRun, BotStyle(BotInput::KEYS, model),
                                humanRuns, error)) {
      std::cerr << "tiltwick-levelgen: " << error << "\n";
      return false;
    }
    for (const PackLevelRun& run : runs) {
      const std::size_t i = static_cast<std::size_t>(run.level);
      const std::size_t k = static_cast<std::size_t>(run.level - first);
      if (k >= humanRuns.size() || !humanRuns[k].result.won) {
        std::cerr << "tiltwick-levelgen: mode " << ModeName(mode) << " level " << i + 1
                  << ": the human model did not win in the pack's run\n";
        return false;
      }
      const PlayResult& r = run.result;
      if (!r.won) {
        std::cerr << "tiltwick-levelgen: mode " << ModeName(mode) << " level " << i + 1
                  << ": the bot did not win (" << r.detail << ")\n";
        return false;
      }
      levels[i].botSeconds = r.seconds;
      levels[i].par = ParTime(r.seconds);
      // Teleports draw their exit at random: a few more draws, so that the limit is fair
      // to a player whose luck is worse than the bot's.
      double worst = r.seconds;
      if (r.stats.teleports > 0) {
        for (unsigned draw = 1; draw <= kExtraDraws; ++draw) {
          PlayOptions options;
          options.mode = mode;
          options.randomSeed = 7919u * draw + static_cast<unsigned>(i);
          const PlayResult other = PlayMapHeadless(levels[i].map.image, options);
          if (!other.won) {
            std::cerr << "tiltwick-levelgen: mode " << ModeName(mode) << " level " << i + 1
                      << ": the bot did not win with draw " << draw << " (" << other.detail
                      << ")\n";
            return false;
          }
          worst = std::max(worst, other.seconds);
        }
      }
      // The human model once for every steering seed, each with its own teleport draws.
      std::vector<double> single;
      for (int s = 0; s < kSteeringSeeds; ++s) {
        const PlayResult human = PlayHumanSeed(levels[i].map.image, mode, s);
        if (!human.won) {
          std::cerr << "tiltwick-levelgen: mode " << ModeName(mode) << " level " << i + 1
                    << ": the human model did not win with seed " << s << " (" << human.detail
                    << ")\n";
          return false;
        }
        single.push_back(human.seconds);
      }
      double mean = 0;
      for (double t : single) mean += t;
      mean /= static_cast<double>(single.size());
      levels[i].humanSeconds = mean;
      levels[i].humanPercentile = Percentile(single, kLimitPercentile);
      // The floors hold for the mean, or the pack's own run when that went worse: the
      // tests replay that run and must see it win with the same share to spare.
      const int level = static_cast<int>(i);
      const double floorMean = std::max(mean, humanRuns[k].result.seconds);
      int limit = FairTimeLimit(level, r.seconds, floorMean, worst);
      levels[i].basis = FairTimeLimit(level, r.seconds, 0, 0) == limit   ? "2.5 x bot"
                        : FairTimeLimit(level, 0, floorMean, 0) == limit ? "1.3 x mean"
                                                                         : "bot's worst draw";
      if (level < kGenerousLevels && levels[i].basis != "bot's worst draw") {
        levels[i].basis = levels[i].basis == "2.5 x bot" ? "3 x bot" : "1.6 x mean";
      }
      const int percentile = static_cast<int>(std::ceil(levels[i].humanPercentile / 5 - 1e-9)) * 5;
      if (percentile > limit) {
        limit = percentile;
        levels[i].basis = "90th percentile";
      }
      // The seeds the tests replay on this level, held to the same rule.
      for (;;) {
        int over = 0;
        for (int s : TestedSeeds(level))
          over += single[static_cast<std::size_t>(s)] > limit ? 1 : 0;
        if (over <= kTestedSeedsOverLimit) break;
        limit += 5;
        levels[i].basis = "tested seeds";
      }
      levels[i].timeLimit = limit;
      std::printf(
          "mode %s level %2zu: %-58s route %3d cells, %2d turns, %2d decisions, %.1f mm; bot "
          "%6.2f s (worst %6.2f s), human %6.2f s (p90 %6.2f s), limit %3d s (%s), par %d s\n",
          ModeName(mode), i + 1, levels[i].map.summary.c_str(), levels[i].map.route.cells,
          levels[i].map.route.turns, levels[i].map.route.decisions, levels[i].cellMm, r.seconds,
          worst, mean, levels[i].humanPercentile, limit, levels[i].basis.c_str(), levels[i].par);
      std::fflush(stdout);
    }
  }
  return true;
}

bool WritePack(const fs::path& dir, const std::vector<Made>& levels) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  nlohmann::ordered_json pack;
  pack["timeBoostAmount"] = kTimeBoostAmount;
  pack["levels"] = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < levels.size(); ++i) {
    std::string error;
    if (!SaveImagePng((dir / MapName(i)).string(), levels[i].map.image, error)) {
      std::cerr << "tiltwick-levelgen: " << error << "\n";
      return false;
    }
    nlohmann::ordered_json entry;
    entry["map"] = MapName(i);
    entry["timeLimit"] = levels[i].timeLimit;
    if (levels[i].par > 0) entry["par"] = levels[i].par;
    // For the pack's readers and its tests; the game reads neither.
    entry["family"] = levels[i].family;
    if (levels[i].breather) entry["breather"] = true;
    pack["levels"].push_back(entry);
  }
  // One level per line: a pack file is read and edited by people.
  std::ofstream out(dir / "pack.json", std::ios::binary | std::ios::trunc);
  out << "{\"timeBoostAmount\": " << kTimeBoostAmount << ",\n \"levels\": [";
  for (std::size_t i = 0; i < pack["levels"].size(); ++i) {
    out << (i == 0 ? "\n  " : ",\n  ") << pack["levels"][i].dump();
  }
  out << "\n ]}\n";
  if (!out) {
    std::cerr << "tiltwick-levelgen: cannot write " << (dir / "pack.json").string() << "\n";
    return false;
  }
  return true;
}

// The pack as a Markdown table, for docs/levels.md.
bool WriteTable(const fs::path& file, Mode mode, const std::vector<Made>& levels) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << "| " << (mode == Mode::TWO ? "keys" : "classic")
      << " | size | family | pieces | route | turns | decisions | cell | limit | par | bot | "
         "human model (mean, 90%) |\n|---|---|---|---|---|---|---|---|---|---|---|---|\n";
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const Made& m = levels[i];
    // The summary reads "WxH family, corridors N wide, pieces...": keep the pieces.
    std::string pieces = m.map.summary;
    const std::size_t wide = pieces.find(" wide");
    pieces = wide == std::string::npos ? "" : pieces.substr(wide + 5);
    if (pieces.rfind(", ", 0) == 0) pieces = pieces.substr(2);
    char line[640];
    std::snprintf(
        line, sizeof line,
        "| %zu%s%s%s | %dx%d | %s | %s | %d cells | %d | %d | %.1f mm | %d s (%s) | %d s | "
        "%.1f s | %.1f s, %.1f s |\n",
        i + 1, m.note.empty() ? "" : ": ", m.note.c_str(), m.breather ? " (breather)" : "",
        m.map.image.width(), m.map.image.height(), m.family.c_str(), pieces.c_str(),
        m.map.route.cells, m.map.route.turns, m.map.route.decisions, m.cellMm, m.timeLimit,
        m.basis.c_str(), m.par, m.botSeconds, m.humanSeconds, m.humanPercentile);
    out << line;
  }
  return static_cast<bool>(out);
}

// Each family's measured figures over both packs, min to max, for docs/levels.md: the
// figure that tells a family apart is bold, with its threshold.
bool WriteFamilyTable(const fs::path& file, const std::vector<std::vector<Made>>& packs) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  const char* const figures[] = {"bridged",       "balls",    "second route", "interference",
                                 "detour boosts", "symmetry", "largest area", "open floor",
                                 "one hand",      "run",      "dead ends"};
  out << "| family | levels | tells it apart |";
  for (const char* f : figures) out << " " << f << " |";
  out << "\n|---|---|---|";
  for (std::size_t k = 0; k < std::size(figures); ++k) out << "---|";
  out << "\n";
  for (const FamilyRule& rule : FamilyRules()) {
    std::vector<const LevelSignature*> own;
    for (const auto& pack : packs) {
      for (const Made& m : pack) {
        if (m.family == rule.family) own.push_back(&m.signature);
      }
    }
    char head[160];
    std::snprintf(head, sizeof head, "| %s | %zu | %s >= %g (later families < %g) |", rule.family,
                  own.size(), rule.figure, rule.threshold, rule.othersBound);
    out << head;
    for (const char* f : figures) {
      double lo = 1e9, hi = -1e9;
      for (const LevelSignature* sig : own) {
        lo = std::min(lo, FigureOf(*sig, f));
        hi = std::max(hi, FigureOf(*sig, f));
      }
      const bool whole = std::string(f) == "bridged" || std::string(f) == "balls" ||
                         std::string(f) == "detour boosts";
      char cell[64];
      if (own.empty()) {
        std::snprintf(cell, sizeof cell, " |");
      } else if (whole) {
        std::snprintf(cell, sizeof cell, lo == hi ? " %.0f |" : " %.0f-%.0f |", lo, hi);
      } else {
        std::snprintf(cell, sizeof cell, " %.2f-%.2f |", lo, hi);
      }
      const bool tells = std::string(f) == rule.figure;
      std::string text = cell;
      if (tells) text = " **" + text.substr(1, text.size() - 3) + "** |";
      out << text;
    }
    out << "\n";
  }
  return static_cast<bool>(out);
}

// The Keys levels' order, measured by the solver (KeyOrder.h), with the walls each shares
// at most with a Classic board (BoardWalls.h).
bool WriteOrderTable(const fs::path& file, const std::vector<Made>& keys,
                     const std::vector<Image>& classic) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << "| keys | family | key: across the walls, by the corridors | best plan | careless walk | "
         "the order saves | way back over the way out | walls shared with a Classic board |\n"
         "|---|---|---|---|---|---|---|---|\n";
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const Made& m = keys[i];
    double shared = 0;
    for (const Image& c : classic) shared = std::max(shared, SharedWalls(m.map.image, c));
    char line[400];
    if (!m.order.measured) {
      std::snprintf(line, sizeof line, "| %zu | %s | beyond the bridge | | | | | %.0f%% |\n", i + 1,
                    m.family.c_str(), 100 * shared);
    } else {
      // Steps at the bot's pace on this board: the seconds the right order saves it.
      const double pace = m.order.best > 0 ? m.botSeconds / m.order.best : 0;
      const double saved = (m.order.careless - m.order.best) * pace;
      char savedText[32] = "-";
      if (saved > 0.05) std::snprintf(savedText, sizeof savedText, "%.1f s", saved);
      std::snprintf(
          line, sizeof line,
          "| %zu | %s | %d, %d cells | %d cells | %.0f cells%s | %s | %.0f%% | %.0f%% |\n", i + 1,
          m.family.c_str(), m.order.keyCrow, m.order.keyWalk, m.order.best, m.order.careless,
          m.order.trapOnTheWay ? " (a teleport)" : "", savedText, 100 * m.order.retraced,
          100 * shared);
    }
    out << line;
  }
  return static_cast<bool>(out);
}

// Spearman's rank correlation of the figures with their level numbers (ties share ranks).
double RiseWithLevel(const std::vector<double>& values) {
  const std::size_t n = values.size();
  if (n < 2) return 0;
  auto ranks = [](const std::vector<double>& v) {
    std::vector<std::size_t> order(v.size());
    for (std::size_t k = 0; k < v.size(); ++k) order[k] = k;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return v[a] < v[b]; });
    std::vector<double> r(v.size());
    for (std::size_t k = 0; k < order.size();) {
      std::size_t e = k;
      while (e + 1 < order.size() && v[order[e + 1]] == v[order[k]]) ++e;
      for (std::size_t t = k; t <= e; ++t) r[order[t]] = (static_cast<double>(k + e) / 2) + 1;
      k = e + 1;
    }
    return r;
  };
  std::vector<double> levelNumbers(n);
  for (std::size_t k = 0; k < n; ++k) levelNumbers[k] = static_cast<double>(k);
  const std::vector<double> a = ranks(levelNumbers);
  const std::vector<double> b = ranks(values);
  double ma = 0, mb = 0;
  for (std::size_t k = 0; k < n; ++k) {
    ma += a[k];
    mb += b[k];
  }
  ma /= static_cast<double>(n);
  mb /= static_cast<double>(n);
  double sab = 0, saa = 0, sbb = 0;
  for (std::size_t k = 0; k < n; ++k) {
    sab += (a[k] - ma) * (b[k] - mb);
    saa += (a[k] - ma) * (a[k] - ma);
    sbb += (b[k] - mb) * (b[k] - mb);
  }
  return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0;
}

void PrintCurve(Mode mode, const std::vector<Made>& levels) {
  std::vector<double> cells, turns, decisions;
  for (const Made& m : levels) {
    cells.push_back(m.map.route.cells);
    turns.push_back(m.map.route.turns);
    decisions.push_back(m.map.route.decisions);
  }
  std::printf("mode %s: rise with the level (Spearman): route %.2f, turns %.2f, decisions %.2f\n",
              ModeName(mode), RiseWithLevel(cells), RiseWithLevel(turns), RiseWithLevel(decisions));
  for (const std::string& fault : CurveFaults(PointsOf(levels))) {
    std::printf("mode %s: the curve dips at %s\n", ModeName(mode), fault.c_str());
  }
}

// The curve as a picture: route length (upper panel) and decisions (lower panel) against
// the level number, Classic in blue and Keys in orange, a grid line every ten levels, every
// 50 cells and every 5 decisions.
bool WritePlot(const fs::path& file, const std::vector<std::vector<Made>>& packs) {
  constexpr int kStep = 12;  // pixels a level
  constexpr int kMargin = 24;
  constexpr int kPanel = 300;
  const int width = 2 * kMargin + 60 * kStep;
  const int height = 3 * kMargin + 2 * kPanel;
  Image plot = Image::Filled(width, height, Color::White());
  const Color grid{0.85f, 0.85f, 0.88f, 1};
  const Color ink{0.3f, 0.3f, 0.33f, 1};
  const Color colours[2] = {{0.15f, 0.4f, 0.9f, 1}, {0.95f, 0.55f, 0.1f, 1}};
  auto dot = [&](int cx, int cy, int r, Color c) {
    for (int y = cy - r; y <= cy + r; ++y) {
      for (int x = cx - r; x <= cx + r; ++x) {
        if (x >= 0 && y >= 0 && x < width && y < height) plot.SetPixel(x, y, c);
      }
    }
  };
  int maxCells = 50;
  int maxDecisions = 5;
  for (const auto& pack : packs) {
    for (const Made& m : pack) {
      maxCells = std::max(maxCells, m.map.route.cells);
      maxDecisions = std::max(maxDecisions, m.map.route.decisions);
    }
  }
  maxCells = (maxCells / 50 + 1) * 50;
  maxDecisions = (maxDecisions / 5 + 1) * 5;
  for (int panel = 0; panel < 2; ++panel) {
    const int bottom = kMargin + (1 - panel) * (kPanel + kMargin);
    const int top = bottom + kPanel;
    const int unit = panel == 0 ? 50 : 5;
    const int most = panel == 0 ? maxCells : maxDecisions;
    for (int v = 0; v <= most; v += unit) {
      const int y = bottom + v * kPanel / most;
      for (int x = kMargin; x < width - kMargin; ++x) plot.SetPixel(x, y, v == 0 ? ink : grid);
    }
    for (int level = 0; level <= 60; level += 10) {
      const int x = kMargin + level * kStep;
      for (int y = bottom; y <= top; ++y) plot.SetPixel(x, y, level == 0 ? ink : grid);
    }
    for (std::size_t p = 0; p < packs.size(); ++p) {
      for (std::size_t i = 0; i < packs[p].size(); ++i) {
        const RouteFigures& f = packs[p][i].map.route;
        const int v = panel == 0 ? f.cells : f.decisions;
        const int x = kMargin + static_cast<int>(i) * kStep + kStep / 2;
        const int y = bottom + v * kPanel / most;
        dot(x + (p == 0 ? -2 : 2), y, packs[p][i].breather ? 2 : 3, colours[p]);
      }
    }
  }
  std::string error;
  if (!SaveImagePng(file.string(), plot, error)) {
    std::cerr << "tiltwick-levelgen: " << error << "\n";
    return false;
  }
  std::printf("curve plot written to %s (route up to %d cells, decisions up to %d)\n",
              file.string().c_str(), maxCells, maxDecisions);
  return true;
}

// The packs already written, measured: each level's family signature and what it says the
// level plays like, one line a level.
bool MeasurePacks(const fs::path& root) {
  for (Mode mode : {Mode::ONE, Mode::TWO}) {
    LevelPack pack;
    std::string error;
    const fs::path dir = root / (mode == Mode::TWO ? "keys" : "classic");
    if (!LoadLevelPack(dir.string(), pack, error)) {
      std::cerr << "tiltwick-levelgen: " << error << "\n";
      return false;
    }
    const std::vector<LevelRecipe> recipes = Curriculum(mode);
    Engine engine;
    SetBoardCamera(engine, ScreenSize{});
    const BoardDecoder decoder(engine, mode);
    for (std::size_t k = 0; k < pack.maps.size(); ++k) {
      const std::shared_ptr<const Image> map = pack.maps.Get(k, error);
      LevelSignature s;
      if (!map || !MeasureSignature(*map, mode, s, error)) {
        std::cerr << "tiltwick-levelgen: " << pack.levels[k].map << ": " << error << "\n";
        return false;
      }
      const std::string meant = k < recipes.size() ? FamilyOf(recipes[k]) : "?";
      const std::string plays = FamilyOfSignature(s);
      std::printf(
          "%s %2zu %-9s plays %-9s balls %d bridged %d dead %.2f open %.2f door %.2f area %.2f run "
          "%.2f hand %.2f "
          "sym %.2f detour %d second %.2f interference %.2f rooms %d p %d cells %d turns %d "
          "decisions %d%s\n",
          ModeName(mode), k + 1, meant.c_str(), plays.empty() ? "-" : plays.c_str(), s.balls,
          s.bridged ? 1 : 0, s.deadEnds, s.openFloor, s.doorways, s.largestArea, s.run, s.oneHand,
          s.symmetry, s.detourBoosts, s.secondRoute, s.interference, s.routeRooms, s.pitch,
          s.routeRooms * s.pitch, s.turns, s.decisions,
          k < recipes.size() && recipes[k].breather ? " breather" : "");
      if (mode == Mode::TWO) {
        const KeyOrderFigures o = MeasureKeyOrder(decoder.Decode(*map));
        engine.Frame(0);
        std::printf("    order: best %d careless %.1f trap on the way %d key crow %d walk %d\n",
                    o.best, o.careless, o.trapOnTheWay ? 1 : 0, o.keyCrow, o.keyWalk);
      }
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const char* const kUsage =
      "usage: tiltwick-levelgen [--out DIR] [--mode one|two|both] [--seed N] [--no-timing] "
      "[--table DIR] [--plot FILE.png]";
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string out = "assets/levels";
  std::string modes = "both";
  unsigned seed = 20261223u;
  bool timing = true;
  std::string tableDir;
  std::string plotFile;
  bool measure = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string value;
    std::string error;
    if (args[i] == "-h" || args[i] == "--help") {
      std::cout << kUsage << "\n";
      return 0;
    }
    if (args[i] == "--measure") {
      measure = true;
    } else if (args[i] == "--no-timing") {
      timing = false;
    } else if (TakeOptionValue(args, i, "--table", value, error)) {
      tableDir = value;
    } else if (TakeOptionValue(args, i, "--plot", value, error)) {
      plotFile = value;
    } else if (TakeOptionValue(args, i, "--out", value, error)) {
      out = value;
    } else if (TakeOptionValue(args, i, "--mode", value, error)) {
      if (error.empty() && value != "one" && value != "two" && value != "both") {
        error = "--mode must be one, two or both";
      }
      modes = value;
    } else if (TakeOptionValue(args, i, "--seed", value, error)) {
      char* end = nullptr;
      unsigned long parsed = std::strtoul(value.c_str(), &end, 10);
      if (error.empty() && (value.empty() || *end != '\0' || parsed > 0xFFFFFFFFul)) {
        error = "--seed must be a whole number";
      }
      seed = static_cast<unsigned>(parsed);
    } else {
      error = "unknown argument '" + args[i] + "'";
    }
    if (!error.empty()) {
      std::cerr << "tiltwick-levelgen: " << error << " (" << kUsage << ")\n";
      return 2;
    }
  }
  if (measure) return MeasurePacks(out) ? 0 : 1;
  std::vector<std::vector<Made>> made;
  std::vector<Image> classicBoards;
  for (Mode mode : {Mode::ONE, Mode::TWO}) {
    if (modes != "both" && modes != ModeName(mode)) continue;
    std::vector<Made> levels;
    const fs::path dir = fs::path(out) / (mode == Mode::TWO ? "keys" : "classic");
    if (mode == Mode::TWO && classicBoards.empty()) {
      // Keys alone: its boards stay apart from the Classic pack already written.
      LevelPack classic;
      std::string error;
      if (!LoadLevelPack((fs::path(out) / "classic").string(), classic, error)) {
        std::cerr << "tiltwick-levelgen: " << error << "\n";
        return 1;
      }
      for (std::size_t k = 0; k < classic.maps.size(); ++k) {
        const std::shared_ptr<const Image> map = classic.maps.Get(k, error);
        if (!map) {
          std::cerr << "tiltwick-levelgen: " << error << "\n";
          return 1;
        }
        classicBoards.push_back(*map);
      }
    }
    if (!MakePack(mode, seed + (mode == Mode::TWO ? 500000u : 0u),
                  mode == Mode::TWO ? classicBoards : std::vector<Image>{}, levels)) {
      return 1;
    }
    if (mode == Mode::ONE) {
      for (const Made& m : levels) classicBoards.push_back(m.map.image);
    }
    PrintCurve(mode, levels);
    // Written first without limits, so the bot plays the files themselves; then again with
    // the limits its times give.
    if (!WritePack(dir, levels)) return 1;
    if (timing && (!TimePack(mode, fs::path(out), levels) || !WritePack(dir, levels))) return 1;
    if (timing && !tableDir.empty() &&
        !WriteTable(fs::path(tableDir) / (std::string("levels-") + ModeName(mode) + ".md"), mode,
                    levels)) {
      std::cerr << "tiltwick-levelgen: cannot write the table into " << tableDir << "\n";
      return 1;
    }
    std::cout << "mode " << ModeName(mode) << ": " << levels.size() << " levels written to "
              << dir.string() << "\n";
    made.push_back(std::move(levels));
  }
  if (timing && !tableDir.empty() && made.size() == 2 &&
      (!WriteFamilyTable(fs::path(tableDir) / "levels-families.md", made) ||
       !WriteOrderTable(fs::path(tableDir) / "levels-keys-order.md", made[1], classicBoards))) {
    std::cerr << "tiltwick-levelgen: cannot write the tables into " << tableDir << "\n";
    return 1;
  }
  if (!plotFile.empty() && !WritePlot(plotFile, made)) return 1;
  return 0;
}
