// SPDX-License-Identifier: MIT
// What the editor costs a frame while a finger paints: the real editor scene (headless,
// 1080 x 1920) on its largest board, the pointer held down and moved one cell a frame along
// the rows, every frame drawn. A stroke's end adds the validator's run on the board. Compare
// with the play screen's drawn frame (MazeBench's DrawnFrame of classic level 60).
#include <benchmark/benchmark.h>

#include <deque>
#include <string>

#include "editor/EditorController.h"
#include "editor/EditorSession.h"
#include "platform/Engine.h"
#include "platform/SceneLoader.h"
#include "platform/Systems.h"
#include "platform/backend/Platform.h"
#include "scenes/EditorScene.h"
#include "scenes/Scenes.h"

namespace tw {
namespace {

// A finger: where it is, whether it is down, and a press when it goes down.
class Finger : public InputBackend {
 public:
  Vec2 at{};
  bool down = false;
  bool press = false;
  bool Poll(Engine& engine, float) override {
    engine.input().SetPointer(at, down);
    if (press) engine.input().AddPointerPress(at);
    press = false;
    return true;
  }
};

struct Editor {
  std::unique_ptr<Platform> platform;
  Finger finger;
  EditorController* editor = nullptr;
};

bool OpenEditor(benchmark::State& state, Editor& out) {
  std::string error;
  out.platform = Platform::Create({}, error);
  if (!out.platform) {
    state.SkipWithError(error.c_str());
    return false;
  }
  Engine& engine = out.platform->engine();
  engine.systems().input = &out.finger;
  ResetEditorSession();
  CurrentEditorSession().board = EditorBoard(BoardPresets().back(), Mode::ONE);
  RegisterScenes(engine);
  engine.scenes().Load(kEditorScene);
  engine.RunFrames(3);
  for (const auto& root : engine.Roots()) {
    if (SceneObject* obj = root->FindChild("Editor"))
      out.editor = obj->GetComponent<EditorController>();
  }
  if (!out.editor) {
    state.SkipWithError("no editor");
    return false;
  }
  return true;
}

Vec2 CentreOf(Engine& engine, const SceneObject& obj) {
  const Camera& cam = engine.mainCamera();
  const ScreenRect r = RectOnScreen(obj, cam.pixelWidth, cam.pixelHeight);
  return {r.x + r.width / 2, r.y + r.height / 2};
}

void PaintingFrame(benchmark::State& state) {
  Editor e;
  if (!OpenEditor(state, e)) return;
  Engine& engine = e.platform->engine();
  const BoardSize size = e.editor->board().size();
  int cell = 0;
  e.finger.at = CentreOf(engine, *e.editor->CellObject(0, 0));
  e.finger.down = true;
  e.finger.press = true;
  engine.RunFrames(1);
  for (auto _ : state) {
    ++cell;
    const int row = (cell / size.width) % size.height;
    const int x = row % 2 == 0 ? cell % size.width : size.width - 1 - cell % size.width;
    e.finger.at = CentreOf(engine, *e.editor->CellObject(x, row));
    engine.RequestRender();
    engine.Frame(Engine::kFixedDeltaTime);
  }
  state.counters["walls"] = e.editor->board().Count(CellKind::WALL);
  engine.systems().input = nullptr;
}
BENCHMARK(PaintingFrame)->Unit(benchmark::kMicrosecond);

// A still editor: nothing changes, nothing is drawn again.
void IdleFrame(benchmark::State& state) {
  Editor e;
  if (!OpenEditor(state, e)) return;
  Engine& engine = e.platform->engine();
  for (auto _ : state) {
    engine.RequestRender();
    engine.Frame(Engine::kFixedDeltaTime);
  }
  engine.systems().input = nullptr;
}
BENCHMARK(IdleFrame)->Unit(benchmark::kMicrosecond);

// A tap: down and up on one cell, its frame, then the validator on the whole board.
void TapAndValidate(benchmark::State& state) {
  Editor e;
  if (!OpenEditor(state, e)) return;
  Engine& engine = e.platform->engine();
  int n = 0;
  for (auto _ : state) {
    const int x = n % 18;
    const int y = (n / 18) % 32;
    ++n;
    e.finger.at = CentreOf(engine, *e.editor->CellObject(x, y));
    e.finger.down = false;
    e.finger.press = true;
    engine.RequestRender();
    engine.Frame(Engine::kFixedDeltaTime);
  }
  engine.systems().input = nullptr;
}
BENCHMARK(TapAndValidate)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tw
