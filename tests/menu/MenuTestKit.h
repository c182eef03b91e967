// SPDX-License-Identifier: MIT
// Shared by the menu tests: a mode scene's level root (decoder + level controller, with
// `levels` empty maps) and the real mode UI built around it, on a headless engine with the
// recording services; and a reading of the level grid as the player sees it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "front/ButtonClick.h"
#include "menu/MenuView.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "play/GameView.h"
#include "scenes/BoardLevel.h"
#include "scenes/MenuLayout.h"
#include "support/RecordingServices.h"

namespace tw::testing {

// One mode's scene objects: the level root and the UI, wired as the game wires them.
struct ModeRig {
  GameView* game = nullptr;
  ModeUI ui;

  ModeRig(Engine& engine, Mode mode, int levels) {
    // No templates: the maps below are empty cells only, so no level has any piece.
    SceneObject& root =
        CreateBoardLevel(engine, mode, {}, mode == Mode::ONE ? "Level" : "LevelTwo").root;
    game = &root.AddComponent<GameView>(mode);
    for (int i = 0; i < levels; ++i) {
      game->maps.push_back(std::make_shared<Image>(Image::Filled(4, 4, {0.5f, 0.5f, 0.5f, 1})));
    }
    ui = BuildModeUI(engine, *game);
  }

  MenuView& menu() const { return *ui.menu; }
  static bool Shown(const ObjectHandle& h) { return h && h->ActiveSelf(); }
};

// The status of a level button as it reads on screen: the completed template carries a
// check mark, the locked one a padlock and no binding, the open one neither.
enum class Status { COMPLETED, OPEN, LOCKED };

inline Status StatusOf(const SceneObject& button) {
  if (button.FindChild("Check")) return Status::COMPLETED;
  if (button.FindChild("Body")) return Status::LOCKED;
  return Status::OPEN;
}

inline const char* Name(Status s) {
  return s == Status::COMPLETED ? "done" : (s == Status::OPEN ? "open" : "locked");
}

// "0:open 1:locked ..." for the grid the menu holds now, in its order.
inline std::string Grid(const MenuView& menu) {
  std::string out;
  for (const ObjectHandle& h : menu.LevelButtons()) {
    if (!h) continue;
    if (!out.empty()) out += ' ';
    out += h->name + ":" + Name(StatusOf(*h));
  }
  return out;
}

// The same for n levels: `done` completed, then one open (if any left), the rest locked.
inline std::string ExpectedGrid(int n, int done) {
  std::string out;
  for (int i = 0; i < n; ++i) {
    if (!out.empty()) out += ' ';
    out += std::to_string(i) + ":" +
           Name(i < done ? Status::COMPLETED : (i == done ? Status::OPEN : Status::LOCKED));
  }
  return out;
}

// A headless engine with the recording services and a quiet log.
struct MenuEngine {
  RecordingServices services;  // declared first: it outlives the engine that calls it
  Engine engine;

  MenuEngine() {
    engine.systems().services = &services;
    engine.device().echoLog = false;
  }
  std::vector<RecordingServices::Call> Reports() const {
    return services.CallsOf(RecordingServices::CallKind::REPORT_PROGRESS);
  }
};

// Names the instances of a test over both modes.
inline std::string ModeParamName(const ::testing::TestParamInfo<Mode>& info) {
  return info.param == Mode::ONE ? "Classic" : "Keys";
}

}  // namespace tw::testing
