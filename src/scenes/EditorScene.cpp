// SPDX-License-Identifier: MIT
#include "scenes/EditorScene.h"

#include <memory>
#include <string>
#include <tuple>

#include "editor/EditorController.h"
#include "platform/BackKey.h"
#include "platform/Catalogue.h"
#include "platform/Input.h"
#include "platform/SceneLoader.h"
#include "scenes/BoardDecoder.h"
#include "scenes/MyLevels.h"
#include "scenes/MyLevelsPanel.h"
#include "scenes/Pictures.h"
#include "scenes/SharedLevel.h"
#include "scenes/SharedLevelExport.h"
#include "scenes/UiStyle.h"

namespace tw {

namespace {

using namespace ui;

// The back key closes what is open over the editor, else leaves for the front screen.
class EditorBackKey : public Behaviour<EditorBackKey> {
 public:
  void Update() override {
    Engine& engine = Engine::Current();
    if (!engine.input().PausePressed() || CloseTopmostPanel(engine)) return;
    engine.scenes().Load(0);
  }
};

// Canvas units of the design screen: the bars above and below, the board between them, and
// the limit's stepper beside the board, where a board as tall as it is narrow leaves room.
// Every button a thumb's size, a thumb's gap apart (UiStyle.h), all within the narrowest
// phone's canvas (978 units wide at 360 x 780), every caption at its own size in every
// language: four commands to a row, and the tools as wide as their words.
constexpr float kTopBar = 564;
constexpr float kToolBar = 374;
constexpr float kRowHeight = kThumbSide;
constexpr float kCommandWidth = 224;
constexpr float kToolHeight = 160;  // an icon over a caption of up to two lines
constexpr float kStepperWidth = 162;
constexpr float kBoardHeight = kReference.y - kTopBar - kToolBar - 10;
constexpr float kNarrowestHalf = 489;  // half the narrowest phone's canvas

EditorLook Look() {
  EditorLook look;
  look.pieces[static_cast<std::size_t>(CellKind::BALL)] = BallSprite();
  look.pieces[static_cast<std::size_t>(CellKind::EXIT)] = ExitSprite();
  look.pieces[static_cast<std::size_t>(CellKind::TIME_BOOST)] = TimeBoostSprite();
  look.pieces[static_cast<std::size_t>(CellKind::TELEPORT)] = TeleportSprite();
  look.pieces[static_cast<std::size_t>(CellKind::TELEPORT_EXIT)] = TeleportExitSprite();
  look.pieces[static_cast<std::size_t>(CellKind::KEY)] = KeySprite();
  look.floor = palette::kBackground;
  look.wall = palette::kWall;
  look.loneWall = palette::Rgb(255, 255, 255, 90);
  look.error = palette::kExit;
  look.warning = palette::kAccent;
  look.focus = palette::kAccent;
  look.toolOn = palette::kBall;
  look.toolOff = kSecondary;
  return look;
}

// The board's area between the bars: the viewport, the board's frame (its border walls) and
// its floor. The controller makes the cells.
void BuildBoard(Engine& engine, SceneObject& canvas, EditorController& editor) {
  // Clear of the stepper, so that a zoomed board pans every cell out from under it.
  constexpr float kWidth = 2 * (kNarrowestHalf - 10 - kStepperWidth - 12);
  SceneObject& view =
      Element(engine, canvas, "Viewport", kTopCentre, {0, -kTopBar}, {kWidth, kBoardHeight});
  SceneObject& board = Element(engine, view, "Board", kCentre, {0, 0}, {100, 100});
  Paint(board, palette::kWall).blocksPointer = false;
  SceneObject& floor = Element(engine, board, "Floor", kCentre, {0, 0}, {90, 90});
  Paint(floor, palette::kBackground).blocksPointer = false;
  editor.viewport = view;
  editor.boardObj = board;
}

struct ToolSpec {
  EditorTool tool;
  const char* name;
  std::string caption;
  std::shared_ptr<const Sprite> icon;
};

// The tools, two rows along the bottom: the walls and the common pieces first.
void BuildTools(Engine& engine, SceneObject& canvas, EditorController& editor,
                ComponentHandle<AudioSource> click) {
  SceneObject& bar =
      Element(engine, canvas, "Tools", kBottomCentre, {0, 0}, {kReference.x, kToolBar});
  Paint(bar, kBackdrop);
  const ToolSpec tools[] = {
      {EditorTool::WALL, "Wall", Tr("Wall"), nullptr},
      {EditorTool::ERASE, "Erase", Tr("Erase"), nullptr},
      {EditorTool::BALL, "Ball", Tr("Ball"), BallSprite()},
      {EditorTool::EXIT, "Exit", Tr("Exit"), ExitSprite()},
      {EditorTool::KEY, "Key", Tr("Key"), KeySprite()},
      {EditorTool::TIME_BOOST, "TimeBoost", Tr("Time"), TimeBoostSprite()},
      {EditorTool::TELEPORT, "Teleport", Tr("Teleport"), TeleportSprite()},
      {EditorTool::TELEPORT_EXIT, "TeleportExit", Tr("Teleport exit"), TeleportExitSprite()},
      {EditorTool::MOVE, "Move", Tr("Move"), nullptr},
  };
  // Five to the first row (the key last: a classic board has none, and leaves its place
  // empty), four to the second, each as wide as its longest caption needs.
  const float widths[] = {160, 188, 136, 172, 200, 164, 292, 232, 200};
  ComponentHandle<EditorController> e(&editor);
  std::size_t i = 0;
  float x = 0;
  for (const ToolSpec& spec : tools) {
    const bool top = i < 5;
    const std::size_t first = top ? 0 : 5;
    const std::size_t count = top ? 5 : 4;
    if (i == first) {
      float row = kThumbGap * static_cast<float>(count - 1);
      for (std::size_t k = first; k < first + count; ++k) row += widths[k];
      x = -row * 0.5f;
    }
    const float width = widths[i];
    SceneObject& button =
        MakeButton(engine, bar, spec.name, "", kSecondary, kInk, kBottomCentre,
                   {x + width * 0.5f, top ? 20.0f + kToolHeight + kThumbGap : 20.0f},
                   {width, kToolHeight}, [e, click, tool = spec.tool](SceneObject&) {
                     if (AudioSource* sound = click.Get()) sound->Play();
                     if (EditorController* ed = e.Get()) ed->SelectTool(tool);
                   });
    x += width + kThumbGap;
    if (spec.icon) {
      SceneObject& icon = Element(engine, button, "Icon", kTopCentre, {0, -10}, {64, 64});
      icon.AddComponent<UIImage>().sprite = spec.icon;
      icon.GetComponent<UIImage>()->blocksPointer = false;
    } else if (spec.tool == EditorTool::WALL) {
      Shape(engine, button, "Icon", kTopCentre, {0, -14}, {56, 56}, palette::kWall, 4);
    } else if (spec.tool == EditorTool::ERASE) {
      Shape(engine, button, "Icon", kTopCentre, {0, -14}, {56, 56}, palette::kWall, 4);
      Shape(engine, button, "Hole", kTopCentre, {0, -21}, {42, 42}, palette::kBackground, 2);
    } else {
      Shape(engine, button, "Icon", kTopCentre, {0, -14}, {56, 56}, palette::kTextDim, 28);
      Shape(engine, button, "Hole", kTopCentre, {0, -31}, {22, 22}, kSecondary, 11);
    }
    Label(engine, button, "Caption", spec.caption, kSmallSize, kInk, kBottomCentre, {0, 6},
          {width - 8, 82}, true);
    editor.toolButtons[static_cast<std::size_t>(spec.tool)] = button;
    ++i;
  }
}

// Where a command sits in its row of four. The first two rows are even; the third is as wide
// overall, each as wide as its words need ("My levels" is one long word in Turkish).
struct Slot {
  float x;  // the middle
  float width;
};
Slot CommandSlot(int row, int column) {
  static constexpr float kThirdRow[] = {208, 206, 226, 256};
  auto width = [row](int c) {
    return row == 2 ? kThirdRow[static_cast<std::size_t>(c)] : kCommandWidth;
  };
  float left = -(4 * kCommandWidth + 3 * kThumbGap) * 0.5f;
  for (int c = 0; c < column; ++c) left += width(c) + kThumbGap;
  return {left + width(column) * 0.5f, width(column)};
}

// Three rows of commands along the top, four to a row, and the status line under them; the
// limit's stepper upright at the right of the board, its longer end on top.
void BuildCommands(Engine& engine, SceneObject& canvas, EditorController& editor,
                   ComponentHandle<AudioSource> click, ObjectHandle canvasHandle) {
  SceneObject& bar =
      Element(engine, canvas, "Commands", kTopCentre, {0, 0}, {kReference.x, kTopBar});
  Paint(bar, kBackdrop);
  SceneObject& stepper = Element(engine, canvas, "Limits", kTopCentre,
                                 {kNarrowestHalf - 10 - kStepperWidth * 0.5f, -kTopBar},
                                 {kStepperWidth, kBoardHeight});
  ComponentHandle<EditorController> e(&editor);
  using Act = void (*)(EditorController&);
  struct Command {
    const char* name;
    std::string caption;
    int row, column;
    Act act;
    bool onStepper = false;
  };
  const Command commands[] = {
      {"Back", Tr("Back"), 0, 0, [](EditorController&) { Engine::Current().scenes().Load(0); }},
      {"Size", "", 0, 1, [](EditorController& c) { c.NextSize(); }},
      {"Mode", "", 0, 2, [](EditorController& c) { c.ToggleMode(); }},
      {"Zoom", "", 0, 3, [](EditorController& c) { c.ToggleZoom(); }},
      {"Undo", Tr("Undo"), 1, 0, [](EditorController& c) { c.Undo(); }},
      {"Redo", Tr("Redo"), 1, 1, [](EditorController& c) { c.Redo(); }},
      {"Check", Tr("Check"), 1, 2, [](EditorController& c) { c.Check(); }},
      {"Try", Tr("Play"), 1, 3, [](EditorController& c) { c.Play(); }},
      {"Export", Tr("Export"), 2, 0, [](EditorController& c) { c.Export(); }},
      {"Link", Tr("Copy link"), 2, 1, [](EditorController& c) { c.CopyLink(); }},
      {"Keep", Tr("Keep"), 2, 2, [](EditorController& c) { c.Keep(); }},
      // The stepper's rows: from the middle of the board's height, up and down.
      {"Longer", "+", -1, 0, [](EditorController& c) { c.ChangeLimit(1); }, true},
      {"Limit", "", 0, 0, nullptr, true},
      {"Shorter", "-", 1, 0, [](EditorController& c) { c.ChangeLimit(-1); }, true},
  };
  const float step = kRowHeight + kThumbGap;
  for (const Command& command : commands) {
    const bool limit = command.onStepper;
    const Slot slot = CommandSlot(command.row, command.column);
    const float y = -20.0f - step * static_cast<float>(command.row);
    const float limitY =
        -kBoardHeight * 0.5f + kRowHeight * 0.5f - step * static_cast<float>(command.row);
    MakeButton(
        engine, limit ? stepper : bar, command.name, command.caption, kSecondary, kInk, kTopCentre,
        limit ? Vec2{0, limitY} : Vec2{slot.x, y}, {limit ? kStepperWidth : slot.width, kRowHeight},
        [e, click, act = command.act](SceneObject&) {
          if (AudioSource* sound = click.Get()) sound->Play();
          if (!act) return;
          if (EditorController* ed = e.Get()) act(*ed);
        },
        36);
  }
  const Slot mine = CommandSlot(2, 3);
  MakeButton(
      engine, bar, "Mine", Tr("My levels"), kSecondary, kInk, kTopCentre, {mine.x, -20 - 2 * step},
      {mine.width, kRowHeight},
      [click, canvasHandle](SceneObject&) {
        if (AudioSource* sound = click.Get()) sound->Play();
        SceneObject* c = canvasHandle.Get();
        SceneObject* panel = c ? c->FindChild("MyLevels") : nullptr;
        if (auto* grid = panel ? panel->GetComponentInChildren<MyLevelsGrid>() : nullptr) {
          grid->Open();
        }
      },
      36);
  // The captions that follow the board: its size, its mode, the zoom.
  for (auto [name, slot] :
       {std::tuple{"Size", &editor.sizeCaption}, std::tuple{"Mode", &editor.modeCaption},
        std::tuple{"Zoom", &editor.zoomCaption}, std::tuple{"Limit", &editor.limitCaption}}) {
    SceneObject* button = bar.FindChild(name);
    if (!button) button = stepper.FindChild(name);
    Text& caption = Label(engine, *button, "Caption", "", 36, kInk, kCentre, {0, 0},
                          {button->GetComponent<RectTransform>()->sizeDelta.x - 8, 90}, true);
    *slot = &caption;
  }
  // Room for two lines of a long finding (EditorController::StatusLines), drawn at four fifths
  // of the one line's size: still the smallest text's size.
  Text& status = Label(engine, bar, "Status", "", kSmallSize / 0.8f, kInk, kTopCentre,
                       {0, -20 - 3 * step + 12}, {960, 88});
  editor.status = &status;
}

}  // namespace

void BuildEditorScene(Engine& engine) {
  engine.mainCamera().backgroundColor = palette::kBackground;
  UICanvas ui = MakeUICanvas(engine, "EditorUI");
  SceneObject& canvas = ui.object;
  Paint(Fill(engine, canvas, "Backdrop"), kBackdrop);

  SceneObject& controllerObj = engine.CreateObject("Editor");
  controllerObj.SetParent(&canvas, false);
  EditorController& editor = controllerObj.AddComponent<EditorController>();
  editor.look = Look();
  // One decoder a mode, their templates made once in this scene.
  auto classic = std::make_shared<BoardDecoder>(engine, Mode::ONE);
  auto keys = std::make_shared<BoardDecoder>(engine, Mode::TWO);
  editor.validate = [classic, keys](const Image& map, Mode mode) {
    return ValidateMap(ModeHasKey(mode) ? *keys : *classic, map);
  };

  editor.play = [](const Image& map, Mode mode, int limit) {
    SharedLevel level;
    level.mode = mode;
    level.timeLimit = limit;
    level.map = map;
    PlaySharedLevelNow(Engine::Current(), level, kEditorScene);
  };

  editor.keep = [](EditorSession& session) {
    Engine& e = Engine::Current();
    std::string error;
    if (!PlayerLevels(e).Keep(session.board.ToImage(), session.board.mode(), session.timeLimit,
                              session.keptAs, error)) {
      return error;
    }
    return Tr("Kept in My levels");
  };
  // What the board is called outside: its name in My levels, once it is kept there.
  auto handed = [](const EditorSession& session) {
    SharedLevel level;
    level.mode = session.board.mode();
    level.timeLimit = session.timeLimit;
    level.map = session.board.ToImage();
    return level;
  };
  editor.exportMap = [handed](EditorSession& session) {
    std::string line;
    ExportLevel(Engine::Current(), handed(session), session.keptAs.empty() ? "new" : session.keptAs,
                line);
    return line;
  };
  editor.copyLink = [handed](EditorSession& session) {
    std::string line;
    CopyLevelLink(Engine::Current(), handed(session), line);
    return line;
  };
  // A level of My levels played from there: its best time, back.
  TakeMyLevelWins(engine);

  // Bottom to top: the bars cover whatever of a zoomed board reaches under them.
  BuildBoard(engine, canvas, editor);
  ComponentHandle<AudioSource> click(&ui.click);
  BuildTools(engine, canvas, editor, click);
  BuildCommands(engine, canvas, editor, click, ObjectHandle(canvas));
  // Over everything, so built last.
  BuildMyLevelsPanel(engine, canvas, click, ComponentHandle<EditorController>(&editor));
  canvas.AddComponent<EditorBackKey>();
}

}  // namespace tw
