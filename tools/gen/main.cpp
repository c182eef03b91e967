// SPDX-License-Identifier: MIT
// tiltwick-levelgen: makes the shipped level packs from the designs in Curriculum.cpp.
//
//   tiltwick-levelgen [--out DIR] [--mode one|two|both] [--seed N] [--no-timing] [--table DIR]
//
// For each level it carves the design's shape from a seed and places its pieces, and keeps
// the first seed whose map the game's own decoder accepts with no error and no warning
// (validate) and that differs from every level before it in more than a tenth of its
// pixels. Then the autoplay bot and the human model play the pack through the real level
// controller with keyboard-strength control, each time limit follows from their times
// (FairTimeLimit) and each par from the bot's. Writes DIR/classic and DIR/keys: NN.png and
// pack.json; with --table, the packs' tables for docs/levels.md. The same seed makes the
// same packs.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Inspect.h"
#include "LevelCommand.h"
#include "LevelDesign.h"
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
  double humanSeconds = 0;
  std::string family;
  std::string note;
};

bool MakePack(Mode mode, unsigned baseSeed, std::vector<Made>& levels) {
  Engine engine;
  SetBoardCamera(engine, ScreenSize{});
  const BoardDecoder decoder(engine, mode);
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
    bool found = false;
    for (int attempt = 0; attempt < kAttempts && !found; ++attempt) {
      const unsigned seed =
          baseSeed + static_cast<unsigned>(i) * 1009u + static_cast<unsigned>(attempt) * 7919u;
      Made made;
      made.seed = seed;
      if (!BuildLevel(recipes[i], mode, seed, made.map)) continue;
      const ValidationReport report = ValidateMap(decoder, made.map.image);
      // The scratch boards go at the end of a frame; one of no time runs nothing else.
      engine.Frame(0);
      if (!report.findings.empty()) continue;
      bool repeated = false;
      for (const Made& earlier : levels)
        repeated = repeated || Alike(earlier.map.image, made.map.image);
      if (repeated) continue;
      made.family = FamilyOf(recipes[i]);
      made.note = recipes[i].note;
      levels.push_back(std::move(made));
      found = true;
    }
    if (!found) {
      std::cerr << "tiltwick-levelgen: mode " << ModeName(mode) << " level " << i + 1
                << ": no seed of " << kAttempts << " makes a clean map of this recipe\n";
      return false;
    }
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
      PlayOptions person;
      person.mode = mode;
      person.human.enabled = true;
      person.human.seed = 101u + static_cast<unsigned>(i);
      const PlayResult human = PlayHumanModel(levels[i].map.image, person);
      if (!human.won) {
        std::cerr << "tiltwick-levelgen: mode " << ModeName(mode) << " level " << i + 1
                  << ": the human model did not win (" << human.detail << ")\n";
        return false;
      }
      // The mean of the model's runs, or the pack's own run when that went worse: the
      // tests replay that run and must see it win with the same share to spare.
      levels[i].humanSeconds = std::max(human.seconds, humanRuns[k].result.seconds);
      levels[i].timeLimit =
          FairTimeLimit(static_cast<int>(i), r.seconds, levels[i].humanSeconds, worst);
      std::printf(
          "mode %s level %2zu: %-60s bot %6.2f s (worst %6.2f s), human %6.2f s, limit %3d s\n",
          ModeName(mode), i + 1, levels[i].map.summary.c_str(), r.seconds, worst,
          levels[i].humanSeconds, levels[i].timeLimit);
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
      << " | size | family | pieces | limit | bot | human model |\n|---|---|---|---|---|---|---|\n";
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const Made& m = levels[i];
    // The summary reads "WxH family, corridors N wide, pieces...": keep the pieces.
    std::string pieces = m.map.summary;
    const std::size_t wide = pieces.find(" wide");
    pieces = wide == std::string::npos ? "" : pieces.substr(wide + 5);
    if (pieces.rfind(", ", 0) == 0) pieces = pieces.substr(2);
    char line[512];
    std::snprintf(line, sizeof line, "| %zu%s%s | %dx%d | %s | %s | %d s | %.1f s | %.1f s |\n",
                  i + 1, m.note.empty() ? "" : ": ", m.note.c_str(), m.map.image.width(),
                  m.map.image.height(), m.family.c_str(), pieces.c_str(), m.timeLimit, m.botSeconds,
                  m.humanSeconds);
    out << line;
  }
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  const char* const kUsage =
      "usage: tiltwick-levelgen [--out DIR] [--mode one|two|both] [--seed N] [--no-timing] "
      "[--table DIR]";
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string out = "assets/levels";
  std::string modes = "both";
  unsigned seed = 20261223u;
  bool timing = true;
  std::string tableDir;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string value;
    std::string error;
    if (args[i] == "-h" || args[i] == "--help") {
      std::cout << kUsage << "\n";
      return 0;
    }
    if (args[i] == "--no-timing") {
      timing = false;
    } else if (TakeOptionValue(args, i, "--table", value, error)) {
      tableDir = value;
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
  for (Mode mode : {Mode::ONE, Mode::TWO}) {
    if (modes != "both" && modes != ModeName(mode)) continue;
    std::vector<Made> levels;
    const fs::path dir = fs::path(out) / (mode == Mode::TWO ? "keys" : "classic");
    if (!MakePack(mode, seed + (mode == Mode::TWO ? 500000u : 0u), levels)) return 1;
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
  }
  return 0;
}
