// SPDX-License-Identifier: MIT
// Every screen and panel in every shipped language, at the normal and the larger text, on
// a 360 x 640 CSS px phone (1080 x 1920 screen pixels): each label's text, fitted by the
// renderer as it draws it (smaller down to the floor, then on two lines, TextFit.h), fits
// the label's rectangle and is drawn at 12 CSS px or more, and every text looked up on the
// way has its translation.
#include <algorithm>
#include <cmath>
#include <iostream>
#include <sstream>
#include <utility>
#include <vector>

#include "E2EKit.h"
#include "editor/EditorController.h"
#include "menu/LevelRecords.h"
#include "platform/Catalogue.h"
#include "platform/KeyMap.h"
#include "platform/Languages.h"
#include "platform/PlayerSettings.h"
#include "platform/SaveNotice.h"
#include "platform/Systems.h"
#include "platform/TextFit.h"
#include "platform/UI.h"
#include "scenes/EditorScene.h"
#include "scenes/GameLanguage.h"
#include "scenes/KeysPanel.h"
#include "solver/Validate.h"

namespace tw::e2e {
namespace {

// A label may reach this far past its rectangle: a pixel of rounding, and the line's own
// leading below the letters, which a tight box leaves out.
constexpr int kSlack = 1;
// The phone: three screen pixels to a CSS pixel, and no letters under 12 CSS px.
constexpr float kPhoneRatio = 3;
constexpr float kFloorCss = 12;

class LanguagesFitTest : public E2ETest {
 protected:
  void TearDown() override {
    E2ETest::TearDown();
    UseEnglish();
  }

  // The game started at `scene` in `language`, as a player who chose it in Settings.
  void StartIn(const std::string& language, int scene) {
    Start(0);
    PlayerSettings s = game().engine().settings();
    s.language = language;
    s.largerText = larger_;
    ApplyPlayerSettings(game().engine(), s);
    Restart();
    Start(scene);
    ASSERT_EQ(CurrentLanguage(), language);
  }

  // Every label of the scene, shown or hidden, whose text, as the renderer fits it, is wider
  // than its rectangle (or taller by more than a line's leading) or drawn under the floor.
  void CollectOverflows(const std::string& where, std::vector<std::string>& out) {
    CollectOverflows(where, out, widest_);
  }
  // The label that comes nearest to its rectangle's width, before any fitting: the figure
  // docs/languages.md gives for each language.
  struct Widest {
    float share = 0;
    std::string label;
  };
  // The smallest text drawn: the figure docs/phone.md gives for each language.
  struct Smallest {
    float css = 1e9f;
    std::string label;
  };
  void CollectOverflows(const std::string& where, std::vector<std::string>& out, Widest& widest) {
    Engine& engine = game().engine();
    RenderSystem* renderer = engine.systems().renderer;
    ASSERT_NE(renderer, nullptr);
    const Camera& cam = engine.mainCamera();
    ASSERT_EQ(cam.pixelWidth, 1080) << "measured on the phone";
    ASSERT_EQ(cam.pixelHeight, 1920) << "measured on the phone";
    const bool larger = engine.settings().largerText;
    std::vector<const SceneObject*> stack;
    for (const auto& root : engine.Roots()) stack.push_back(root.get());
    while (!stack.empty()) {
      const SceneObject* obj = stack.back();
      stack.pop_back();
      for (const auto& child : obj->Children()) stack.push_back(child.get());
      const Text* text = obj->GetComponent<Text>();
      if (!text || text->text.empty() || !obj->GetComponent<RectTransform>()) continue;
      ScreenRect r = RectOnScreen(*obj, cam.pixelWidth, cam.pixelHeight);
      const float unit = static_cast<float>(cam.pixelHeight) / 1920.0f;
      const TextSizes sizes = TextSizesFor(text->fontSize, unit, larger);
      int w = 0;
      int h = 0;
      if (!renderer->MeasureText(text->text, sizes.pixels, text->bold, w, h)) continue;
      if (r.width >= 1 && static_cast<float>(w) / r.width > widest.share) {
        widest.share = static_cast<float>(w) / r.width;
        widest.label = obj->name + " \"" + text->text + "\"";
      }
      // As the renderer draws it: fitted by its own rule, then measured again as drawn.
      TextFit fit;
      ASSERT_TRUE(renderer->FitLabel(text->text, sizes, r.width, r.height, text->bold, fit));
      std::string drawn;
      fit.AppendDrawn(text->text, drawn);
      ASSERT_TRUE(renderer->MeasureText(drawn, fit.pixels, text->bold, w, h));
      const float css = static_cast<float>(fit.pixels) / kPhoneRatio;
      if (css < smallest_.css) {
        smallest_.css = css;
        smallest_.label = where + ": " + Path(*obj) + " \"" + text->text + "\"";
      }
      std::ostringstream line;
      line << where << ": " << Path(*obj) << " \"" << drawn << "\"";
      if (w > r.width + kSlack || h > r.height * kTextLeading + kSlack) {
        line << " is " << w << " x " << h << " in " << r.width << " x " << r.height;
        out.push_back(line.str());
      } else if (css + 0.01f < kFloorCss) {
        line << " is drawn at " << css << " CSS px, under " << kFloorCss;
        out.push_back(line.str());
      } else if (fit.hyphen) {
        // The renderer's last resort for a text it has no room for; the game's own words
        // are given room enough to break between them.
        line << " cuts a word in two";
        out.push_back(line.str());
      }
    }
  }

  static std::string Path(const SceneObject& obj) {
    std::string path = obj.name;
    for (const SceneObject* p = obj.Parent(); p; p = p->Parent()) path = p->name + "/" + path;
    return path;
  }

  Widest widest_;
  Smallest smallest_;
  bool larger_ = false;

  // Shows `panel`'s texts that are filled in only when it opens, then closes it again.
  void Open(const char* button, const char* close) {
    ASSERT_TRUE(game().Click(button)) << button;
    game().Frames(1);
    if (close) {
      ASSERT_TRUE(game().Click(close)) << close;
    }
  }
};

TEST_F(LanguagesFitTest, EveryScreenAndPanelFitsAndIsTranslatedInEveryLanguage) {
  std::vector<LanguageChoice> languages = ListLanguages(LocaleRoot());
  ASSERT_GE(languages.size(), 9u);
  // Each language at the normal text and at the larger.
  std::vector<std::pair<LanguageChoice, bool>> runs;
  for (const LanguageChoice& language : languages) {
    for (bool larger : {false, true}) runs.emplace_back(language, larger);
  }
  for (const auto& [language, larger] : runs) {
    SCOPED_TRACE(language.code + (larger ? ", larger text" : ""));
    larger_ = larger;
    TakeMissedTranslations();
    std::vector<std::string> overflows;
    widest_ = Widest();
    smallest_ = Smallest();

    // The front screen and its panels; Settings shows each of its sections in turn.
    StartIn(language.code, 0);
    ASSERT_TRUE(game().Click("Settings"));
    game().Frames(1);
    CollectOverflows("Settings", overflows);
    if (game().Find("SettingsPanel/Card/Tabs/Controls")) {
      ASSERT_TRUE(game().Click("SettingsPanel/Card/Tabs/Controls"));
      game().Frames(1);
      CollectOverflows("Settings, Controls", overflows);
    }
    // The keys panel, its keys named, waiting for one, and saying what a swap did.
    if (game().Find("SettingsPanel/Card/Keys/Change")) {
      ASSERT_TRUE(game().Click("SettingsPanel/Card/Keys/Change"));
      game().Frames(1);
      CollectOverflows("Keys", overflows);
      ASSERT_TRUE(game().Click("KeysPanel/Card/pause/Key0"));
      CollectOverflows("Keys, waiting", overflows);
      KeysView& keysView = *game().Get("KeysPanel").GetComponent<KeysView>();
      keysView.KeyPressed(keys::kR);
      CollectOverflows("Keys, swapped", overflows);
      ASSERT_TRUE(game().Click("KeysPanel/Card/restart/Key1"));
      keysView.KeyPressed(keys::kR);  // pause's only key now
      CollectOverflows("Keys, refused", overflows);
      ASSERT_TRUE(game().Click("KeysPanel/Card/Reset"));
      ASSERT_TRUE(game().Click("KeysPanel/Card/Close"));
    }
    if (game().Find("SettingsPanel/Card/Tabs/Comfort")) {
      ASSERT_TRUE(game().Click("SettingsPanel/Card/Tabs/Comfort"));
      game().Frames(1);
      CollectOverflows("Settings, Comfort", overflows);
    }
    ASSERT_TRUE(game().Click("SettingsPanel/Card/Close"));
    // How to play as a phone without a sensor and as a gamepad say it; the gamepad's card in
    // relaxed play, whose intro is its own.
    for (bool touch : {true, false}) {
      game().engine().input().SetTouchScreen(touch);
      game().engine().input().SetGamepadPresent(!touch);
      PlayerSettings relaxed = game().engine().settings();
      relaxed.relaxed = !touch;
      ApplyPlayerSettings(game().engine(), relaxed);
      ASSERT_TRUE(game().Click("HowToPlay"));
      game().Frames(1);
      CollectOverflows(touch ? "How to play, touch" : "How to play, gamepad", overflows);
      ASSERT_TRUE(game().Click("Info/Card/Close"));
    }
    game().engine().input().SetTouchScreen(false);
    game().engine().input().SetGamepadPresent(false);
    PlayerSettings timed = game().engine().settings();
    timed.relaxed = false;
    ApplyPlayerSettings(game().engine(), timed);
    Open("Play", nullptr);
    CollectOverflows("front screen", overflows);

    // Classic: the level list, play with its hints, a win, and a level that runs out.
    StartIn(language.code, 1);
    CollectOverflows("classic levels", overflows);
    ASSERT_TRUE(game().Click("0"));
    game().Frames(2);
    CollectOverflows("classic play", overflows);
    Roll(1);
    ASSERT_TRUE(ShownWithin("LevelComplete", 20));
    Roll(0);
    game().Frames(1);
    CollectOverflows("level complete", overflows);
    // The line against the best run, at its widest: seconds of four figures either way.
    if (Text* against = game().Find("Against")->GetComponent<Text>()) {
      for (int by : {-12340, 12340}) {
        against->text = FormatTimeAgainst(20000 + by, 20000);
        CollectOverflows("level complete, against the best", overflows);
      }
    }
    // A win the browser would not store: the panel's line says it could not be kept.
    StartIn(language.code, 1);
    NoteSaveTrouble(kBrowserSaveKey, save_text::BrowserRefused("\"QuotaExceededError\""));
    ASSERT_TRUE(game().Click("0"));
    game().Frames(2);
    Roll(1);
    ASSERT_TRUE(ShownWithin("LevelComplete", 20));
    Roll(0);
    game().Frames(1);
    CollectOverflows("level complete, not kept", overflows);
    ForgetAllSaveTrouble();
    StartIn(language.code, 1);
    ASSERT_TRUE(game().Click("1"));
    ASSERT_TRUE(ShownWithin("OutOfTime", 6));
    game().Frames(1);
    CollectOverflows("out of time", overflows);
    StartIn(language.code, 1);
    ASSERT_TRUE(game().Click("0"));
    ASSERT_TRUE(game().Click("UI/ReturnMenu/Pause"));
    CollectOverflows("paused", overflows);
    // The ball's first hint on a phone without a sensor.
    StartIn(language.code, 1);
    game().engine().prefs().SetInt(kHintsSeenKey, 0);
    game().engine().input().SetTouchScreen(true);
    ASSERT_TRUE(game().Click("0"));
    game().Frames(2);
    CollectOverflows("touch play, hints", overflows);
    game().engine().input().SetTouchScreen(false);
    // Relaxed: the clock's word in play, and the win's line on its panel.
    StartIn(language.code, 1);
    PlayerSettings relaxed = game().engine().settings();
    relaxed.relaxed = true;
    ApplyPlayerSettings(game().engine(), relaxed);
    ASSERT_TRUE(game().Click("0"));
    game().Frames(2);
    CollectOverflows("relaxed play", overflows);
    Roll(1);
    ASSERT_TRUE(ShownWithin("LevelComplete", 20));
    Roll(0);
    game().Frames(1);
    CollectOverflows("relaxed win", overflows);
    relaxed.relaxed = false;
    ApplyPlayerSettings(game().engine(), relaxed);

    // The editor, with its tools.
    StartIn(language.code, kEditorScene);
    game().Frames(2);
    CollectOverflows("editor", overflows);
    // Every finding the status line can say, each in its place's and mode's form.
    if (auto* editor = game().Get("Editor").GetComponent<EditorController>()) {
      for (int kind = 0; kind <= static_cast<int>(FindingKind::FLOOR_UNDER_HUD); ++kind) {
        // Either mode; the four places only where the floor lies under one.
        const int variants = kind == static_cast<int>(FindingKind::FLOOR_UNDER_HUD) ? 4 : 2;
        for (int variant = 0; variant < variants; ++variant) {
          Finding f;
          f.kind = static_cast<FindingKind>(kind);
          f.keyMode = variant % 2 == 1;
          f.hudPlace = variant;
          f.screenWidth = 1080;
          f.screenHeight = 1920;
          editor->ShowFinding(f);
          game().Frames(1);
          CollectOverflows("editor, a finding", overflows);
        }
      }
    }

    // Keys: play with the key's hints.
    StartIn(language.code, 2);
    CollectOverflows("keys levels", overflows);
    ASSERT_TRUE(game().Click("0"));
    game().Frames(2);
    CollectOverflows("keys play", overflows);

    for (const std::string& overflow : overflows) ADD_FAILURE() << overflow;
    const char* text = larger ? " at the larger text" : "";
    std::cout << "widest label in " << language.code << text << ": " << widest_.label << " at "
              << std::lround(widest_.share * 100) << "% of its width\n";
    std::cout << "smallest text in " << language.code << text << ": " << smallest_.css
              << " CSS px, " << smallest_.label << "\n";
    EXPECT_EQ(TakeMissedTranslations(), std::vector<std::string>{}) << "texts shown untranslated";
  }
}

}  // namespace
}  // namespace tw::e2e
