// SPDX-License-Identifier: MIT
#include "scenes/MyLevelsPanel.h"

#include <algorithm>
#include <cstdio>

#include "editor/EditorBoard.h"
#include "editor/EditorSession.h"
#include "menu/LevelRecords.h"
#include "platform/BackKey.h"
#include "platform/Catalogue.h"
#include "platform/PreferenceStore.h"
#include "scenes/EditorScene.h"
#include "scenes/MyLevels.h"
#include "scenes/SharedLevel.h"
#include "scenes/SharedLevelExport.h"
#include "scenes/UiStyle.h"

namespace tw {

namespace {

using namespace ui;

// Shows the player's kept levels as a paged grid, three tiles to a row, and acts on the one
// tapped. BuildMyLevelsPanel lays out the tiles and buttons, whose handlers reach the grid through
// handles. Select, Page and Delete change page_, selected_ or deleteAsked_, then Refresh redraws
// the page from PlayerLevels and rebuilds shown_, which the actions index by selected_ to find
// their level by mode and name. Play leaves its record store in WatchedPlay, so TakeMyLevelWins
// has to run after the play to move the best time into My levels.
constexpr int kThumbCell = 8;  // texture pixels a cell

Color ThumbColor(CellKind kind) {
  switch (kind) {
    case CellKind::EMPTY:
      return palette::kBackground;
    case CellKind::WALL:
      return palette::kWall;
    case CellKind::BALL:
      return palette::kBall;
    case CellKind::EXIT:
      return palette::kExit;
    case CellKind::TIME_BOOST:
      return palette::kTimeBoost;
    case CellKind::TELEPORT:
      return palette::kTeleport;
    case CellKind::TELEPORT_EXIT:
      return palette::kTeleportExit;
    case CellKind::KEY:
      return palette::kKey;
  }
  // Reached only by a value outside the enum. With no default case above, a compiler can still
  // warn when a new CellKind is left out.
  return palette::kBackground;
}

// Clamps first, since converting a float out of range to a byte is undefined. The added half
// rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, cut to 255.
std::uint8_t Byte(float v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
}

// The board in small: a square of its colour a cell, pieces as dots on the floor.
std::shared_ptr<const Sprite> Thumbnail(const Image& map, Mode mode) {
  auto texture = std::make_shared<Texture>();
  texture->width = map.width() * kThumbCell;
  texture->height = map.height() * kThumbCell;
  texture->rgba.resize(static_cast<std::size_t>(texture->width) *
                       static_cast<std::size_t>(texture->height) * 4);
  for (int py = 0; py < texture->height; ++py) {
    // Map row 0 is drawn at the bottom. In a map 5 cells high, py 0 to 7 read row 4 and py 32 to
    // 39 read row 0.
    const int y = map.height() - 1 - py / kThumbCell;  // texture rows from the top
    for (int px = 0; px < texture->width; ++px) {
      const CellKind kind = CellOfPixel(map.GetPixel(px / kThumbCell, y), mode);
      // Offsets from the cell's centre run from -4 to 3, and the dot keeps those within a squared
      // distance of 16: (-4, 0) gives 16 and is in, (3, 3) gives 18 and is floor.
      const int dx = px % kThumbCell - kThumbCell / 2;
      const int dy = py % kThumbCell - kThumbCell / 2;
      const bool dot = dx * dx + dy * dy <= (kThumbCell * kThumbCell) / 4;
      const Color c = kind == CellKind::EMPTY || kind == CellKind::WALL || dot
                          ? ThumbColor(kind)
                          : palette::kBackground;
      std::uint8_t* p =
          &texture->rgba[(static_cast<std::size_t>(py) * static_cast<std::size_t>(texture->width) +
                          static_cast<std::size_t>(px)) *
                         4];
      p[0] = Byte(c.r);
      p[1] = Byte(c.g);
      p[2] = Byte(c.b);
      p[3] = 255;
    }
  }
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = std::move(texture);
  return sprite;
}

// One decimal, for display only: 12340 ms becomes "12.3". The stored time stays in milliseconds.
std::string Seconds(int millis) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(millis) / 1000.0);
  return text;
}

// The play whose result is still to be collected. A null `records` means there is none.
struct Watched {
  Mode mode = Mode::ONE;
  std::string map;
  std::shared_ptr<PreferenceStore> records;
};
// A function's static lives for the whole run, so the watch outlasts the grid that started it
// while another scene plays the level.
Watched& WatchedPlay() {
  static Watched watched;
  return watched;
}

}  // namespace

// Replaces any watch still waiting, so only the latest play is collected. The store is shared with
// the player of the level, which is how its times can be read here afterwards.
void WatchMyLevelPlay(Mode mode, const std::string& map, std::shared_ptr<PreferenceStore> records) {
  WatchedPlay() = {mode, map, std::move(records)};
}

// Does nothing unless a play is being watched, so it can be called on every return to the editor.
void TakeMyLevelWins(Engine& engine) {
  Watched& watched = WatchedPlay();
  if (!watched.records) return;
  // The watched store holds this one level, read under index 0 of its mode. A best of 0 or less
  // counts as not won and is not passed on.
  const int best = watched.records->GetInt(BestTimeKey(watched.mode, 0));
  std::string error;
  if (best > 0 && !PlayerLevels(engine).RecordWin(watched.mode, watched.map, best, error)) {
    std::fprintf(stderr, "tiltwick: %s\n", error.c_str());
  }
  // Dropped whether or not there was a win, so a second call returns at the top instead of
  // recording the same play again.
  watched = {};
}

// Starts at the first page each time. Refresh reads the levels anew, so one kept since the last
// visit shows up.
void MyLevelsGrid::Open() {
  if (SceneObject* p = panel.Get()) p->SetActive(true);
  page_ = 0;
  Refresh();
}

void MyLevelsGrid::Close() {
  if (SceneObject* p = panel.Get()) p->SetActive(false);
}

// Redraws everything from the current levels and state, so callers just change a field and call
// this. It also rewrites the note, which wipes any message shown there.
void MyLevelsGrid::Refresh() {
  Engine& engine = Engine::Current();
  MyLevels& mine = PlayerLevels(engine);
  const std::vector<const MyLevel*> listed = mine.Listed();
  // Rounds up, with at least one page: 0 levels give 1, 9 give 17 / 9 = 1, and 10 give 18 / 9 = 2.
  const int pages =
      std::max(1, (static_cast<int>(listed.size()) + kTilesPerPage - 1) / kTilesPerPage);
  // Page steps without a check and relies on this clamp at both ends. It also moves back a page
  // when the last level on the final page is deleted.
  page_ = std::clamp(page_, 0, pages - 1);
  shown_.clear();
  for (int i = 0; i < kTilesPerPage; ++i) {
    SceneObject* tile = tiles[static_cast<std::size_t>(i)].Get();
    if (!tile) continue;
    const std::size_t index = static_cast<std::size_t>(page_ * kTilesPerPage + i);
    if (index >= listed.size()) {
      tile->SetActive(false);
      continue;
    }
    const MyLevel& level = *listed[index];
    shown_.push_back({level.mode, level.map});
    tile->SetActive(true);
    tile->GetComponent<UIImage>()->color = i == selected_ ? kCardEdge : kSecondary;
    if (SceneObject* thumb = tile->FindChild("Board")) {
      // The smaller ratio fits the whole board into 240 by 220 without stretching it: a map of 10
      // by 20 cells gets min(24, 11) = 11, so 110 by 220.
      const float scale = std::min(240.0f / static_cast<float>(level.image->width()),
                                   220.0f / static_cast<float>(level.image->height()));
      thumb->GetComponent<RectTransform>()->sizeDelta = {
          scale * static_cast<float>(level.image->width()),
          scale * static_cast<float>(level.image->height())};
      thumb->GetComponent<UIImage>()->sprite = Thumbnail(*level.image, level.mode);
    }
    if (SceneObject* line = tile->FindChild("Line")) {
      const std::string mode = ModeHasKey(level.mode) ? Tr("Keys") : Tr("Classic");
      // A limit of 0 or less is not shown, and the line then holds the mode alone.
      line->GetComponent<Text>()->text =
          level.timeLimit > 0 ? Tr("{1}, {2} s", mode, level.timeLimit) : mode;
    }
    if (SceneObject* best = tile->FindChild("Best")) {
      best->GetComponent<Text>()->text =
          level.bestMillis > 0 ? Tr("Best {1} s", Seconds(level.bestMillis)) : Tr("Not won yet");
    }
  }
  // The selection is a tile on this page, not a level. When the page has become too short for it,
  // it is dropped so that the actions don't index past shown_.
  if (selected_ >= static_cast<int>(shown_.size())) selected_ = -1;
  if (Text* line = note.Get()) {
    line->text = listed.empty() ? Tr("Keep a level from the editor to see it here")
                                : Tr("Page {1} of {2}", page_ + 1, pages);
  }
  if (Text* caption = deleteCaption.Get())
    caption->text = deleteAsked_ ? Tr("Sure?") : Tr("Delete");
}

// Choosing a tile withdraws a pending "Sure?", so the second tap on Delete can't fall on a level
// it wasn't asked about.
void MyLevelsGrid::Select(int tile) {
  selected_ = tile;
  deleteAsked_ = false;
  Refresh();
}

void MyLevelsGrid::Page(int step) {
  page_ += step;
  selected_ = -1;
  deleteAsked_ = false;
  Refresh();
}

void MyLevelsGrid::Edit() {
  if (selected_ < 0) return;
  const Shown shown = shown_[static_cast<std::size_t>(selected_)];
  const MyLevel* level = PlayerLevels(Engine::Current()).Find(shown.mode, shown.map);
  EditorController* ed = editor.Get();
  if (!level || !level->image || !ed) return;
  EditorBoard board;
  std::string error;
  // The board is built apart from the editor's, so a map that can't be turned into one leaves the
  // editor as it was and the panel open with the reason.
  if (!EditorBoard::FromImage(*level->image, level->mode, board, error)) {
    if (Text* line = note.Get()) line->text = error;
    return;
  }
  ed->Load(board);
  // MyLevels::Keep replaces the level this names, where an empty name would add a new one.
  ed->session().keptAs = level->map;
  ed->session().timeLimit = level->timeLimit;
  ed->session().limitSet = true;
  ed->Revalidate();
  Close();
}

void MyLevelsGrid::Play() {
  if (selected_ < 0) return;
  const Shown shown = shown_[static_cast<std::size_t>(selected_)];
  const MyLevel* level = PlayerLevels(Engine::Current()).Find(shown.mode, shown.map);
  if (!level || !level->image) return;
  SharedLevel play;
  play.mode = level->mode;
  play.timeLimit = level->timeLimit;
  play.map = *level->image;
  // A fresh store for this play, so a best time found in it later was made on this level.
  auto records = std::make_shared<PreferenceStore>();
  WatchMyLevelPlay(level->mode, level->map, records);
  PlaySharedLevelNow(Engine::Current(), play, kEditorScene, records);
}

void MyLevelsGrid::Copy() {
  if (selected_ < 0) return;
  const Shown shown = shown_[static_cast<std::size_t>(selected_)];
  std::string copy;
  std::string error;
  if (!PlayerLevels(Engine::Current()).Duplicate(shown.mode, shown.map, copy, error)) {
    // Returns without Refresh, which would put the page line over the error.
    if (Text* line = note.Get()) line->text = error;
    return;
  }
  Refresh();
}

// Looks the level up anew on each call, as shown_ holds names and not pointers. Null when nothing
// is selected, the level is gone or its image could not be read.
const MyLevel* MyLevelsGrid::SelectedLevel() const {
  if (selected_ < 0 || selected_ >= static_cast<int>(shown_.size())) return nullptr;
  const Shown& shown = shown_[static_cast<std::size_t>(selected_)];
  const MyLevel* level = PlayerLevels(Engine::Current()).Find(shown.mode, shown.map);
  return level && level->image ? level : nullptr;
}

// The gate for Export and CopyLink: on null they just return, since a level with errors has
// already been explained in the note.
const MyLevel* MyLevelsGrid::PlayableLevel() {
  const MyLevel* level = SelectedLevel();
  if (!level) return nullptr;
  // A level in the making is kept errors and all; only a playable one goes out.
  const EditorController* ed = editor.Get();
  if (ed && ed->validate && ed->validate(*level->image, level->mode).Errors() > 0) {
    Note(Tr("This level has an error: edit it before sharing"));
    return nullptr;
  }
  return level;
}

void MyLevelsGrid::Note(const std::string& line) {
  if (Text* text = note.Get()) text->text = line;
}

void MyLevelsGrid::Export() {
  const MyLevel* level = PlayableLevel();
  if (!level) return;
  std::string line;
  ExportLevel(Engine::Current(), {level->mode, level->timeLimit, *level->image}, level->map, line);
  Note(line);
}

void MyLevelsGrid::CopyLink() {
  const MyLevel* level = PlayableLevel();
  if (!level) return;
  std::string line;
  CopyLevelLink(Engine::Current(), {level->mode, level->timeLimit, *level->image}, line);
  Note(line);
}

// Takes two taps: the first only sets deleteAsked_ and turns the caption into "Sure?", the second
// deletes.
void MyLevelsGrid::Delete() {
  if (selected_ < 0) return;
  if (!deleteAsked_) {
    deleteAsked_ = true;
    Refresh();
    return;
  }
  deleteAsked_ = false;
  const Shown shown = shown_[static_cast<std::size_t>(selected_)];
  std::string error;
  if (!PlayerLevels(Engine::Current()).Delete(shown.mode, shown.map, error)) {
    if (Text* line = note.Get()) line->text = error;
    return;
  }
  // The board in the editor is no longer kept anywhere.
  if (EditorController* ed = editor.Get(); ed && ed->session().keptAs == shown.map) {
    ed->session().keptAs.clear();
  }
  selected_ = -1;
  Refresh();
}

MyLevelsGrid& BuildMyLevelsPanel(Engine& engine, SceneObject& canvas,
                                 ComponentHandle<AudioSource> click,
                                 ComponentHandle<EditorController> editor) {
  SceneObject& overlay = Fill(engine, canvas, "MyLevels");
  Paint(overlay, kShade);
  SceneObject& card = Element(engine, overlay, "Card", kCentre, {0, 0}, {970, 1840});
  Paint(card, kCard, kCardRadius);
  MyLevelsGrid& grid = card.AddComponent<MyLevelsGrid>();
  grid.panel = overlay;
  grid.editor = editor;
  // The handlers below hold this handle instead of a reference, so a tap after the grid is gone
  // finds null and does nothing.
  ComponentHandle<MyLevelsGrid> g(&grid);
  overlay.AddComponent<ClosesOnBack>().close = [g](SceneObject&) {
    if (MyLevelsGrid* m = g.Get()) m->Close();
  };
  Label(engine, card, "Heading", Tr("My levels"), kHeadingSize, kInk, kTopCentre, {0, -30},
        {980, 120}, true);
  grid.note =
      &Label(engine, card, "Note", "", kSmallSize, kInkSoft, kTopCentre, {0, -150}, {980, 56});
  // Wraps an action into a button handler that plays the click first. It takes a plain function
  // pointer, so the lambdas passed in must capture nothing.
  auto act = [click, g](void (*what)(MyLevelsGrid&)) {
    return [click, g, what](SceneObject&) {
      if (AudioSource* sound = click.Get()) sound->Play();
      if (MyLevelsGrid* m = g.Get()) what(*m);
    };
  };
  for (int i = 0; i < MyLevelsGrid::kTilesPerPage; ++i) {
    // Columns at -324, 0 and 324, rows 364 apart: tile 5 lands in column 2 of row 1, at (324,
    // -584).
    const float x = -324.0f + 324.0f * static_cast<float>(i % 3);
    const float y = -220.0f - 364.0f * static_cast<float>(i / 3);
    SceneObject& tile = MakeButton(engine, card, "Tile" + std::to_string(i), "", kSecondary, kInk,
                                   kTopCentre, {x, y}, {300, 340}, [click, g, i](SceneObject&) {
                                     if (AudioSource* sound = click.Get()) sound->Play();
                                     if (MyLevelsGrid* m = g.Get()) m->Select(i);
                                   });
    SceneObject& thumb = Element(engine, tile, "Board", kTopCentre, {0, -18}, {110, 200});
    // Lets a tap on the picture through to the tile's button beneath it. Refresh sets its size and
    // sprite.
    thumb.AddComponent<UIImage>().blocksPointer = false;
    Label(engine, tile, "Line", "", kSmallSize, kInk, kBottomCentre, {0, 60}, {290, 48}, true);
    Label(engine, tile, "Best", "", kSmallSize, kInkSoft, kBottomCentre, {0, 10}, {290, 48});
    grid.tiles.emplace_back(tile);
  }
  struct Action {
    const char* name;
    std::string caption;
    void (*what)(MyLevelsGrid&);
  };
  const Action actions[] = {
      {"Edit", Tr("Edit"), [](MyLevelsGrid& m) { m.Edit(); }},
      {"PlayMine", Tr("Play"), [](MyLevelsGrid& m) { m.Play(); }},
      {"Copy", Tr("Copy"), [](MyLevelsGrid& m) { m.Copy(); }},
      {"Delete", "", [](MyLevelsGrid& m) { m.Delete(); }},
  };
  // As wide as their words: the first is the longest of them in some languages.
  const float widths[] = {232, 212, 222, 222};
  int column = 0;
  float x = -480;
  for (const Action& a : actions) {
    const float width = widths[column++];
    SceneObject& button =
        MakeButton(engine, card, a.name, a.caption, kSecondary, kInk, kBottomCentre,
                   {x + width * 0.5f, 200}, {width, 136}, act(a.what), 36);
    x += width + kThumbGap;
    // An empty caption marks Delete, which gets a label of its own that Refresh can switch between
    // "Delete" and "Sure?".
    if (a.caption.empty()) {
      grid.deleteCaption =
          &Label(engine, button, "Caption", "", 36, kInk, kCentre, {0, 0}, {width - 8, 100}, true);
    }
  }
  // Handing the level out, over the row of what is done to it here.
  const Action outward[] = {
      {"ExportMine", Tr("Export"), [](MyLevelsGrid& m) { m.Export(); }},
      {"LinkMine", Tr("Copy link"), [](MyLevelsGrid& m) { m.CopyLink(); }},
  };
  column = 0;
  for (const Action& a : outward) {
    MakeButton(engine, card, a.name, a.caption, kSecondary, kInk, kBottomCentre,
               {-240.0f + 480.0f * static_cast<float>(column++), 360}, {456, 136}, act(a.what), 36);
  }
  MakeButton(engine, card, "Previous", "<", kSecondary, kInk, kBottomCentre, {-330, 40}, {200, 136},
             act([](MyLevelsGrid& m) { m.Page(-1); }), 48);
  MakeButton(engine, card, "Close", Tr("Close"), kSecondary, kInk, kBottomCentre, {0, 40},
             {360, 136}, act([](MyLevelsGrid& m) { m.Close(); }), 40);
  MakeButton(engine, card, "Next", ">", kSecondary, kInk, kBottomCentre, {330, 40}, {200, 136},
             act([](MyLevelsGrid& m) { m.Page(1); }), 48);
  // Hidden until Open, whose Refresh fills in the tiles that are still blank here.
  overlay.SetActive(false);
  return grid;
}

}  // namespace tw
