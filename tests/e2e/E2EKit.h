// SPDX-License-Identifier: MIT
// Shared set-up of the end-to-end tests: small level packs written for the test, the real
// game booted on them, and a few lookups into the running scene.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "clock/TimeCounter.h"
#include "maps/MapDecoder.h"
#include "menu/Hints.h"
#include "menu/LockedNudge.h"
#include "menu/TiltwickResources.h"
#include "pieces/Ball.h"
#include "pieces/Exit.h"
#include "pieces/Key.h"
#include "pieces/TeleportExit.h"
#include "play/GameView.h"
#include "support/AsciiMap.h"
#include "support/GameDriver.h"
#include "support/TestDir.h"
#include "tween/Tweener.h"

namespace tw::e2e {

namespace fs = std::filesystem;

// Classic: 0 rolls right into the exit; 1 has no exit and runs out of time; 2 has two balls;
// 3 puts a time boost on the way.
inline const std::vector<AsciiLevel>& ClassicLevels() {
  static const std::vector<AsciiLevel> levels = {
      {{"........", "........", ".B..E...", "........", "........"}, 30},
      {{"........", "........", ".B......", "........", "........"}, 3},
      {{"........", ".B..E...", "........", ".B.....E", "........"}, 30},
      {{"........", "........", ".BT..E..", "........", "........"}, 30},
  };
  return levels;
}

// Keys: 0 takes the key on the way to the exit; 1 takes the key, then a teleport sends the
// ball to the top row and locks the exit again; 2 has a teleport but neither key nor exit.
inline const std::vector<AsciiLevel>& KeyLevels() {
  static const std::vector<AsciiLevel> levels = {
      {{"..........", "..........", ".B.K...E..", "..........", ".........."}, 30},
      {{"X.........", "..........", ".BK.P...E.", "..........", ".........."}, 30},
      {{"X.........", "..........", ".B.P......", "..........", ".........."}, 3},
  };
  return levels;
}

class E2ETest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = TestDir("tiltwick-e2e");
    fs::remove_all(root_);
    WriteAsciiPack((root_ / "levels" / "classic").string(), ClassicPack());
    WriteAsciiPack((root_ / "levels" / "keys").string(), KeysPack());
    setenv("TILTWICK_LEVELS_DIR", (root_ / "levels").string().c_str(), 1);
  }
  void TearDown() override {
    driver_.reset();
    unsetenv("TILTWICK_LEVELS_DIR");
    fs::remove_all(root_);
  }

  // The game, with its progress kept in this test's own data directory.
  GameDriver& Start(int scene = 0) {
    driver_.reset();
    driver_ = std::make_unique<GameDriver>((root_ / "data").string());
    driver_->Boot(scene);
    // A player who has read every hint: a hint up holds the clock, and these tests count
    // its seconds. The hints' own tests clear the bits they show.
    driver_->engine().prefs().SetInt(kHintsSeenKey, kAllHintsSeen);
    driver_->Frames(2);  // first-frame setup of every component
    return *driver_;
  }
  // The packs the game is booted on; a test with its own fixture maps overrides them.
  virtual std::vector<AsciiLevel> ClassicPack() const { return ClassicLevels(); }
  virtual std::vector<AsciiLevel> KeysPack() const { return KeyLevels(); }

  void Restart() { driver_.reset(); }
  GameDriver& game() { return *driver_; }

  GameView& Controller() { return *game().Get("Level").GetComponent<GameView>(); }
  TimeCounter& Clock() { return *game().Get("Clock").GetComponent<TimeCounter>(); }
  // The level's balls, in child order.
  std::vector<SceneObject*> Balls() {
    std::vector<SceneObject*> balls;
    SceneObject& level = game().Get("Level");
    for (std::size_t i = 0; i < level.ChildCount(); ++i) {
      if (level.Child(i).GetComponent<Ball>()) balls.push_back(&level.Child(i));
    }
    return balls;
  }
  // The first piece of the level that carries a T.
  template <class T>
  SceneObject* Piece() {
    SceneObject& level = game().Get("Level");
    for (std::size_t i = 0; i < level.ChildCount(); ++i) {
      if (level.Child(i).GetComponent<T>()) return &level.Child(i);
    }
    return nullptr;
  }
  void Roll(float horizontal, float vertical = 0) {
    game().engine().input().SetAxis("Horizontal", horizontal);
    game().engine().input().SetAxis("Vertical", vertical);
  }
  // Leaves the level in play by its levels icon, answering the question it asks.
  bool LeaveByLevelsIcon() {
    return game().Click("UI/ReturnMenu/Levels") && game().Click("LeaveLevel/Card/Leave");
  }
  bool ShownWithin(const char* path, float seconds) {
    return game().RunUntil([&] { return game().IsShown(path); }, seconds);
  }
  // A locked grid button: a tap on it only shakes it.
  bool IsLocked(const char* button) { return game().Get(button).GetComponent<LockedNudge>(); }
  int Stored(const char* key) { return game().engine().prefs().GetInt(key); }
  bool Reported(const std::string& id) {
    for (const auto& call : game().services().calls) {
      if (call.kind == RecordingServices::CallKind::REPORT_PROGRESS && call.achievementId == id) {
        return true;
      }
    }
    return false;
  }
  int TweenerObjects() {
    int n = 0;
    for (const auto& obj : game().engine().Roots()) n += obj->name == "Tweener" ? 1 : 0;
    return n;
  }

  fs::path root_;
  std::unique_ptr<GameDriver> driver_;
};

}  // namespace tw::e2e
