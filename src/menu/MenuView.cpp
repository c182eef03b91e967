// SPDX-License-Identifier: MIT
#include "menu/MenuView.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <system_error>

#include "menu/TiltwickResources.h"
#include "platform/Catalogue.h"
#include "platform/DataFile.h"
#include "platform/Engine.h"
#include "platform/PlayerSettings.h"
#include "platform/PreferenceStore.h"
#include "platform/SaveNotice.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "play/GameView.h"
#include "replay/RunRecording.h"

namespace tw {

namespace {

void SetShown(const ObjectHandle& obj, bool shown) {
  if (SceneObject* o = obj.Get()) o->SetActive(shown);
}

// The level index a grid button is named with; false for any other name.
bool ParseLevelIndex(const std::string& name, int& index) {
  const char* first = name.data();
  const char* last = first + name.size();
  auto [end, error] = std::from_chars(first, last, index);
  return error == std::errc() && end == last && !name.empty();
}

}  // namespace

void MenuView::TextFloat() {
  SceneObject* original = floatUpText.Get();
  if (!original) return;
  SceneObject& clone = gameObject().engine().Instantiate(*original);
  // The template is laid out relative to the menu: keep its local placement, not its world one.
  clone.SetParent(&gameObject(), false);
  floating_ = clone.Handle();
}

void MenuView::TimeRanOut() {
  TextFloat();
  const GameView* controller = game.Get();
  if (!controller) return;
  const int level = controller->CurrentLevel();
  // Counted up to the offer and no further: a save written at every time-out after that
  // would change nothing.
  const int before = TimeOuts(level);
  if (before < kTimeOutsBeforeWay) Records().SetInt(TimeOutsKey(mode_, level), before + 1);
}

int MenuView::TimeOuts(int level) {
  // A damaged count (below zero) reads as none.
  const int n = Records().GetInt(TimeOutsKey(mode_, level));
  return n > 0 ? n : 0;
}

bool MenuView::ShowWay(int level) {
  GameView* controller = game.Get();
  if (!controller || !OffersWay(level) || !controller->CanOpenLevel(level)) return false;
  HideMenu();
  controller->ShowWay(level);
  return true;
}

void MenuView::ShowLevelList() {
  if (SceneObject* panel = outOfTime.Get()) panel->SetActive(false);
  if (SceneObject* panel = selectLevel.Get()) panel->SetActive(true);
}

void MenuView::OnCreate() {
  MobileServices& services = gameObject().engine().services();
  if (!services.IsInitialised()) services.Initialise();
}

void MenuView::Start() {
  Engine& engine = gameObject().engine();
  timedTop_ = Records().GetInt(ProgressKey());
  // A damaged save may hold a negative value, which would lock every level: read it as a
  // fresh start instead.
  if (timedTop_ < 0) timedTop_ = 0;
  // Relaxed wins open levels too, without counting as their progress.
  topLevel = std::max(timedTop_, ReadRelaxedProgress(Records(), mode_));
  engine.device().orientation = ScreenOrientation::PORTRAIT;
  GameService& games = engine.services().Games();
  games.ManagedInitialise();
  games.SignIn([](bool) {});
  SetShown(completeLevelBtn, false);
  SetShown(incompleteLevelBtn, false);
  SetShown(lockedLevelBtn, false);
  if (GameView* controller = game.Get()) {
    starsWon_ = tw::StarsWon(Records(), mode_, controller->LevelCount());
  }
  ShowMenu(MenuStyle::INIT);
}

void MenuView::ResetComputedState() {
  topLevel = 0;
  timedTop_ = 0;
  keptTimedTop_ = 0;
  xPos = 0;
  yPos = 0;
  xSpacer = 0;
  levelButtons.clear();
  floating_ = ObjectHandle();
  lastLevel_ = -1;
  lastResult_ = LevelResult{};
  resultVersion_ = 0;
  keptWin_ = -1;
  keptResult_ = LevelResult{};
  keptUndo_.clear();
  keptRun_ = false;
  runBefore_ = nullptr;
  keptTopLevel_ = 0;
  starsWon_ = 0;
  watchPicking_ = false;
  watchRefused_ = -1;
  anyBestRun_ = false;
}

void MenuView::ShowMenu(MenuStyle menuStyle) {
  Engine& engine = gameObject().engine();
  // The rising "Time's up!" marks the moment the clock ran out; the panel says it from
  // here, and the text, built last, would rise over it.
  if (SceneObject* text = floating_.Get()) {
    text->SetActive(false);
    engine.Destroy(*text);
  }
  floating_ = ObjectHandle();
  // The game's own paths always hide the menu between two displays, but a binding (the
  // pause panel's way back to the levels while the menu is up) can show it twice in a row:
  // a grid left from the earlier display would stay on screen under the new one.
  for (const ObjectHandle& button : levelButtons) {
    if (SceneObject* b = button.Get()) {
      b->SetActive(false);
      engine.Destroy(*b);
    }
  }
  levelButtons = {};

  SetShown(mainTitle, false);
  SetShown(levelComplete, false);
  SetShown(outOfTime, false);
  SetShown(selectLevel, false);
  SetShown(timer.Object(), false);
  GameView* controller = game.Get();
  if (controller) SetShown(controller->returnMenu, false);

  ReportAchievements();

  switch (menuStyle) {
    case MenuStyle::OUTOFTIME:
      SetShown(outOfTime, true);
      break;
    case MenuStyle::COMPLETE:
      SetShown(levelComplete, true);
      break;
    case MenuStyle::INIT:
      SetShown(selectLevel, true);
      break;
  }

  SceneObject* firstRow = completeLevelBtn.Get();
  yPos = firstRow ? firstRow->LocalPosition().y : 0;
  const Canvas* canvas = GetComponent<Canvas>();
  // Without a canvas on the menu the layout falls back to the default design width.
  float referenceWidth = canvas ? canvas->referenceResolution.x : 1080.0f;
  xSpacer = columnStep > 0 ? columnStep : referenceWidth / static_cast<float>(maxInRow + 1);
  const float firstY = yPos;
  const int perPage = rowsPerPage > 0 ? rowsPerPage * maxInRow : 0;

  int levelCount = controller ? controller->LevelCount() : 0;
  // A run is kept only with a win's record: the levels without one need no look, so a new
  // player's list reads no file.
  anyBestRun_ = false;
  for (int i = 0; i < levelCount && !anyBestRun_; ++i) {
    anyBestRun_ = ReadRecord(Records(), mode_, i).bestMs > 0 && HasBestRun(i);
  }
  SceneObject* container = buttonContainer.Get();
  for (int i = 0; i < levelCount; ++i) {
    // Each page starts again at the grid's first row.
    if (perPage > 0 && i % perPage == 0) yPos = firstY + rowStep;
    if (i % maxInRow != 0) {
      xPos += xSpacer;
    } else {
      if (i != 0 || perPage > 0) yPos -= rowStep;
      xPos = xSpacer * (static_cast<float>(maxInRow - 1) * -0.5f);
    }
    const ObjectHandle& which =
        i < topLevel ? completeLevelBtn : (i == topLevel ? incompleteLevelBtn : lockedLevelBtn);
    SceneObject* original = which.Get();
    if (!original) continue;
    SceneObject& clone = engine.Instantiate(*original);
    // Named before it shows: its caption is written from the name as it is enabled, and a
    // button named after would show no number in the frame it first appears.
    clone.name = std::to_string(i);
    clone.SetActive(true);
    clone.SetParent(container);
    clone.SetLocalScale(firstRow ? firstRow->LocalScale() : Vec3{1, 1, 1});
    clone.SetLocalPosition({xPos, yPos, 0});
    levelButtons.push_back(clone.Handle());
  }
  const int opening = lastLevel_ >= 0 ? lastLevel_ : topLevel;
  page_ = perPage > 0 ? std::max(std::min(opening, levelCount - 1), 0) / perPage : 0;
  ShowPage(page_);
}

int MenuView::PageCount() const {
  const int perPage = rowsPerPage > 0 ? rowsPerPage * maxInRow : 0;
  const int count = static_cast<int>(levelButtons.size());
  return perPage > 0 && count > 0 ? (count + perPage - 1) / perPage : 1;
}

void MenuView::ShowPage(int page) {
  const int pages = PageCount();
  page_ = std::max(0, std::min(page, pages - 1));
  const int perPage = rowsPerPage > 0 ? rowsPerPage * maxInRow : 0;
  for (std::size_t i = 0; i < levelButtons.size(); ++i) {
    SceneObject* button = levelButtons[i].Get();
    if (button && perPage > 0) button->SetActive(static_cast<int>(i) / perPage == page_);
  }
  SceneObject* bar = pageBar.Get();
  if (!bar) return;
  bar->SetActive(pages > 1 && !levelButtons.empty());
  if (SceneObject* label = bar->FindChild("Page")) {
    if (Text* text = label->GetComponent<Text>()) text->text = Tr("{1} of {2}", page_ + 1, pages);
  }
  for (auto [name, usable] :
       {std::pair{"Previous", page_ > 0}, std::pair{"Next", page_ + 1 < pages}}) {
    // Faint where there is nothing to turn to, yet still there to press: the focus of a
    // gamepad that just turned to the last page stays on the button it pressed.
    SceneObject* turn = bar->FindChild(name);
    if (UIImage* fill = turn ? turn->GetComponent<UIImage>() : nullptr) {
      fill->color.a = usable ? 1.0f : 0.35f;
    }
  }
}

PreferenceStore& MenuView::Records() { return apart_ ? *apart_ : gameObject().engine().prefs(); }

BestRuns& MenuView::Runs() {
  if (!runs_) {
    // Beside the records: the folder of the preference file; runs apart stay in memory.
    std::string folder;
    const std::string& prefs = Records().FilePath();
    if (!apart_ && !prefs.empty()) {
      const std::size_t slash = prefs.find_last_of('/');
      folder = slash == std::string::npos ? std::string(".") : prefs.substr(0, slash);
    }
    runs_ = std::make_shared<BestRuns>(folder);
  }
  return *runs_;
}

std::shared_ptr<const RunRecording> MenuView::BestRun(int level) {
  const GameView* controller = game.Get();
  if (!controller || level < 0 || level >= controller->LevelCount()) return nullptr;
  const auto& map = controller->maps[static_cast<std::size_t>(level)];
  if (!map) return nullptr;
  return Runs().Get(mode_, level, MapChecksum(*map));
}

std::shared_ptr<const RunRecording> MenuView::GhostRun(int level) {
  if (!gameObject().engine().settings().ghost) return nullptr;
  return BestRun(level);
}

bool MenuView::WatchBestRun(int level) {
  GameView* controller = game.Get();
  std::shared_ptr<const RunRecording> run = BestRun(level);
  if (!controller || !run) return false;
  HideMenu();
  controller->WatchLevel(level, std::move(run));
  return true;
}

void MenuView::WatchEnded(int level) {
  lastLevel_ = level;
  ShowMenu(MenuStyle::INIT);
}

void MenuView::ReportAchievements() {
  if (!KeepsRecords()) return;
  const std::int32_t thresholds[] = {o, f, t, ft, tw, twf, tt, ttf, frt, ftf, fif, ffv, sx};
  const auto ids = AchievementIds(mode_);
  GameService& games = gameObject().engine().services().Games();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (timedTop_ >= thresholds[i]) games.ReportProgress(ids[i], 100.0, [](bool) {});
  }
}

void MenuView::HideMenu() {
  Engine& engine = gameObject().engine();
  for (const ObjectHandle& button : levelButtons) {
    // Hidden at once as well: the buttons only go at the frame's end, and the frame that
    // starts the level must not draw them.
    if (SceneObject* b = button.Get()) {
      b->SetActive(false);
      engine.Destroy(*b);
    }
  }
  levelButtons.clear();
  SetShown(pageBar, false);
  watchPicking_ = false;
  watchRefused_ = -1;
  SetShown(mainTitle, false);
  SetShown(levelComplete, false);
  SetShown(outOfTime, false);
  SetShown(selectLevel, false);
  SetShown(timer.Object(), true);
  if (GameView* controller = game.Get()) SetShown(controller->returnMenu, true);
}

void MenuView::PlayLevel(SceneObject& level) {
  int index = 0;
  if (!ParseLevelIndex(level.name, index)) return;
  GameView* controller = game.Get();
  // The grid only names buttons below the level count; anything else would have the level
  // controller read past its maps.
  if (!controller || index < 0 || index >= controller->LevelCount()) return;
  if (watchPicking_) {
    if (WatchBestRun(index)) return;
    watchRefused_ = index;
    return;
  }
  // A map file that went bad since the pack was read leaves the grid up (its reason logged).
  if (!controller->CanOpenLevel(index)) return;
  HideMenu();
  controller->CreateLevel(index);
}

void MenuView::LevelWon(int level) {
  // The progress, the level's records and its run: saved now, and handed to the browser's
  // storage as one copy.
  DataFileChanges oneChange;
  PreferenceStore& prefs = Records();
  PreferenceWrites writes;
  keptResult_ = LevelResult{};
  const GameView* controller = game.Get();
  const bool ours = controller && controller->CurrentLevel() == level;
  const bool relaxed = ours && controller->LastRun().relaxed;
  if (relaxed) {
    // No clock, so nothing to measure against: counted apart, opening the next level.
    keptResult_ = CountRelaxedWin(prefs, mode_, level, writes);
  } else {
    if (level >= timedTop_) writes.emplace_back(ProgressKey(), level + 1);
    if (ours && controller->LastRun().finished) {
      const LevelRun& run = controller->LastRun();
      keptResult_ = ScoreWin(prefs, mode_, level, run.seconds, run.SecondsLeft(),
                             {run.timeLimit, run.par}, writes);
    }
  }
  keptUndo_.clear();
  for (const auto& [key, value] : writes) keptUndo_.emplace_back(key, prefs.GetInt(key));
  keptTopLevel_ = topLevel;
  keptTimedTop_ = timedTop_;
  keptResult_.kept = prefs.SetInts(writes);
  if (!relaxed && level >= timedTop_) timedTop_ = level + 1;
  if (level >= topLevel) topLevel = level + 1;
  keptWin_ = level;
  // The run goes with the record it set. A win faster than the run kept replaces it too (a
  // record from before runs were kept has none). A relaxed win has no run to keep.
  keptRun_ = false;
  runBefore_ = nullptr;
  if (auto run = ours && !relaxed ? controller->LastRecording() : nullptr) {
    auto kept = BestRun(level);
    if (keptResult_.newBest || !kept || run->timeMs < kept->timeMs) {
      keptRun_ = true;
      runBefore_ = std::move(kept);
      Runs().Put(mode_, level, std::move(run));
    }
  }
}

void MenuView::WinTakenBack(int level) {
  if (keptWin_ != level) return;
  DataFileChanges oneChange;
  Records().SetInts(keptUndo_);
  if (keptRun_) {
    if (runBefore_) {
      Runs().Put(mode_, level, runBefore_);
    } else {
      Runs().Remove(mode_, level);
    }
  }
  topLevel = keptTopLevel_;
  timedTop_ = keptTimedTop_;
  keptWin_ = -1;
  keptUndo_.clear();
  keptRun_ = false;
  runBefore_ = nullptr;
}

void MenuView::EndOfLevel(int level, bool complete) {
  lastLevel_ = level;
  lastResult_ = LevelResult{};
  ++resultVersion_;
  if (!complete) {
    // Left within the second after the win: by the rules of play it does not count.
    WinTakenBack(level);
    ShowMenu(MenuStyle::OUTOFTIME);
    return;
  }
  // A controller that did not say so at the moment of the win (a test driving the menu
  // alone) gets its win kept here.
  if (keptWin_ != level) LevelWon(level);
  keptWin_ = -1;
  keptUndo_.clear();
  keptRun_ = false;
  runBefore_ = nullptr;
  lastResult_ = keptResult_;
  // The browser says whether its copy of the save was stored by now (it is made within
  // the save, and takes milliseconds); the card shows a second later.
  if (KeepsRecords() && HasSaveTrouble(kBrowserSaveKey)) lastResult_.kept = false;
  PreferenceStore& prefs = Records();
  if (const GameView* controller = game.Get()) {
    starsWon_ = tw::StarsWon(prefs, mode_, controller->LevelCount());
  }
  ShowMenu(MenuStyle::COMPLETE);
  Adverts& ads = gameObject().engine().services().Ads();
  if (ads.IsInterstitialReady()) ads.ShowInterstitial();
}

int MenuView::StarsThereAre() const {
  const GameView* controller = game.Get();
  return controller ? kMaxStars * controller->LevelCount() : 0;
}

SceneObject* MenuView::LevelButton(int index) const {
  for (const ObjectHandle& button : levelButtons) {
    SceneObject* b = button.Get();
    int parsed = 0;
    if (b && ParseLevelIndex(b->name, parsed) && parsed == index) return b;
  }
  return nullptr;
}

}  // namespace tw
