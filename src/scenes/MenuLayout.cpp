#include "scenes/MenuLayout.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "base/HudLayout.h"
#include "clock/TimeCounter.h"
#include "front/ButtonClick.h"
#include "menu/FloatUp.h"
#include "menu/LockedNudge.h"
#include "menu/MenuView.h"
#include "platform/Audio.h"
#include "platform/BackKey.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "play/GameView.h"
#include "scenes/AchievementToast.h"
#include "scenes/LevelNumber.h"
#include "scenes/LevelStars.h"
#include "scenes/Pictures.h"
#include "scenes/PieceHints.h"
#include "scenes/ResultCards.h"
#include "scenes/SettingsPanel.h"
#include "scenes/Sounds.h"
#include "scenes/UiStyle.h"

namespace tw {

namespace {

using namespace ui;

// Where the level grid starts, measured down from the top of the screen; each panel's
// header stays above it so the grid is usable in every menu style.
constexpr float kGridTop = 600;
constexpr float kGridHeight = 930;
constexpr float kFirstRowY = -48;  // the first row's centre, below the grid's top edge

constexpr const char* ModeName(Mode mode) { return mode == Mode::ONE ? "Classic" : "Keys"; }

MenuView* MenuOn(const ObjectHandle& canvas) {
  SceneObject* c = canvas.Get();
  return c ? c->GetComponent<MenuView>() : nullptr;
}

void ClickSound(SceneObject& button) {
  if (auto* click = button.GetComponent<ButtonClick>()) click->ButtonClickSound();
}

// A pack's error in lines of at most `width` characters, broken at spaces and, inside a
// long path, after its slashes.
constexpr std::size_t kPackErrorLineChars = 44;
constexpr std::size_t kPackErrorLines = 6;
std::vector<std::string> WrapWords(const std::string& text, std::size_t width) {
  std::vector<std::string> pieces;
  std::string piece;
  for (char c : text) {
    piece += c;
    if (c == ' ' || c == '/') {
      pieces.push_back(piece);
      piece.clear();
    }
  }
  if (!piece.empty()) pieces.push_back(piece);
  std::vector<std::string> lines(1);
  for (std::string& p : pieces) {
    while (p.size() > width) {  // a piece too long for any line is cut where it must be
      if (!lines.back().empty()) lines.emplace_back();
      lines.back() = p.substr(0, width);
      p = p.substr(width);
      lines.emplace_back();
    }
    if (lines.back().size() + p.size() > width && !lines.back().empty()) lines.emplace_back();
    lines.back() += p;
  }
  for (std::string& l : lines) {
    while (!l.empty() && l.back() == ' ') l.pop_back();
  }
  return lines;
}

// "12 of 60 complete" under the level-select heading, kept up to date from the menu.
class ProgressLabel : public Behaviour<ProgressLabel> {
 public:
  ComponentHandle<MenuView> menu;
  ComponentHandle<GameView> game;

  void Update() override {
    Text* label = GetComponent<Text>();
    if (!label || !menu || !game) return;
    int count = game->LevelCount();
    int done = std::min(std::max(menu->TopLevel(), 0), count);
    label->text = done >= count && count > 0
                      ? "All " + std::to_string(count) + " levels complete!"
                      : std::to_string(done) + " of " + std::to_string(count) + " complete";
    if (Text* stars = starsLabel.Get()) {
      stars->text =
          std::to_string(menu->StarsWon()) + " of " + std::to_string(menu->StarsThereAre());
    }
  }

  ComponentHandle<Text> starsLabel;  // the stars won, beside a star
};

// "Level 7" in play, at the top beside the way back. Written when the level changes only:
// a frame of play allocates nothing.
class LevelInPlayLabel : public Behaviour<LevelInPlayLabel> {
 public:
  ComponentHandle<GameView> game;

  void OnEnable() override { Refresh(); }
  void Update() override { Refresh(); }
  void ResetComputedState() override { shown_ = -1; }

 private:
  void Refresh() {
    Text* label = GetComponent<Text>();
    if (!label || !game || game->CurrentLevel() == shown_) return;
    shown_ = game->CurrentLevel();
    label->text = "Level " + std::to_string(shown_ + 1);
  }
  int shown_ = -1;
};

// The clock puts its number wherever the board's edge is, over dark cells or the white wall
// alike: a dark pill behind the number keeps it readable there, and disappears with the
// number when a level without a time limit hides it.
class ClockBacking : public Behaviour<ClockBacking> {
 public:
  Color color = kHud;

  void OnEnable() override { Sync(); }
  void Update() override { Sync(); }

 private:
  void Sync() {
    UIImage* pill = GetComponent<UIImage>();
    const Text* number = GetComponent<Text>();
    if (!pill || !number) return;
    pill->color = color;
    if (!number->shown) pill->color.a = 0;
  }
};

// Everything a mode's UI builder passes around.
struct Builder {
  Engine& engine;
  GameView& game;
  ComponentHandle<GameView> gameHandle;
  SceneObject& canvas;
  ObjectHandle canvasHandle;
  ComponentHandle<AudioSource> click;
  ComponentHandle<AudioSource> lockedKnock;  // a tap on a locked level

  SceneObject& Button(SceneObject& parent, std::string name, std::string caption, Color fill,
                      Color ink, Vec2 anchor, Vec2 pos, Vec2 size,
                      std::function<void(SceneObject&)> action) {
    auto onClick = [action = std::move(action)](SceneObject& self) {
      ClickSound(self);
      if (action) action(self);
    };
    SceneObject& obj = MakeButton(engine, parent, std::move(name), std::move(caption), fill, ink,
                                  anchor, pos, size, onClick);
    obj.AddComponent<ButtonClick>().click = click;
    return obj;
  }

  std::function<void(SceneObject&)> Home() {
    auto g = gameHandle;
    return [g](SceneObject&) {
      if (g) g->MainScreen();
    };
  }

  // Plays a level through its grid button, as a tap on that button would: `step` levels on
  // from the one just played (Retry 0, Next 1).
  std::function<void(SceneObject&)> PlayFromGrid(int step, bool fallBackToLevels) {
    auto c = canvasHandle;
    return [c, step, fallBackToLevels](SceneObject& self) {
      MenuView* menu = MenuOn(c);
      if (!menu) return;
      SceneObject* button =
          menu->LastLevel() < 0 ? nullptr : menu->LevelButton(menu->LastLevel() + step);
      // Only a level the grid offers to play: a locked one is not started from here either.
      if (button && button->GetComponent<LockedNudge>()) button = nullptr;
      if (button) {
        menu->PlayLevel(*button);
      } else if (fallBackToLevels && self.Parent()) {
        // Nothing left to play next: show the level list instead of this panel.
        self.Parent()->SetActive(false);
        if (SceneObject* levels = menu->selectLevel.Get()) levels->SetActive(true);
      }
    };
  }

  // A full-screen menu panel: the backdrop, the heading and, under it, the legend of the
  // grid at the bottom of the screen.
  SceneObject& Panel(std::string name, std::string heading, Color headingColor) {
    SceneObject& panel = Fill(engine, canvas, std::move(name));
    Paint(panel, kBackdrop);
    panel.AddComponent<ClosesOnBack>();
    Label(engine, panel, "Heading", std::move(heading), kHeadingSize, headingColor, kTopCentre,
          {0, -150}, {1040, 130}, true);
    Legend(panel);
    return panel;
  }

  void Legend(SceneObject& panel) {
    SceneObject& legend = Element(engine, panel, "Legend", kBottomCentre, {0, 150}, {1000, 90});
    const float x[3] = {-330, -20, 290};
    const char* words[3] = {"Done", "Next", "Locked"};
    for (int i = 0; i < 3; ++i) {
      SceneObject& chip =
          Shape(engine, legend, std::string("Key") + words[i], kCentre, {x[i] - 60, 0}, {64, 52},
                i == 0 ? kAccent : (i == 1 ? kOpen : kLocked), 14);
      if (i == 0) Check(chip, {0, 0}, 34, kInkDark);
      if (i == 2) Lock(chip, {0, 0}, 0.75f);
      Text& word = Label(engine, legend, std::string("Word") + words[i], words[i], kSmallSize,
                         kInkSoft, kCentre, {x[i] + 62, 0}, {150, 60});
      word.alignment = TextAlign::LEFT;
    }
  }

  void Check(SceneObject& parent, Vec2 pos, float size, Color color) {
    Label(engine, parent, "Check", "\u2714", size, color, kCentre, pos, {size * 1.2f, size * 1.2f},
          true);
  }

  // A padlock drawn from three rounded shapes: shackle, the hole in it, and the body.
  void Lock(SceneObject& parent, Vec2 pos, float s) {
    Shape(engine, parent, "Shackle", kCentre, {pos.x, pos.y + 9 * s}, {26 * s, 30 * s}, kLockedInk,
          13 * s);
    Shape(engine, parent, "ShackleHole", kCentre, {pos.x, pos.y + 8 * s}, {13 * s, 20 * s}, kLocked,
          6.5f * s);
    Shape(engine, parent, "Body", kCentre, {pos.x, pos.y - 8 * s}, {36 * s, 26 * s}, kLockedInk,
          6 * s);
  }

  // A level-button template: the shape and colour of its status, its number (LevelNumber
  // writes it from the clone's name), and for playable levels the binding to PlayLevel.
  SceneObject& LevelTemplate(std::string name, Color fill, Color ink, bool playable, int mark) {
    SceneObject& tpl = engine.CreateTemplate(std::move(name));
    auto& rect = tpl.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = kTopCentre;
    rect.pivot = kCentre;
    rect.sizeDelta = kLevelButtonSize;
    tpl.SetLocalPosition({0, kFirstRowY, 0});
    Paint(tpl, fill, kLevelButtonRadius);
    if (playable) {
      auto c = canvasHandle;
      tpl.AddComponent<tw::Button>().onClick = [c](SceneObject& self) {
        ClickSound(self);
        if (MenuView* menu = MenuOn(c)) menu->PlayLevel(self);
      };
      tpl.AddComponent<ButtonClick>().click = click;
    } else {
      // Never bound to PlayLevel: a tap only says "not yet".
      tpl.AddComponent<LockedNudge>().sound = lockedKnock;
      tpl.AddComponent<tw::Button>().onClick = [](SceneObject& self) {
        if (auto* nudge = self.GetComponent<LockedNudge>()) nudge->Nudge();
      };
    }
    // Completed and locked buttons carry their mark on the right, the number on the left;
    // the open one shows its number alone, in the middle.
    float numberX = mark == 0 ? 0.0f : -18.0f;
    Label(engine, tpl, "Number", "", 42, ink, kCentre, {numberX, 0}, {90, 70}, true);
    if (mark == 1) {
      // With a record the stars won take the check's place, under the number.
      Check(tpl, {36, 1}, 34, ink);
      for (int i = 0; i < kMaxStars; ++i) {
        SceneObject& star = Element(engine, tpl, "Star" + std::to_string(i), kCentre,
                                    {static_cast<float>(i - 1) * 30.0f, -21}, {28, 28});
        UIImage& picture = Paint(star, ink);
        picture.sprite = StarSprite();
        picture.blocksPointer = false;
        star.SetActive(false);
      }
      auto& stars = tpl.AddComponent<LevelStars>();
      stars.mode = game.mode();
      stars.won = ink;
      stars.missing = Color{ink.r, ink.g, ink.b, 0.22f};
    }
    if (mark == 2) Lock(tpl, {36, 0}, 0.8f);
    tpl.AddComponent<LevelNumber>();
    return tpl;
  }
};

void BuildHeaderButtons(Builder& b, SceneObject& panel, const char* primary,
                        std::function<void(SceneObject&)> primaryAction, float y = -320) {
  b.Button(panel, primary, primary, kAccent, kInkDark, kTopCentre, {-230, y}, kButtonSize,
           std::move(primaryAction));
  b.Button(panel, "Home", "Home", kSecondary, kInk, kTopCentre, {230, y}, kButtonSize, b.Home());
}

// Moves a panel's heading up, to make room under it.
void RaiseHeading(SceneObject& panel, float y) {
  if (SceneObject* heading = panel.FindChild("Heading")) {
    heading->GetComponent<RectTransform>()->anchoredPosition.y = y;
  }
}

}  // namespace

ModeUI BuildModeUI(Engine& engine, GameView& game, const std::string& packError) {
  const Mode mode = game.mode();
  UICanvas ui = MakeUICanvas(engine, "UI");
  SceneObject& canvasObj = ui.object;
  AudioSource& clickSource = ui.click;
  SceneObject& knockObj = engine.CreateObject("LockedSound");
  knockObj.SetParent(&canvasObj, false);
  AudioSource& knock = knockObj.AddComponent<AudioSource>();
  knock.clip = LockedSound();
  knock.volume = 0.7f;

  Builder b{engine,
            game,
            ComponentHandle<GameView>(&game),
            canvasObj,
            ObjectHandle(canvasObj),
            ComponentHandle<AudioSource>(&clickSource),
            ComponentHandle<AudioSource>(&knock)};

  // Title: mode one's banner. The menu hides it as it first shows itself.
  ObjectHandle mainTitle;
  if (mode == Mode::ONE) {
    SceneObject& title = Element(engine, canvasObj, "MainTitle", kTopCentre, {0, 0}, {1080, 260});
    Paint(title, kCard);
    Label(engine, title, "Text", "Tiltwick Classic", kHeadingSize, kInk, kCentre, {0, 0},
          {1000, 140}, true);
    mainTitle = title;
  }

  // Level select: the mode's name, how far the player has come, the way home.
  SceneObject& select =
      b.Panel("SelectLevel", ModeName(mode), mode == Mode::ONE ? kAccent : kKeysMode);
  Text& progress =
      Label(engine, select, "Progress", "", kBodySize, kInkSoft, kTopCentre, {0, -290}, {1000, 70});
  auto& progressLabel = progress.gameObject().AddComponent<ProgressLabel>();
  progressLabel.game = &game;
  // The stars won out of the stars there are, beside a star.
  SceneObject& starsRow = Element(engine, select, "Stars", kTopCentre, {0, -368}, {420, 64});
  SceneObject& starIcon = Element(engine, starsRow, "Star", kCentre, {-130, 0}, {52, 52});
  Paint(starIcon, kAccent).sprite = StarSprite();
  Text& starsText =
      Label(engine, starsRow, "Count", "", kBodySize, kInk, kCentre, {40, 0}, {280, 64}, true);
  starsText.alignment = TextAlign::LEFT;
  progressLabel.starsLabel = &starsText;
  Label(engine, select, "Hint", packError.empty() ? "Tap a level to play" : "", kSmallSize,
        kInkSoft, kTopCentre, {0, -446}, {1000, 60});
  b.Button(select, "Home", "Home", kSecondary, kInk, kTopLeft, {36, -36}, {220, 104}, b.Home());

  // Level complete: straight on to the next level, or home; the grid below offers the rest.
  SceneObject& complete = b.Panel("LevelComplete", "Level complete!", kAccent);
  RaiseHeading(complete, -36);
  auto& completeCard = complete.AddComponent<LevelCompleteCard>();
  completeCard.heading = complete.FindChild("Heading")->GetComponent<Text>();
  completeCard.won = kAccent;
  completeCard.missing = kLocked;
  for (int i = 0; i < kMaxStars; ++i) {
    // The middle star a little higher and larger, as on a podium.
    float x = static_cast<float>(i - 1) * 128.0f;
    float size = i == 1 ? 112.0f : 96.0f;
    SceneObject& star = Element(engine, complete, "Star" + std::to_string(i), kTopCentre,
                                {x, i == 1 ? -168.0f : -180.0f}, {size, size});
    UIImage& picture = Paint(star, kLocked);
    picture.sprite = StarSprite();
    picture.blocksPointer = false;
    completeCard.stars[i] = &picture;
  }
  completeCard.time = &Label(engine, complete, "Time", "", kBodySize, kInk, kTopCentre, {0, -290},
                             {1000, 60}, true);
  BuildHeaderButtons(b, complete, "Next", b.PlayFromGrid(1, true), -362);

  // Out of time: try the same level again, or home.
  SceneObject& timeUp = b.Panel("OutOfTime", "Out of time", kWarning);
  RaiseHeading(timeUp, -70);
  auto& timeUpCard = timeUp.AddComponent<OutOfTimeCard>();
  timeUpCard.game = &game;
  timeUpCard.closeness =
      &Label(engine, timeUp, "Closeness", "", kBodySize, kInk, kTopCentre, {0, -218}, {1000, 64});
  BuildHeaderButtons(b, timeUp, "Retry", b.PlayFromGrid(0, false));
  for (SceneObject* panel : {&select, &complete, &timeUp}) {
    Label(engine, *panel, "GridHeading", "Levels", kSmallSize, kInkSoft, kTopCentre,
          {0, -(kGridTop - 70)}, {600, 56});
  }
  // The back key: from a finished level's panel to the level list, from the list home.
  select.GetComponent<ClosesOnBack>()->close = b.Home();
  auto toLevels = [c = b.canvasHandle](SceneObject& panel) {
    panel.SetActive(false);
    if (MenuView* menu = MenuOn(c)) {
      if (SceneObject* levels = menu->selectLevel.Get()) levels->SetActive(true);
    }
  };
  complete.GetComponent<ClosesOnBack>()->close = toLevels;
  timeUp.GetComponent<ClosesOnBack>()->close = toLevels;

  // A pack that could not be read: say why where the grid would be, so that the author of
  // the pack (or a player with a damaged install) sees more than an empty screen.
  if (!packError.empty()) {
    Label(engine, select, "PackError", "These levels cannot be read:", kBodySize, kWarning,
          kTopCentre, {0, -(kGridTop + 40)}, {1000, 64}, true);
    const std::vector<std::string> lines = WrapWords(packError, kPackErrorLineChars);
    for (std::size_t i = 0; i < lines.size() && i < kPackErrorLines; ++i) {
      Label(engine, select, "PackErrorLine" + std::to_string(i), lines[i], kSmallSize, kInkSoft,
            kTopCentre, {0, -(kGridTop + 120 + 56 * static_cast<float>(i))}, {1040, 56});
    }
  }

  // The grid sits outside the panels so that it shows under every one of them.
  SceneObject& grid = Element(engine, canvasObj, "LevelGrid", kTopCentre, {0, -kGridTop},
                              {kReference.x, kGridHeight});
  SceneObject& completed = b.LevelTemplate("CompleteLevel", kAccent, kInkDark, true, 1);
  SceneObject& open = b.LevelTemplate("IncompleteLevel", kOpen, kInk, true, 0);
  open.GetComponent<tw::Button>()->focusFirst = true;  // a gamepad starts at the next level
  SceneObject& locked = b.LevelTemplate("LockedLevel", kLocked, kLockedInk, false, 2);

  // The clock's label, at the top centre; the clock moves it down to the board's edge.
  SceneObject& clockObj =
      Element(engine, canvasObj, "Clock", kClockPlace.anchor, kClockPlace.pos, kClockPlace.size);
  Paint(clockObj, kHud, 58).blocksPointer = false;
  Text& clockText = clockObj.AddComponent<Text>();
  clockText.fontSize = 88;
  clockText.bold = true;
  clockText.shown = false;
  // The alarm: the clock plays the source on its own object.
  clockObj.AddComponent<AudioSource>().clip = AlarmSound();
  auto& clock = clockObj.AddComponent<TimeCounter>();
  clockObj.AddComponent<ClockBacking>();

  // In play: back to the level list (top left) and pause (top right).
  SceneObject& hud = Fill(engine, canvasObj, "ReturnMenu");
  auto g = b.gameHandle;
  SceneObject& back = b.Button(hud, "Levels", "", kHud, kInk, kLevelsButton.anchor,
                               kLevelsButton.pos, kLevelsButton.size, [g](SceneObject&) {
                                 if (g) g->ReturnMenu();
                               });
  for (int i = 0; i < 4; ++i) {
    Shape(engine, back, "Dot" + std::to_string(i), kCentre,
          {i % 2 == 0 ? -16.0f : 16.0f, i < 2 ? 16.0f : -16.0f}, {24, 24}, kInk, 6);
  }
  SceneObject& pauseBtn = b.Button(hud, "Pause", "", kHud, kInk, kPauseButton.anchor,
                                   kPauseButton.pos, kPauseButton.size, [g](SceneObject&) {
                                     if (g) g->PauseMenu();
                                   });
  // In play the stick steers the ball; Start pauses and B goes back.
  back.GetComponent<tw::Button>()->navigable = false;
  pauseBtn.GetComponent<tw::Button>()->navigable = false;
  Shape(engine, pauseBtn, "BarLeft", kCentre, {-15, 0}, {18, 56}, kInk, 6);
  Shape(engine, pauseBtn, "BarRight", kCentre, {15, 0}, {18, 56}, kInk, 6);
  // Left of the centre line, which the clock keeps clear to measure the board's margin; on
  // a dark pill like the buttons, since the board's white edge may lie under it.
  Text& levelNumber = Label(engine, hud, "LevelNumber", "", 40, kInk, kLevelNumber.anchor,
                            kLevelNumber.pos, kLevelNumber.size, true);
  Paint(levelNumber.gameObject(), kHud, 44).blocksPointer = false;
  levelNumber.gameObject().AddComponent<LevelInPlayLabel>().game = &game;

  // First-appearance hints: a bubble over the board, under the pause card.
  SceneObject& bubble = Element(engine, canvasObj, "Hint", {0, 0}, {0, 0}, {1000, 110});
  Paint(bubble, kCard, 30).blocksPointer = false;
  Label(engine, bubble, "Text", "", kSmallSize, kInk, kCentre, {0, 0}, {970, 100}, true);
  bubble.SetActive(false);
  auto& hints = canvasObj.AddComponent<PieceHints>();
  hints.game = &game;
  hints.bubble = bubble;

  // Pause: a card over the dimmed board.
  SceneObject& pause = Fill(engine, canvasObj, "Pause");
  Paint(pause, kShade);
  pause.AddComponent<ClosesOnBack>().close = [g](SceneObject&) {
    if (g) g->ResumeGame();
  };
  SceneObject& card = Element(engine, pause, "Card", kCentre, {0, 0}, {800, 1172});
  Paint(card, kCard, kCardRadius);
  Label(engine, card, "Heading", "Paused", kHeadingSize, kInk, kTopCentre, {0, -70}, {700, 130},
        true);
  SceneObject& resume = b.Button(card, "Resume", "Resume", kAccent, kInkDark, kTopCentre, {0, -250},
                                 {600, 136}, [g](SceneObject&) {
                                   if (g) g->ResumeGame();
                                 });
  resume.GetComponent<tw::Button>()->focusFirst = true;
  b.Button(card, "Restart", "Restart", kSecondary, kInk, kTopCentre, {0, -426}, {600, 136},
           [g](SceneObject&) {
             if (g) g->RestartLevel();
           });
  b.Button(card, "Levels", "Levels", kSecondary, kInk, kTopCentre, {0, -602}, {600, 136},
           [g](SceneObject&) {
             if (g) g->ReturnMenu();
           });
  b.Button(card, "Home", "Home", kSecondary, kInk, kTopCentre, {0, -778}, {600, 136}, b.Home());
  // Settings opens above the pause card; closing it comes back here.
  auto settingsCanvas = b.canvasHandle;
  b.Button(card, "Settings", "Settings", kSecondary, kInk, kTopCentre, {0, -954}, {600, 136},
           [settingsCanvas](SceneObject&) {
             if (SceneObject* c = settingsCanvas.Get()) OpenSettings(*c);
           });
  pause.SetActive(false);
  auto settingsClick = b.click;
  BuildSettingsPanel(engine, canvasObj, b.click, [settingsClick](SceneObject& button) {
    button.AddComponent<ButtonClick>().click = settingsClick;
  });

  // The toast of a newly unlocked achievement, over the panels.
  SceneObject& toast =
      Element(engine, canvasObj, "AchievementToast", kBottomCentre, {0, 330}, {940, 120});
  Paint(toast, kAccent, 36).blocksPointer = false;
  Label(engine, toast, "Text", "", kBodySize, kInkDark, kCentre, {0, 0}, {900, 100}, true);
  toast.SetActive(false);
  auto& toaster = canvasObj.AddComponent<AchievementToast>();
  toaster.toast = toast;

  // Mode one marks the moment the time runs out with a rising, fading message.
  ObjectHandle floatUpText;
  if (mode == Mode::ONE) {
    SceneObject& tpl = engine.CreateTemplate("TimeUpText");
    tpl.AddComponent<RectTransform>().Anchor(kCentre, {0, 160}, {1000, 150});
    Text& text = tpl.AddComponent<Text>();
    text.text = "Time's up!";
    text.fontSize = 120;
    text.bold = true;
    text.color = kWarning;
    tpl.AddComponent<FloatUp>().speed = 120;
    floatUpText = tpl;
  }

  // The menu last: its first-frame setup hides the clock and the in-play controls.
  MenuView& menu = canvasObj.AddComponent<MenuView>(mode);
  menu.game = &game;
  menu.timer = &clock;
  menu.levelComplete = complete;
  menu.outOfTime = timeUp;
  menu.selectLevel = select;
  menu.buttonContainer = grid;
  menu.completeLevelBtn = completed;
  menu.incompleteLevelBtn = open;
  menu.lockedLevelBtn = locked;
  menu.mainTitle = mainTitle;
  menu.floatUpText = floatUpText;
  progressLabel.menu = &menu;
  toaster.menu = &menu;
  completeCard.menu = &menu;
  timeUpCard.menu = &menu;

  game.menu = &menu;
  game.timeCounter = &clock;
  game.returnMenu = hud;
  game.pauseMenu = pause;

  return {canvasObj, &menu, &clock, hud, pause};
}

}  // namespace tw
