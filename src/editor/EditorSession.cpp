// SPDX-License-Identifier: MIT
#include "editor/EditorSession.h"

#include <utility>

namespace tw {

namespace {
// Keeps the run's level prover and its editor session as function-local statics, each built on its
// first use, so callers need no set-up order between them.
LevelProver& Prover() {
  static LevelProver prover;
  return prover;
}
}  // namespace

void SetLevelProver(LevelProver prover) { Prover() = std::move(prover); }
const LevelProver& CurrentLevelProver() { return Prover(); }

EditorSession& CurrentEditorSession() {
  static EditorSession session;
  return session;
}

void ResetEditorSession() { CurrentEditorSession() = EditorSession(); }

}  // namespace tw
