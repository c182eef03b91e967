// SPDX-License-Identifier: MIT
// The editor's controller: the board being made, drawn cell by cell as UI elements, and what
// the player does to it. A drag over the board paints or erases walls (every cell the pointer
// crossed, however quick the drag); a tap places the chosen piece; a gamepad moves the menu
// focus from cell to cell and A applies the tool there. Each drag or tap is one step of undo.
// After each step the board goes through the game's validator, and what it finds is drawn on
// the cells it names, its first error spelled out on the status line.
//
// Pictures and the validator come from the scene that builds the editor (EditorScene.h):
// the controller knows the engine only.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/EditorBoard.h"
#include "editor/EditorSession.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Render.h"
#include "platform/UI.h"
#include "solver/Validate.h"

namespace tw {

enum class EditorTool { WALL, ERASE, BALL, EXIT, TIME_BOOST, TELEPORT, TELEPORT_EXIT, KEY, MOVE };
inline constexpr int kEditorToolCount = 9;

// The cell a tool puts down (EMPTY for the eraser and the hand that moves the view).
CellKind ToolCell(EditorTool tool);

// How the board looks, handed over by the scene.
struct EditorLook {
  std::array<std::shared_ptr<const Sprite>, 8> pieces{};  // by CellKind; none for empty, wall
  Color floor{0, 0, 0, 1};
  Color wall{1, 1, 1, 1};
  Color loneWall{1, 1, 1, 0.35f};  // a wall cell that makes no wall
  Color error{1, 0.3f, 0.3f, 1};
  Color warning{1, 0.8f, 0.3f, 1};
  Color focus{1, 0.8f, 0.3f, 1};
  Color toolOn{1, 1, 1, 1};
  Color toolOff{0.3f, 0.3f, 0.4f, 1};
};

class EditorController : public Behaviour<EditorController> {
 public:
  // --- authored ---
  ObjectHandle viewport;  // the board may show inside this element's rectangle
  ObjectHandle boardObj;  // the board, a child of the viewport; its cells are made here
  ComponentHandle<Text> status;
  ComponentHandle<Text> sizeCaption;
  ComponentHandle<Text> modeCaption;
  ComponentHandle<Text> zoomCaption;
  ComponentHandle<Text> limitCaption;
  std::array<ObjectHandle, kEditorToolCount> toolButtons{};
  EditorLook look;
  // The game's validator on the board's map (the real decoder and templates).
  std::function<ValidationReport(const Image&, Mode)> validate;
  // Opens the map in the real level scene of its mode, with this time limit (0: none).
  std::function<void(const Image&, Mode, int)> play;
  // Keeps the board in My levels (in place of the one it was opened from); the line to show.
  std::function<std::string(EditorSession&)> keep;
  // Hands the board out: its map as a file, its link on the clipboard; the line to show.
  std::function<std::string(EditorSession&)> exportMap;
  std::function<std::string(EditorSession&)> copyLink;

  void Start() override;
  void Update() override;

  // The board lives in the run's editor session: it outlasts the scene.
  EditorBoard& board() { return session_->board; }
  const EditorBoard& board() const { return session_->board; }
  EditorSession& session() { return *session_; }
  // Starts over on `board` (a level opened to be edited), its history gone.
  void Load(const EditorBoard& board);
  EditorTool tool() const { return tool_; }
  void SelectTool(EditorTool tool);
  // The tool on one cell, as one step of undo: a tap, or A on a focused cell.
  void ApplyAt(int x, int y);
  void Undo();
  void Redo();
  void NextSize();  // the next preset, round
  void ToggleMode();
  void ToggleZoom();
  float zoom() const { return zoom_; }
  // The time limit, in steps of kLimitStep seconds; 0 is none.
  static constexpr int kLimitStep = 5;
  static constexpr int kMaxLimit = 600;
  void ChangeLimit(int steps);
  // The bot plays the board (CurrentLevelProver); when it wins, the limit becomes the one a
  // shipped level would get. A board with errors is not played.
  void Check();
  // Tries the board in the real level scene; not while it has errors.
  void Play();
  // Keeps it in My levels, errors or not: a level in the making is kept too.
  void Keep();
  // Export and Copy link: not while the board has errors (no one could play it).
  void Export();
  void CopyLink();
  const ValidationReport& report() const { return report_; }
  // The findings the board shows, up to date (the validator runs when a step ends).
  void Revalidate();
  // A finding on the status line, in the player's words and colour for its severity.
  void ShowFinding(const Finding& finding);

  // The status line's text: one longer than kStatusChars is broken in two at the space
  // nearest its middle (and drawn smaller), so a long finding stays on the screen.
  static constexpr std::size_t kStatusChars = 56;
  static std::string StatusLines(const std::string& text);

  // The cell under a screen point (pixels, y up), within the viewport; false when none.
  bool CellAt(Vec2 screen, int& x, int& y) const;
  // The object drawing cell (x, y), for tests and the gamepad.
  SceneObject* CellObject(int x, int y) const;

 private:
  void BuildCells();
  void Redraw();
  void DrawMarkers();
  void Captions();
  void ApplyZoom();
  void Pointer();
  void Paint(int x, int y);
  void Say(const std::string& said, bool trouble);
  void Show(const std::string& text, Color color);
  void HandOut(const std::function<std::string(EditorSession&)>& how);

  EditorSession* session_ = &CurrentEditorSession();
  EditorTool tool_ = EditorTool::WALL;
  float zoom_ = 1;
  Vec2 pan_{};         // canvas units the zoomed board is moved by
  float fitCell_ = 1;  // canvas units of a cell at zoom 1
  std::vector<ObjectHandle> cells_;
  std::vector<ObjectHandle> markers_;
  BoardSize built_{};
  bool stroking_ = false;
  int lastX_ = 0;
  int lastY_ = 0;
  Vec2 lastPointer_{};
  ValidationReport report_;
  bool dirtyReport_ = true;
  float statusSize_ = 0;  // the status line's own font size
};

}  // namespace tw
