// SPDX-License-Identifier: MIT
// What the editor is working on, kept for the whole run so that trying a level in the real
// level scene and coming back finds the board, its history and its time limit as they were.
// And how a board is proven winnable: by the autoplay bot on an engine of its own, which
// the program hands in (the editor sits below the autoplay layer).
#pragma once

#include <functional>
#include <string>

#include "base/Mode.h"
#include "editor/EditorBoard.h"
#include "platform/Image.h"

namespace tw {

// The bot's proof of a board and the time limit a shipped level would get for it.
struct LevelProof {
  bool won = false;
  double botSeconds = 0;
  double humanSeconds = 0;  // the human model's time
  int timeLimit = 0;        // seconds, by the shipped levels' rule
  std::string detail;       // why not, when it was not won
};
using LevelProver = std::function<LevelProof(const Image& map, Mode mode)>;
// Unset (tests of the editor alone), Check says it cannot prove the level here.
void SetLevelProver(LevelProver prover);
const LevelProver& CurrentLevelProver();

struct EditorSession {
  EditorBoard board;
  int timeLimit = 0;      // seconds; 0: none
  bool limitSet = false;  // the author chose it (or took the proposed one)
  LevelProof proof;       // of the board as it was when Check last ran
  bool proofCurrent = false;
  std::string keptAs;  // the map's file in My levels, when it is kept there
};
EditorSession& CurrentEditorSession();
// A fresh board of the smallest size, nothing kept.
void ResetEditorSession();

}  // namespace tw
