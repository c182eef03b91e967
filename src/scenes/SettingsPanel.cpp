// SPDX-License-Identifier: MIT
#include "scenes/SettingsPanel.h"

#include <string>

#include "menu/Hints.h"
#include "platform/BackKey.h"
#include "platform/Catalogue.h"
#include "platform/Engine.h"
#include "platform/Languages.h"
#include "platform/PlayerSettings.h"
#include "platform/SceneLoader.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "scenes/GameLanguage.h"
#include "scenes/KeysPanel.h"
#include "scenes/UiStyle.h"

namespace tw {

namespace {

using namespace ui;

constexpr const char* kPanelName = "SettingsPanel";
constexpr int kFrontScene = 0;
// The front screen is built again in a new language at once, with this panel open on it.
bool reopenAfterLanguage = false;
// Every button is a thumb's size and a thumb's gap from the next (UiStyle.h), and the card
// is narrow enough for the narrowest phone's canvas (978 units at 360 x 780).
// The section tabs under the heading; each section's rows start under them.
constexpr float kTabsY = -190;
constexpr Vec2 kTabSize{290, 136};
constexpr float kTabStep = kTabSize.x + kThumbGap;
constexpr float kRowHeight = 136;
constexpr float kFirstRowY = kTabsY - kTabSize.y - kThumbGap;
constexpr float kRowStep = kRowHeight + kThumbGap;
constexpr Vec2 kRowSize{920, kRowHeight};
constexpr Vec2 kSmallButton{136, kRowHeight};
// What a row's controls, right-aligned, leave of it for its label from its left edge.
constexpr float LabelWidth(float controls) { return kRowSize.x - controls - kThumbGap - 10; }
// A note under a row, and the room it takes.
constexpr float kNoteHeight = 48;

struct ToggleRow {
  const char* name;
  std::string_view label;
  bool PlayerSettings::*field;
};
struct StepRow {
  const char* name;
  const char* label;
  int PlayerSettings::*field;
  int step;
  int min;
  int max;
};

constexpr ToggleRow kToggles[] = {
    {"Sound", TrMark("Sound"), &PlayerSettings::soundOn},
    {"InvertX", TrMark("Invert tilt left-right"), &PlayerSettings::invertTiltX},
    {"InvertY", TrMark("Invert tilt up-down"), &PlayerSettings::invertTiltY},
    {"Vibration", TrMark("Vibration"), &PlayerSettings::haptics},
    {"Ghost", TrMark("Best run's ghost"), &PlayerSettings::ghost},
    {"LargerText", TrMark("Larger text"), &PlayerSettings::largerText},
    {"Relaxed", TrMark("Relaxed: no clock"), &PlayerSettings::relaxed},
};
constexpr StepRow kSteps[] = {
    {"Volume", TrMark("Volume"), &PlayerSettings::volume, PlayerSettings::kVolumeStep, 0, 100},
    {"Sensitivity", TrMark("Tilt sensitivity"), &PlayerSettings::tiltSensitivity,
     PlayerSettings::kStrengthStep, PlayerSettings::kMinSensitivity,
     PlayerSettings::kMaxSensitivity},
    {"Keyboard", TrMark("Keyboard strength"), &PlayerSettings::keyboardStrength,
     PlayerSettings::kStrengthStep, PlayerSettings::kMinStrength, PlayerSettings::kMaxStrength},
    {"Gamepad", TrMark("Gamepad strength"), &PlayerSettings::gamepadStrength,
     PlayerSettings::kStrengthStep, PlayerSettings::kMinStrength, PlayerSettings::kMaxStrength},
};

// A setting of a few values that one button goes round, in the order of `values` (their
// index is the setting's value).
constexpr int kChoiceCount = 3;
struct ChoiceRow {
  const char* name;
  std::string_view label;
  int PlayerSettings::*field;
  std::string_view values[kChoiceCount];
};

// Steering's values are a Steering (platform/Input.h), motion's a PlayerSettings::Motion.
constexpr ChoiceRow kChoices[] = {
    {"Steering",
     TrMark("Steer by"),
     &PlayerSettings::steering,
     {TrMark("Tilt and touch"), TrMark("Tilt"), TrMark("Touch")}},
    {"Motion",
     TrMark("Reduce motion"),
     &PlayerSettings::motion,
     {TrMark("Like the device"), TrMark("On"), TrMark("Off")}},
};

SettingsView* ViewOf(const ObjectHandle& panel) {
  SceneObject* p = panel.Get();
  return p ? p->GetComponent<SettingsView>() : nullptr;
}

// Every control clicks, changes the settings through the engine, and shows the result.
template <class F>
std::function<void(SceneObject&)> Change(ObjectHandle panel, F change) {
  return [panel, change](SceneObject&) {
    SettingsView* view = ViewOf(panel);
    if (!view) return;
    Engine& engine = Engine::Current();
    AudioSource* click = view->click.Get();
    // The click sounds with the sound the player hears: before a change that turns the
    // sound off, after one that turns it on.
    const bool heardBefore = engine.settings().SoundScale() > 0;
    if (click && heardBefore) click->Play();
    PlayerSettings s = engine.settings();
    change(s, *view);
    ApplyPlayerSettings(engine, s);
    if (click && !heardBefore) click->Play();
    view->Refresh();
  };
}

struct PanelBuilder {
  Engine& engine;
  SceneObject& card;
  ObjectHandle panel;
  const std::function<void(SceneObject&)>& eachButton;
  float y = kFirstRowY;

  SceneObject& MakeButton(Engine& e, SceneObject& parent, std::string name, std::string caption,
                          Color fill, Color ink, Vec2 anchor, Vec2 pos, Vec2 size,
                          std::function<void(SceneObject&)> onClick,
                          float textSize = kButtonTextSize) {
    SceneObject& button = ui::MakeButton(e, parent, std::move(name), std::move(caption), fill, ink,
                                         anchor, pos, size, std::move(onClick), textSize);
    if (eachButton) eachButton(button);
    return button;
  }

  // Starts a section: its tab, and the rows made after it until the next one.
  void Section(const char* name, std::string caption) {
    SettingsView& view = *ViewOf(panel);
    SceneObject* tabs = card.FindChild("Tabs");
    if (!tabs) tabs = &Element(engine, card, "Tabs", kTopCentre, {0, kTabsY}, {920, kTabSize.y});
    auto index = static_cast<int>(view.sections.size());
    ObjectHandle handle = panel;
    SceneObject& tab = MakeButton(
        engine, *tabs, name, std::move(caption), kSecondary, kInk, kCentre, {0, 0}, kTabSize,
        [handle, index](SceneObject&) {
          SettingsView* v = ViewOf(handle);
          if (!v) return;
          if (AudioSource* c = v->click.Get()) c->Play();
          v->ShowSection(index);
        },
        kSmallSize);
    view.sections.push_back({name, ObjectHandle(tab), {}});
    // The tabs sit side by side, centred as a row, whatever their number.
    float first = -kTabStep * static_cast<float>(view.sections.size() - 1) * 0.5f;
    for (std::size_t i = 0; i < view.sections.size(); ++i) {
      if (SceneObject* t = view.sections[i].tab.Get()) {
        t->GetComponent<RectTransform>()->anchoredPosition = {
            first + kTabStep * static_cast<float>(i), 0};
      }
    }
    y = kFirstRowY;
  }

  // `controls`: the width the row's controls take from its right edge.
  SceneObject& Row(const char* name, const std::string& label, float controls = 220) {
    SceneObject& row = Element(engine, card, name, kTopCentre, {0, y}, kRowSize);
    y -= kRowStep;
    SettingsView& view = *ViewOf(panel);
    if (!view.sections.empty()) view.sections.back().rows.push_back(ObjectHandle(row));
    Text& text = Label(engine, row, "Label", Tr(label), kBodySize, kInk, {0, 0.5f}, {10, 0},
                       {LabelWidth(controls), 90});
    text.alignment = TextAlign::LEFT;
    return row;
  }
  Text& Value(SceneObject& parent, Vec2 pos, float width) {
    Text& value =
        Label(engine, parent, "Value", "", kBodySize, kInk, {1, 0.5f}, pos, {width, 90}, true);
    return value;
  }

  void Toggle(const ToggleRow& def) {
    SceneObject& row = Row(def.name, std::string(def.label), 220);
    auto field = def.field;
    SceneObject& button = MakeButton(
        engine, row, "Toggle", "", kSecondary, kInk, {1, 0.5f}, {0, 0}, {220, kRowHeight},
        Change(panel, [field](PlayerSettings& s, SettingsView&) { s.*field = !(s.*field); }));
    Label(engine, button, "Value", "", kBodySize, kInk, kCentre, {0, 0}, {210, 90}, true);
  }

  void Stepper(const StepRow& def) {
    SceneObject& row = Row(def.name, def.label, 2 * kSmallButton.x + 164);
    for (int dir : {-1, 1}) {
      auto field = def.field;
      int step = def.step * dir;
      int lo = def.min;
      int hi = def.max;
      auto change = [field, step, lo, hi](PlayerSettings& s, SettingsView&) {
        int v = s.*field + step;
        s.*field = v < lo ? lo : (v > hi ? hi : v);
      };
      MakeButton(engine, row, dir < 0 ? "Less" : "More", dir < 0 ? "\u2212" : "+", kSecondary, kInk,
                 {1, 0.5f}, {dir < 0 ? -kSmallButton.x - 164 : 0.0f, 0}, kSmallButton,
                 Change(panel, change), 60);
    }
    Value(row, {-kSmallButton.x - 12, 0}, 140);
  }

  void Level() {
    SceneObject& row = Row("Level", TrMark("Tilt level"), 200 + kThumbGap + 270);
    MakeButton(engine, row, "Reset", Tr("Reset"), kSecondary, kInk, {1, 0.5f}, {0, 0},
               {212, kRowHeight},
               Change(panel,
                      [](PlayerSettings& s, SettingsView& view) {
                        s.level = {0, 0, -1};
                        view.Note("Level", Tr("Flat is flat again"));
                      }),
               kSmallSize);
    MakeButton(engine, row, "SetLevel", Tr("Set level here"), kAccent, kInkDark, {1, 0.5f},
               {-212 - kThumbGap, 0}, {258, kRowHeight},
               Change(panel,
                      [](PlayerSettings& s, SettingsView& view) {
                        Vec3 now = Engine::Current().input().DeviceAcceleration();
                        if (IsUsableLevel(now)) {
                          s.level = now;
                          view.Note("Level", Tr("This is level now"));
                        } else {
                          view.Note("Level", Tr("Hold the device still and try again"));
                        }
                      }),
               kSmallSize);
    Note(row);
  }

  // One button that goes round a few choices, saying the one in force.
  void Choice(const ChoiceRow& def) {
    SceneObject& row = Row(def.name, std::string(def.label), 360);
    auto field = def.field;
    SceneObject& button =
        MakeButton(engine, row, "Choice", "", kSecondary, kInk, {1, 0.5f}, {0, 0},
                   {360, kRowHeight}, Change(panel, [field](PlayerSettings& s, SettingsView&) {
                     s.*field = (s.*field + 1) % kChoiceCount;
                   }));
    Label(engine, button, "Value", "", kSmallSize, kInk, kCentre, {0, 0}, {350, 90}, true);
  }

  void Hints() {
    SceneObject& row = Row("Hints", TrMark("Hints"), 360);
    MakeButton(engine, row, "ShowAgain", Tr("Show them again"), kSecondary, kInk, {1, 0.5f}, {0, 0},
               {360, kRowHeight},
               Change(panel,
                      [](PlayerSettings&, SettingsView& view) {
                        PreferenceStore& prefs = Engine::Current().prefs();
                        if (prefs.GetInt(kHintsSeenKey) != 0) prefs.SetInt(kHintsSeenKey, 0);
                        view.Note("Hints", Tr("Hints will show again"));
                      }),
               kSmallSize);
    Note(row);
  }

  // The keyboard's keys, on a panel of their own over this one.
  void Keys() {
    SceneObject& row = Row("Keys", TrMark("Keyboard keys"), 360);
    ObjectHandle handle = panel;
    MakeButton(
        engine, row, "Change", Tr("Change keys"), kSecondary, kInk, {1, 0.5f}, {0, 0},
        {360, kRowHeight},
        [handle](SceneObject&) {
          SettingsView* view = ViewOf(handle);
          if (!view) return;
          if (AudioSource* click = view->click.Get()) click->Play();
          if (SceneObject* canvas = handle.Get() ? handle.Get()->Parent() : nullptr) {
            OpenKeys(*canvas);
          }
        },
        kSmallSize);
  }

  // The languages the game ships, one press to the next; the name is in its own language.
  void Language() {
    SceneObject& row = Row("Language", TrMark("Language"), 420);
    // Not through Change: the front screen is rebuilt at the end, this panel with it, so
    // nothing of the panel is touched after the load is asked for.
    ObjectHandle handle = panel;
    SceneObject& button =
        MakeButton(engine, row, "Next", "", kSecondary, kInk, {1, 0.5f}, {0, 0}, {420, kRowHeight},
                   [handle](SceneObject&) {
                     SettingsView* view = ViewOf(handle);
                     if (!view) return;
                     if (AudioSource* click = view->click.Get()) click->Play();
                     std::string root = LocaleRoot();
                     std::vector<LanguageChoice> all = ListLanguages(root);
                     std::size_t next = 0;
                     for (std::size_t i = 0; i < all.size(); ++i) {
                       if (all[i].code == CurrentLanguage()) next = (i + 1) % all.size();
                     }
                     Engine& e = Engine::Current();
                     PlayerSettings s = e.settings();
                     s.language = all[next].code;
                     std::string error;
                     if (!UseLanguage(root, s.language, error)) s.language = "en";
                     ShowLanguageToPage(s.language);
                     ApplyPlayerSettings(e, s);
                     view->Refresh();
                     if (!error.empty()) {
                       view->Note("Language", error);
                     } else if (e.scenes().ActiveIndex() != kFrontScene) {
                       view->Note("Language", Tr("Every screen speaks it from the next one on"));
                     } else {
                       reopenAfterLanguage = true;
                       e.scenes().Load(kFrontScene);
                     }
                   });
    Label(engine, button, "Value", "", kBodySize, kInk, kCentre, {0, 0}, {410, 90}, true);
    Note(row);
  }

  // A quiet line under a row for the feedback of its button.
  void Note(SceneObject& row) {
    Text& note = Label(engine, row, "Note", "", kSmallSize, kInkSoft, {0, 0},
                       {10, -kNoteHeight * 0.5f - 2}, {900, kNoteHeight});
    note.alignment = TextAlign::LEFT;
    y -= kNoteHeight + 4;
  }
};

template <class Row, std::size_t N>
const Row* Find(const Row (&rows)[N], const std::string& name) {
  for (const Row& r : rows) {
    if (name == r.name) return &r;
  }
  return nullptr;
}

}  // namespace

void SettingsView::Refresh() {
  SceneObject* card = gameObject().FindChild("Card");
  if (!card) return;
  const PlayerSettings& s = gameObject().engine().settings();
  for (const ToggleRow& def : kToggles) {
    SceneObject* row = card->FindChild(def.name);
    SceneObject* toggle = row ? row->FindChild("Toggle") : nullptr;
    if (!toggle) continue;
    bool on = s.*def.field;
    if (SceneObject* value = toggle->FindChild("Value")) {
      if (Text* text = value->GetComponent<Text>()) {
        text->text = on ? Tr("On") : Tr("Off");
        text->color = on ? kInkDark : kInk;
      }
    }
    if (UIImage* fill = toggle->GetComponent<UIImage>()) fill->color = on ? kAccent : kSecondary;
  }
  for (const StepRow& def : kSteps) {
    SceneObject* row = card->FindChild(def.name);
    SceneObject* value = row ? row->FindChild("Value") : nullptr;
    if (Text* text = value ? value->GetComponent<Text>() : nullptr) {
      text->text = Tr("{1}%", s.*def.field);
    }
  }
  if (SceneObject* row = card->FindChild("Language")) {
    SceneObject* next = row->FindChild("Next");
    SceneObject* value = next ? next->FindChild("Value") : nullptr;
    if (Text* text = value ? value->GetComponent<Text>() : nullptr) {
      for (const LanguageChoice& language : ListLanguages(LocaleRoot())) {
        if (language.code == CurrentLanguage()) text->text = language.name;
      }
    }
  }
  for (const ChoiceRow& def : kChoices) {
    SceneObject* row = card->FindChild(def.name);
    SceneObject* choice = row ? row->FindChild("Choice") : nullptr;
    SceneObject* value = choice ? choice->FindChild("Value") : nullptr;
    int at = s.*def.field;
    if (Text* text = value ? value->GetComponent<Text>() : nullptr) {
      text->text = at >= 0 && at < kChoiceCount ? Tr(def.values[at]) : std::string();
    }
  }
  if (SceneObject* row = card->FindChild("Level")) {
    if (SceneObject* label = row->FindChild("Label")) {
      bool flat = s.level == Vec3{0, 0, -1};
      label->GetComponent<Text>()->text = flat ? Tr("Tilt level: flat") : Tr("Tilt level: set");
    }
  }
}

bool SettingsView::TiltRow(std::string_view row) {
  return row == "Sensitivity" || row == "InvertX" || row == "InvertY" || row == "Level";
}

void SettingsView::ShowSection(int index) {
  if (index < 0 || index >= static_cast<int>(sections.size())) return;
  shown_ = index;
  // The tilt's rows change nothing a player on the keys or a gamepad controls.
  const bool tilt = !Engine::Current().input().IsDesktopDevelopment();
  for (std::size_t i = 0; i < sections.size(); ++i) {
    bool on = static_cast<int>(i) == index;
    for (const ObjectHandle& row : sections[i].rows) {
      if (SceneObject* r = row.Get()) {
        r->SetActive(on && (tilt ? r->name != "Keys" : !TiltRow(r->name)));
      }
    }
    if (SceneObject* tab = sections[i].tab.Get()) {
      if (UIImage* fill = tab->GetComponent<UIImage>()) fill->color = on ? kAccent : kSecondary;
      if (SceneObject* caption = tab->FindChild("Caption")) {
        caption->GetComponent<Text>()->color = on ? kInkDark : kInk;
      }
    }
  }
}

std::string SettingsView::SectionOf(std::string_view row) const {
  for (const Section& section : sections) {
    for (const ObjectHandle& r : section.rows) {
      if (const SceneObject* obj = r.Get(); obj && obj->name == row) return section.name;
    }
  }
  return {};
}

void SettingsView::Note(const char* rowName, const std::string& text) {
  SceneObject* card = gameObject().FindChild("Card");
  SceneObject* row = card ? card->FindChild(rowName) : nullptr;
  SceneObject* note = row ? row->FindChild("Note") : nullptr;
  if (Text* label = note ? note->GetComponent<Text>() : nullptr) label->text = text;
}

void SettingsView::Close() {
  for (const char* row : {"Level", "Hints", "Language"}) Note(row, "");
  gameObject().SetActive(false);
}

SceneObject& BuildSettingsPanel(Engine& engine, SceneObject& canvas,
                                ComponentHandle<AudioSource> click,
                                const std::function<void(SceneObject&)>& eachButton) {
  SceneObject& card = ShadedCard(engine, canvas, kPanelName);
  SceneObject& panel = *card.Parent();
  CardHeading(engine, card, Tr("Settings"));
  SettingsView& view = panel.AddComponent<SettingsView>();
  view.click = click;
  // Escape or back closes it, and only it: it is on top of whatever opened it.
  panel.AddComponent<ClosesOnBack>().close = [](SceneObject& self) {
    if (auto* v = self.GetComponent<SettingsView>()) v->Close();
  };

  // Rows go in sections, one shown at a time under its tab, so the card keeps its size as
  // rows are added (and at the larger text): a new row joins the section it belongs to.
  PanelBuilder b{engine, card, ObjectHandle(panel), eachButton};
  b.Section("General", Tr("General"));
  b.Toggle(*Find(kToggles, "Sound"));
  b.Stepper(*Find(kSteps, "Volume"));
  b.Toggle(*Find(kToggles, "Vibration"));
  b.Hints();
  b.Language();
  b.Toggle(*Find(kToggles, "Ghost"));
  b.Section("Controls", Tr("Controls"));
  b.Choice(*Find(kChoices, "Steering"));
  b.Stepper(*Find(kSteps, "Keyboard"));
  b.Stepper(*Find(kSteps, "Gamepad"));
  b.Keys();
  // Where tilt steers the keys do not, and where the keys steer there is no tilt to tune:
  // the keys' row and the tilt's first row never show together, so they share a place.
  b.y += kRowStep;
  // Last, so that hiding them (no tilt to tune) leaves no gap above the others.
  b.Stepper(*Find(kSteps, "Sensitivity"));
  b.Toggle(*Find(kToggles, "InvertX"));
  b.Toggle(*Find(kToggles, "InvertY"));
  b.Level();
  b.Section("Comfort", Tr("Comfort"));
  b.Choice(*Find(kChoices, "Motion"));
  b.Toggle(*Find(kToggles, "LargerText"));
  b.Toggle(*Find(kToggles, "Relaxed"));
  view.ShowSection(0);

  ObjectHandle handle(panel);
  b.MakeButton(engine, card, "Close", Tr("Close"), kSecondary, kInk, kBottomCentre, {0, 50},
               {420, 136}, [handle](SceneObject&) {
                 SettingsView* v = ViewOf(handle);
                 if (!v) return;
                 if (AudioSource* c = v->click.Get()) c->Play();
                 v->Close();
               });
  // Over the settings, so that it is the panel on top while it shows.
  BuildKeysPanel(engine, canvas, click, eachButton);
  panel.SetActive(reopenAfterLanguage);
  if (reopenAfterLanguage) view.Refresh();  // shown before its rows were built
  reopenAfterLanguage = false;
  return panel;
}

void OpenSettings(SceneObject& canvas) {
  if (SceneObject* panel = canvas.FindChild(kPanelName)) panel->SetActive(true);
}

}  // namespace tw
