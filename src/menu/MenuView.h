// SPDX-License-Identifier: MIT
// The menu controller of a mode scene, on the scene's UI canvas. It owns the level-select
// grid, the level-complete and out-of-time panels and the stored progress of its mode; it
// hands a chosen level to the level controller and takes control back when the level ends.
// Every display of the menu also reports the achievements the stored progress has reached.
//
// The menu knows its scene's mode. Mode two differs only in its progress key ("levels"), its
// achievement identifiers (the _ii ones), and in having no title panel and no floating text
// (mainTitle and floatUpText stay empty).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/Mode.h"
#include "menu/LevelRecords.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/PreferenceStore.h"
#include "play/LevelMenu.h"
#include "replay/BestRuns.h"

namespace tw {

class SceneObject;
class GameView;
class TimeCounter;

class MenuView : public Behaviour<MenuView, LevelMenu> {
 public:
  enum class MenuStyle : std::int32_t { INIT = 0, COMPLETE = 1, OUTOFTIME = 2 };

  // The preference key of a mode's progress: the 0-based index of the next level to play,
  // one more than the highest level completed.
  static constexpr const char* ProgressKey(Mode mode) {
    return mode == Mode::ONE ? "level" : "levels";
  }

  explicit MenuView(Mode mode = Mode::ONE) : mode_(mode) {}

  Mode mode() const { return mode_; }
  const char* ProgressKey() const { return ProgressKey(mode_); }

  // For a level from outside (a shared link or file): its wins are kept apart from the
  // player's progress and records, in a store of the menu's own that the run forgets, and
  // earn no achievements. Call it before the menu's first frame.
  // Into `store` when given (whoever opened the level reads them there), else a fresh one.
  void KeepRecordsApart(std::shared_ptr<PreferenceStore> store = nullptr) {
    apart_ = store ? std::move(store) : std::make_shared<PreferenceStore>();
  }
  bool KeepsRecords() const { return !apart_; }
  // Where progress and records are read and written: the player's store, or the one apart.
  PreferenceStore& Records();

  // --- authored ---
  ComponentHandle<GameView> game;
  ComponentHandle<TimeCounter> timer;  // only its scene object is shown and hidden
  ObjectHandle levelComplete;
  ObjectHandle outOfTime;
  ObjectHandle selectLevel;
  ObjectHandle buttonContainer;
  // Button templates. completeLevelBtn's local y is the first row's y, and its local scale
  // is given to every level button.
  ObjectHandle completeLevelBtn;
  ObjectHandle incompleteLevelBtn;
  ObjectHandle lockedLevelBtn;
  // Mode one's: the title panel, which the menu only ever hides, and the template of the
  // floating text (a FloatUp with a Text). Empty in mode two.
  ObjectHandle mainTitle;
  ObjectHandle floatUpText;
  // The grid's pitch in canvas units: a row under the one before, a column beside the one
  // before (0: the canvas's reference width shared among the row and its two margins).
  float rowStep = 90;
  float columnStep = 0;
  // The rows a page of the grid holds (0: one page holds every level), and the bar under
  // it with its "Previous" and "Next" buttons and its "Page" label, shown while there are
  // pages to turn.
  int rowsPerPage = 0;
  ObjectHandle pageBar;

  // Bound to the level buttons: `level` is the clicked button's own object, named with
  // its level index.
  void PlayLevel(SceneObject& level);
  // Called by the level controller when a level ends (complete: every ball reached an
  // exit) and by its return to the menu (complete false).
  void EndOfLevel(int level, bool complete) override;
  // Called by the level controller the moment the last ball reaches an exit: stores the
  // progress and the level's records at once; EndOfLevel then shows them.
  void LevelWon(int level) override;
  void WinTakenBack(int level) override;
  void ShowLevelList() override;
  // Called by the level controller when the time runs out: clones the floating text under
  // the menu, where the template's own local placement puts it (nothing without one).
  void TextFloat();
  void TimeRanOut() override;
  std::shared_ptr<const RunRecording> GhostRun(int level) override;
  void WatchEnded(int level) override;

  // The best run kept for `level`, or nullptr (a damaged one is set aside on the way).
  std::shared_ptr<const RunRecording> BestRun(int level);
  bool HasBestRun(int level) { return BestRun(level) != nullptr; }
  // The level-complete panel's and the grid's "Watch best run": plays it back in the level
  // controller. False, doing nothing, when the level has no best run.
  bool WatchBestRun(int level);
  // The level list's "Watch" switch: while on, a tap on a level watches its best run; a tap
  // on one without a run does nothing but say so (WatchRefused: that level, else -1).
  void SetWatchPicking(bool on) {
    watchPicking_ = on;
    watchRefused_ = -1;
  }
  bool WatchPicking() const { return watchPicking_; }
  // Whether any level of the list has a best run to watch, as of the list's last showing:
  // the list's Watch switch is there only then.
  bool AnyBestRun() const { return anyBestRun_; }
  int WatchRefused() const { return watchRefused_; }
  // How often the clock ran out on `level`, kept with its records (so a new session still
  // knows); from the second time on the out-of-time panel offers to show the way.
  static constexpr int kTimeOutsBeforeWay = 2;
  int TimeOuts(int level);
  bool OffersWay(int level) { return TimeOuts(level) >= kTimeOutsBeforeWay; }
  // The out-of-time panel's "Show me the way" (GameView::ShowWay). False, doing nothing,
  // for a level it is not offered on.
  bool ShowWay(int level);
  // The best runs of this menu's records: the player's, or (KeepRecordsApart) the run's own.
  BestRuns& Runs();

  void OnCreate() override;
  void Start() override;
  void ResetComputedState() override;

  // Read-only views for the scene's bindings, the tools and tests.
  int TopLevel() const { return topLevel; }
  // The level of the last EndOfLevel, whatever its outcome: what Retry plays again and Next
  // plays the one after. -1 before any.
  int LastLevel() const { return lastLevel_; }
  // The last win's time, stars and record, for the level-complete panel. `level` -1 when
  // that win had no measured run (a level ended by code rather than played).
  const LevelResult& LastResult() const { return lastResult_; }
  // Bumped by every EndOfLevel, so a panel knows when to write itself again.
  int ResultVersion() const { return resultVersion_; }
  // Stars won in this mode, and the stars its levels hold.
  int StarsWon() const { return starsWon_; }
  int StarsThereAre() const;
  float XSpacer() const { return xSpacer; }
  const std::vector<ObjectHandle>& LevelButtons() const { return levelButtons; }
  // The grid button of a level index, or nullptr when the grid has none. A button on
  // another page than the one shown is there too, hidden.
  SceneObject* LevelButton(int index) const;

  // The grid's pages: the one shown (from 0), how many there are, and a turn to another
  // (clamped to those there are). The grid opens on the page of the level played last, or
  // before any on the page of the next level to play.
  int Page() const { return page_; }
  int PageCount() const;
  void ShowPage(int page);
  void TurnPage(int by) { ShowPage(page_ + by); }

 private:
  void ShowMenu(MenuStyle menuStyle);
  void HideMenu();
  void ReportAchievements();

  Mode mode_;
  // Achievement thresholds, in completed levels.
  const std::int32_t o = 1, f = 5, t = 10, ft = 15, tw = 20, twf = 25, tt = 30, ttf = 35, frt = 40,
                     ftf = 45, fif = 50, ffv = 55, sx = 60;
  std::int32_t topLevel = 0;
  const std::int32_t maxInRow = 6;
  float xPos = 0;
  float yPos = 0;
  float xSpacer = 0;
  std::vector<ObjectHandle> levelButtons;
  ObjectHandle floating_;  // the "Time's up!" text while it rises
  int lastLevel_ = -1;
  LevelResult lastResult_;
  int resultVersion_ = 0;
  int keptWin_ = -1;  // the level whose win LevelWon stored, until its EndOfLevel
  LevelResult keptResult_;
  std::vector<std::pair<std::string, int>> keptUndo_;  // the values the kept win replaced
  bool keptRun_ = false;                               // the kept win replaced the best run
  std::shared_ptr<const RunRecording> runBefore_;      // the one it replaced, or nullptr
  std::shared_ptr<PreferenceStore> apart_;             // KeepRecordsApart's; a clone shares it
  std::shared_ptr<BestRuns> runs_;                     // made at the first use; a clone shares it
  bool watchPicking_ = false;
  bool anyBestRun_ = false;
  int watchRefused_ = -1;
  int keptTopLevel_ = 0;
  // The progress of wins against the clock: what the achievements count. topLevel, what
  // the grid opens, is the larger of it and the relaxed wins' progress.
  int timedTop_ = 0;
  int keptTimedTop_ = 0;
  int starsWon_ = 0;
  int page_ = 0;
};

}  // namespace tw
