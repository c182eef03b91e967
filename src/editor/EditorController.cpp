// SPDX-License-Identifier: MIT
#include "editor/EditorController.h"

#include <algorithm>
#include <cmath>

#include "platform/Catalogue.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "solver/FindingText.h"

namespace tw {

// Turns pointer drags and button presses into board edits, and shows the result as coloured cells,
// problem markers and a status line. Update drives it: Pointer paints into the board, TakeChanged
// then triggers Redraw and Captions, and Revalidate runs once no stroke is open. Edits therefore
// only mark the report stale through dirtyReport_ and leave the drawing to the next Update. Check,
// Play and HandOut refresh a stale report themselves and stop at errors. BuildCells must have run
// for the current board size before cells or markers can be placed.
CellKind ToolCell(EditorTool tool) {
  switch (tool) {
    case EditorTool::WALL:
      return CellKind::WALL;
    case EditorTool::BALL:
      return CellKind::BALL;
    case EditorTool::EXIT:
      return CellKind::EXIT;
    case EditorTool::TIME_BOOST:
      return CellKind::TIME_BOOST;
    case EditorTool::TELEPORT:
      return CellKind::TELEPORT;
    case EditorTool::TELEPORT_EXIT:
      return CellKind::TELEPORT_EXIT;
    case EditorTool::KEY:
      return CellKind::KEY;
    case EditorTool::ERASE:
    case EditorTool::MOVE:
      break;
  }
  return CellKind::EMPTY;
}

namespace {

// Screen pixels per canvas unit of an element laid out `size` canvas units wide.
float PixelsPerUnit(const ScreenRect& rect, Vec2 size) {
  // An element without a width gives 1 rather than a division by zero.
  return size.x > 0 ? rect.width / size.x : 1;
}

RectTransform& Rect(SceneObject& obj) {
  if (RectTransform* rt = obj.GetComponent<RectTransform>()) return *rt;
  return obj.AddComponent<RectTransform>();
}

}  // namespace

// Everything is drawn here, so the pending change flag is dropped first. BuildCells sets fitCell_,
// which the markers placed by Revalidate need. Selecting the current tool again paints the buttons
// and replaces a key tool that the mode does not allow.
void EditorController::Start() {
  board().TakeChanged();
  stroking_ = false;
  board().EndStroke();
  BuildCells();
  Redraw();
  Captions();
  SelectTool(tool_);
  Revalidate();
}

// Before the cells are first built this only sets state, and Start does the drawing. Ending the
// stroke here keeps a drag begun on the old board from painting on the new one. Zoom and pan are
// reset before BuildCells, which applies them.
void EditorController::Load(const EditorBoard& loaded) {
  board() = loaded;
  session_->proofCurrent = false;
  zoom_ = 1;
  pan_ = {};
  stroking_ = false;
  dirtyReport_ = true;
  if (SceneObject* b = boardObj.Get(); b && !cells_.empty()) {
    BuildCells();
    Redraw();
    Captions();
    SelectTool(tool_);
    Revalidate();
  }
}

void EditorController::BuildCells() {
  SceneObject* b = boardObj.Get();
  SceneObject* view = viewport.Get();
  if (!b || !view) return;
  Engine& engine = Engine::Current();
  for (ObjectHandle& cell : cells_) {
    if (SceneObject* c = cell.Get()) engine.Destroy(*c);
  }
  for (ObjectHandle& marker : markers_) {
    if (SceneObject* m = marker.Get()) engine.Destroy(*m);
  }
  cells_.clear();
  markers_.clear();
  const int w = board().width();
  const int h = board().height();
  const Vec2 area = Rect(*view).sizeDelta;
  // One cell more than the board each way leaves a margin of half a cell all round. A 9 x 16 board
  // in an area of 1000 x 1700 gets cells of min(1000 / 10, 1700 / 17) = 100, so the floor is 900 x
  // 1600.
  fitCell_ = std::min(area.x / static_cast<float>(w + 1), area.y / static_cast<float>(h + 1));
  Rect(*b).Anchor({0.5f, 0.5f}, {0, 0},
                  {fitCell_ * static_cast<float>(w + 1), fitCell_ * static_cast<float>(h + 1)});
  if (SceneObject* floor = b->FindChild("Floor")) {
    Rect(*floor).Anchor({0.5f, 0.5f}, {0, 0},
                        {fitCell_ * static_cast<float>(w), fitCell_ * static_cast<float>(h)});
  }
  const float half = fitCell_ * 0.5f;
  // The buttons keep a handle instead of `this`, and the click does nothing if the editor is gone.
  ComponentHandle<EditorController> self(this);
  cells_.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  // Row by row from the bottom: cell (x, y) is cells_[y * w + x].
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      SceneObject& cell =
          engine.CreateObject("Cell " + std::to_string(x) + "," + std::to_string(y));
      cell.SetParent(b, false);
      cell.AddComponent<RectTransform>().Anchor(
          {0, 0},
          {half + fitCell_ * static_cast<float>(x), half + fitCell_ * static_cast<float>(y)},
          {fitCell_, fitCell_});
      UIImage& image = cell.AddComponent<UIImage>();
      // Clear until Redraw gives it a colour; each caller of BuildCells redraws right after.
      image.color = {0, 0, 0, 0};
      Button& button = cell.AddComponent<Button>();
      button.focusColor = look.focus;
      button.pressedTint = {1, 1, 1, 1};
      button.onClick = [self, x, y](SceneObject&) {
        EditorController* editor = self.Get();
        // A pointer's press is the drag's to handle; this is the gamepad's A.
        if (!editor || !Engine::Current().input().PointerPresses().empty()) return;
        editor->ApplyAt(x, y);
      };
      cells_.emplace_back(cell);
    }
  }
  // Redraw compares this with the board's size to tell when a resize, or an undo of one, needs new
  // cells.
  built_ = board().size();
  ApplyZoom();
}

SceneObject* EditorController::CellObject(int x, int y) const {
  // The count is checked as well as the position, so a grid not yet rebuilt for the board's size
  // is not indexed past its end.
  if (!board().Contains(x, y) || cells_.size() != static_cast<std::size_t>(board().width()) *
                                                      static_cast<std::size_t>(board().height())) {
    return nullptr;
  }
  return cells_[static_cast<std::size_t>(y) * static_cast<std::size_t>(board().width()) +
                static_cast<std::size_t>(x)]
      .Get();
}

void EditorController::Redraw() {
  if (!(board().size() == built_)) BuildCells();
  // All cells are gone through, not just the edited ones, because painting one wall can change
  // whether its neighbours are lone.
  for (int y = 0; y < board().height(); ++y) {
    for (int x = 0; x < board().width(); ++x) {
      SceneObject* cell = CellObject(x, y);
      if (!cell) continue;
      UIImage& image = *cell->GetComponent<UIImage>();
      const CellKind kind = board().At(x, y);
      // Indexed by the number of the kind, so look.pieces must follow the order of CellKind.
      image.sprite = look.pieces[static_cast<std::size_t>(kind)];
      if (kind == CellKind::WALL) {
        image.color = board().IsLoneWall(x, y) ? look.loneWall : look.wall;
      } else if (kind == CellKind::EMPTY) {
        // Drawn in the floor's colour rather than not at all: the frame keeps its count of
        // pictures, so a stroke redraws only the cells it changed, not the whole screen.
        image.color = look.floor;
      } else {
        image.color = {1, 1, 1, 1};
      }
    }
  }
}

// Markers are reused from one report to the next: new ones are made only when the list runs out,
// and those left over are hidden, not destroyed. A finding without a cell on the board gets no
// marker.
void EditorController::DrawMarkers() {
  SceneObject* b = boardObj.Get();
  if (!b) return;
  Engine& engine = Engine::Current();
  std::size_t used = 0;
  for (const Finding& finding : report_.findings) {
    if (!finding.hasCell || !board().Contains(finding.cell.x, finding.cell.y)) continue;
    if (used == markers_.size()) {
      SceneObject& marker = engine.CreateObject("Finding");
      marker.SetParent(b, false);
      marker.AddComponent<RectTransform>();
      UIImage& image = marker.AddComponent<UIImage>();
      image.blocksPointer = false;
      markers_.emplace_back(marker);
    }
    SceneObject* marker = markers_[used++].Get();
    if (!marker) continue;
    const float half = fitCell_ * 0.5f;
    // A tenth of a cell sticks out on each side: the corner moves back by 0.1 and the size is 1.2
    // cells.
    Rect(*marker).Anchor({0, 0},
                         {half + fitCell_ * static_cast<float>(finding.cell.x) - fitCell_ * 0.1f,
                          half + fitCell_ * static_cast<float>(finding.cell.y) - fitCell_ * 0.1f},
                         {fitCell_ * 1.2f, fitCell_ * 1.2f});
    UIImage& image = *marker->GetComponent<UIImage>();
    Color c = finding.severity == Severity::ERROR ? look.error : look.warning;
    c.a = 0.55f;
    image.color = c;
    image.cornerRadius = fitCell_ * 0.3f;
    marker->SetActive(true);
  }
  for (std::size_t i = used; i < markers_.size(); ++i) {
    if (SceneObject* m = markers_[i].Get()) m->SetActive(false);
  }
}

std::string EditorController::StatusLines(const std::string& text) {
  if (text.size() <= kStatusChars || text.find('\n') != std::string::npos) return text;
  // The space nearest the middle, so that both lines are about as long.
  const std::size_t middle = text.size() / 2;
  // Distances are compared by subtracting the smaller index from the larger, as unsigned values
  // would wrap. With spaces at 4, 9 and 12 and the middle at 7, the distances are 3, 2 and 5, so
  // the break falls at 9. On a tie the earlier space stays.
  std::size_t best = std::string::npos;
  for (std::size_t i = text.find(' '); i != std::string::npos; i = text.find(' ', i + 1)) {
    if (best == std::string::npos ||
        (i > middle ? i - middle : middle - i) < (best > middle ? best - middle : middle - best)) {
      best = i;
    }
  }
  if (best == std::string::npos) return text;
  return text.substr(0, best) + "\n" + text.substr(best + 1);
}

void EditorController::Show(const std::string& text, Color color) {
  Text* line = status.Get();
  if (!line) return;
  // The label's own size is taken once, before any shrinking, so repeated long messages do not
  // make it smaller and smaller.
  if (statusSize_ <= 0) statusSize_ = line->fontSize;
  line->text = StatusLines(text);
  // Two lines in the place of one.
  line->fontSize = line->text.find('\n') == std::string::npos ? statusSize_ : statusSize_ * 0.8f;
  line->color = color;
}

// Only the first finding reaches the status line; the others show as markers where they have a
// cell.
void EditorController::Revalidate() {
  dirtyReport_ = false;
  report_ = {};
  if (validate) report_ = validate(board().ToImage("the level"), board().mode());
  DrawMarkers();
  if (report_.findings.empty()) {
    Show(Tr("No problems found: try it with Play"), look.toolOn);
    return;
  }
  ShowFinding(report_.findings.front());
}

void EditorController::ShowFinding(const Finding& finding) {
  Show(FindingForPlayer(finding), finding.severity == Severity::ERROR ? look.error : look.warning);
}

void EditorController::Captions() {
  if (Text* t = sizeCaption.Get()) {
    t->text = std::to_string(board().width()) + " x " + std::to_string(board().height());
  }
  if (Text* t = modeCaption.Get()) {
    t->text = ModeHasKey(board().mode()) ? Tr("Keys") : Tr("Classic");
  }
  if (Text* t = zoomCaption.Get()) t->text = zoom_ > 1 ? Tr("Zoom out") : Tr("Zoom in");
  if (Text* t = limitCaption.Get()) {
    t->text = session_->timeLimit > 0 ? Tr("Limit {1} s", session_->timeLimit) : Tr("No limit");
  }
  // Keys belong to mode two only.
  if (SceneObject* key = toolButtons[static_cast<std::size_t>(EditorTool::KEY)].Get()) {
    key->SetActive(ModeHasKey(board().mode()));
  }
}

void EditorController::SelectTool(EditorTool tool) {
  if (tool == EditorTool::KEY && !ModeHasKey(board().mode())) tool = EditorTool::WALL;
  tool_ = tool;
  // The buttons are matched to tools by number, so toolButtons must follow the order of
  // EditorTool.
  for (int i = 0; i < kEditorToolCount; ++i) {
    SceneObject* button = toolButtons[static_cast<std::size_t>(i)].Get();
    if (!button) continue;
    if (UIImage* image = button->GetComponent<UIImage>()) {
      image->color = i == static_cast<int>(tool) ? look.toolOn : look.toolOff;
    }
  }
}

void EditorController::Paint(int x, int y) {
  // ToolCell gives EMPTY for MOVE as for ERASE, so without this test a pan would wipe the cell it
  // started on.
  if (tool_ != EditorTool::MOVE) board().Set(x, y, ToolCell(tool_));
}

// A stroke of its own makes the press one undo step.
void EditorController::ApplyAt(int x, int y) {
  board().BeginStroke();
  Paint(x, y);
  board().EndStroke();
  dirtyReport_ = true;
}

void EditorController::Undo() {
  // The board raises its change flag, so the next Update redraws, with new cells if the size went
  // back too.
  if (board().Undo()) dirtyReport_ = true;
}

void EditorController::Redo() {
  if (board().Redo()) dirtyReport_ = true;
}

void EditorController::NextSize() {
  const std::vector<BoardSize>& presets = BoardPresets();
  // A size that is no preset, such as an opened 8 x 14 map, goes to the first one. 14 x 24 goes to
  // 16 x 28, and 18 x 32 wraps round to 9 x 16.
  std::size_t next = 0;
  for (std::size_t i = 0; i < presets.size(); ++i) {
    if (presets[i] == board().size()) next = (i + 1) % presets.size();
  }
  if (board().Resize(presets[next])) {
    zoom_ = 1;
    pan_ = {};
    dirtyReport_ = true;
  }
}

void EditorController::ToggleMode() {
  board().SetMode(ModeHasKey(board().mode()) ? Mode::ONE : Mode::TWO);
  if (!ModeHasKey(board().mode()) && tool_ == EditorTool::KEY) SelectTool(EditorTool::WALL);
  dirtyReport_ = true;
}

// Zooming does not change the board, so Update would not notice it; the view and the caption are
// refreshed here.
void EditorController::ToggleZoom() {
  zoom_ = zoom_ > 1 ? 1 : 2;
  pan_ = {};
  ApplyZoom();
  Captions();
}

void EditorController::ApplyZoom() {
  SceneObject* b = boardObj.Get();
  SceneObject* view = viewport.Get();
  if (!b || !view) return;
  RectTransform& rt = Rect(*b);
  // The zoomed board still covers the viewport where it can: no panning past its edges.
  const Vec2 area = Rect(*view).sizeDelta;
  // Half of what overhangs the viewport: a board 1000 wide at zoom 2 in a 1000 wide viewport may
  // move 500 either way. At zoom 1 the board fits, so the limit is 0 and the pan returns to the
  // centre.
  const float maxX = std::max(0.0f, (rt.sizeDelta.x * zoom_ - area.x) * 0.5f);
  const float maxY = std::max(0.0f, (rt.sizeDelta.y * zoom_ - area.y) * 0.5f);
  pan_.x = std::clamp(pan_.x, -maxX, maxX);
  pan_.y = std::clamp(pan_.y, -maxY, maxY);
  rt.anchoredPosition = pan_;
  b->SetLocalScale({zoom_, zoom_, 1});
}

void EditorController::ChangeLimit(int steps) {
  int limit = session_->timeLimit + steps * kLimitStep;
  // Off the step grid (a proposed limit), the first step lands back on it.
  if (session_->timeLimit % kLimitStep != 0) {
    // The division rounds down, which already is the first step when going down. If the step were
    // 10, a limit of 47 would go to (4 + 1) * 10 = 50 with one step up and to (4 + 0) * 10 = 40
    // with one step down.
    limit = (session_->timeLimit / kLimitStep + (steps > 0 ? steps : steps + 1)) * kLimitStep;
  }
  session_->timeLimit = std::clamp(limit, 0, kMaxLimit);
  session_->limitSet = true;
  Captions();
}

void EditorController::Check() {
  if (dirtyReport_) Revalidate();
  if (report_.Errors() > 0) return;  // the status line already says what is wrong
  const LevelProver& prover = CurrentLevelProver();
  if (!prover) {
    Show(Tr("The bot cannot play here"), look.error);
    return;
  }
  session_->proof = prover(board().ToImage("the level"), board().mode());
  // Set for a loss too: it says that the proof belongs to this board, not that the bot won. Update
  // clears it at the next change.
  session_->proofCurrent = true;
  const LevelProof& proof = session_->proof;
  if (!proof.won) {
    Show(Tr("The bot could not win: {1}", proof.detail), look.error);
    return;
  }
  // Held to the same maximum as ChangeLimit.
  session_->timeLimit = std::min(proof.timeLimit, kMaxLimit);
  session_->limitSet = true;
  Captions();
  Show(Tr("The bot won in {1} s: a fair limit is {2} s",
          static_cast<int>(std::ceil(proof.botSeconds)), proof.timeLimit),
       look.toolOn);
}

void EditorController::Play() {
  // An edit may have come since the last Update, so a stale report is refreshed before it decides
  // whether to play.
  if (dirtyReport_) Revalidate();
  if (report_.Errors() > 0 || !play) return;
  play(board().ToImage("the level"), board().mode(), session_->timeLimit);
}

void EditorController::Say(const std::string& said, bool trouble) {
  Show(said, trouble ? look.error : look.toolOn);
}

// Unlike HandOut this does not look at the report, so a level with errors can be kept while it is
// being made.
void EditorController::Keep() {
  if (!keep) return;
  Say(keep(*session_), false);
}

// The common gate of Export and CopyLink: `how` runs only without errors, and the text it returns
// goes to the status line.
void EditorController::HandOut(const std::function<std::string(EditorSession&)>& how) {
  if (!how) return;
  if (dirtyReport_) Revalidate();
  if (report_.Errors() > 0) {
    Say(Tr("Fix the marked problems before sharing"), true);
    return;
  }
  Say(how(*session_), false);
}

void EditorController::Export() { HandOut(exportMap); }

void EditorController::CopyLink() { HandOut(copyLink); }

bool EditorController::CellAt(Vec2 screen, int& x, int& y) const {
  const SceneObject* b = boardObj.Get();
  const SceneObject* view = viewport.Get();
  if (!b || !view) return false;
  const Camera& cam = Engine::Current().mainCamera();
  // A zoomed board reaches past the viewport, so a press outside the viewport must not hit the
  // cells hidden there.
  if (!RectOnScreen(*view, cam.pixelWidth, cam.pixelHeight).Contains(screen)) return false;
  const ScreenRect r = RectOnScreen(*b, cam.pixelWidth, cam.pixelHeight);
  if (r.width <= 0 || r.height <= 0) return false;
  // The board's rectangle is w + 1 cells wide, and taking off 0.5 removes the margin. On a 9 wide
  // board shown 1000 pixels wide, 420 pixels from its left edge give 4.2 - 0.5 = 3.7, cell 3.
  const float cx = (screen.x - r.x) / r.width * static_cast<float>(board().width() + 1) - 0.5f;
  const float cy = (screen.y - r.y) / r.height * static_cast<float>(board().height() + 1) - 0.5f;
  // Floor, not a plain cast: a press in the left margin may give -0.2, which must become -1 and
  // miss, not 0.
  x = static_cast<int>(std::floor(cx));
  y = static_cast<int>(std::floor(cy));
  return board().Contains(x, y);
}

// A stroke starts only with a press on a cell and lasts until the pointer is up. Walls, erasing
// and moving follow the drag; the other tools act on the press alone.
void EditorController::Pointer() {
  Input& input = Engine::Current().input();
  const std::vector<Vec2>& presses = input.PointerPresses();
  if (!stroking_) {
    if (presses.empty()) return;
    const Vec2 p = presses.back();
    int x = 0;
    int y = 0;
    if (!CellAt(p, x, y)) return;
    stroking_ = true;
    board().BeginStroke();
    lastX_ = x;
    lastY_ = y;
    lastPointer_ = p;
    Paint(x, y);
  } else if (input.PointerDown()) {
    const Vec2 p = input.PointerPosition();
    if (tool_ == EditorTool::MOVE) {
      const SceneObject* view = viewport.Get();
      const Camera& cam = Engine::Current().mainCamera();
      const float ppu = view ? PixelsPerUnit(RectOnScreen(*view, cam.pixelWidth, cam.pixelHeight),
                                             view->GetComponent<RectTransform>()->sizeDelta)
                             : 1;
      // The pan is in canvas units, so the pixels moved are divided by the scale: 10 pixels at 0.5
      // pixels per unit move the board 20 units.
      pan_ = pan_ + (p - lastPointer_) * (1 / ppu);
      ApplyZoom();
    } else if (tool_ == EditorTool::WALL || tool_ == EditorTool::ERASE) {
      int x = 0;
      int y = 0;
      if (CellAt(p, x, y) && (x != lastX_ || y != lastY_)) {
        // The line starts at the last cell reached, which already holds this kind and so is left
        // alone. Off the board the last cell stays, and on return the line is drawn from there.
        board().SetLine(lastX_, lastY_, x, y, ToolCell(tool_));
        lastX_ = x;
        lastY_ = y;
      }
    }
    lastPointer_ = p;
  }
  // Not an else of the branches above: a tap pressed and released within one Update still has to
  // close the stroke it just opened.
  if (stroking_ && !input.PointerDown()) {
    stroking_ = false;
    board().EndStroke();
    dirtyReport_ = true;
  }
}

// Pointer goes first, so what it paints is drawn in the same Update. An undo or a change of mode
// or size raises the flag as well, and any of them makes the bot's proof out of date.
void EditorController::Update() {
  Pointer();
  if (board().TakeChanged()) {
    session_->proofCurrent = false;
    Redraw();
    Captions();
  }
  // Validation waits for the end of the drag rather than running for each cell painted.
  if (dirtyReport_ && !stroking_) Revalidate();
}

}  // namespace tw
