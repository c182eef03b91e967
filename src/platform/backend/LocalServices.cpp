// SPDX-License-Identifier: MIT
#include "platform/backend/LocalServices.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/Audio.h"
#include "platform/BackKey.h"
#include "platform/DataFile.h"
#include "platform/Engine.h"
#include "platform/Quote.h"
#include "platform/UI.h"

namespace tw {

namespace fs = std::filesystem;

namespace {

// --- the overlay's look, in canvas units of a 1080 x 1920 design ---
constexpr float kPanelWidth = 1040;
constexpr float kTitleBand = 170;   // title and the gap under it
constexpr float kButtonBand = 210;  // close button and the gaps around it
constexpr float kLineHeight = 70;
// A row never so low that its words (64% of it) come under 36 units, 12 CSS px on a 360 px
// wide phone: the panel grows instead, up to the screen's height for the game's list.
constexpr float kMinLineHeight = 57;
constexpr float kMaxPanelHeight = 1760;
const Color kShade{0, 0, 0, 0.6f};
const Color kPanel{0.11f, 0.12f, 0.17f, 1};
const Color kUnlocked{0.45f, 0.9f, 0.55f, 1};
const Color kLocked{0.55f, 0.57f, 0.62f, 1};
const Color kButtonColor{0.25f, 0.45f, 0.85f, 1};

SceneObject& AddElement(Engine& engine, SceneObject& parent, const char* name, Vec2 anchor,
                        Vec2 position, Vec2 size) {
  SceneObject& obj = engine.CreateObject(name);
  obj.SetParent(&parent, false);
  obj.AddComponent<RectTransform>().Anchor(anchor, position, size);
  return obj;
}

Text& AddText(SceneObject& obj, std::string text, float fontSize, TextAlign align, Color color) {
  Text& label = obj.AddComponent<Text>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.alignment = align;
  label.color = color;
  return label;
}

}  // namespace

LocalGameService::LocalGameService(Engine& engine, std::string dataDir) : engine_(engine) {
  if (dataDir.empty()) return;
  file_ = DataFile((fs::path(dataDir) / "achievements.json").string());
  Load();
}

void LocalGameService::Load() {
  std::optional<std::string> text = file_.Load();
  if (!text) return;
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  bool valid = !doc.is_discarded() && doc.is_object() && doc.contains("unlocked") &&
               doc["unlocked"].is_array();
  std::set<std::string> loaded;
  if (valid) {
    for (const auto& id : doc["unlocked"]) {
      if (!id.is_string()) {
        valid = false;
        break;
      }
      loaded.insert(id.get<std::string>());
    }
  }
  if (valid) {
    unlocked_ = std::move(loaded);
  } else {
    file_.MarkDamaged();
  }
}

bool LocalGameService::Save() {
  nlohmann::json doc = {{"unlocked", nlohmann::json::array()}};
  for (const std::string& id : unlocked_) doc["unlocked"].push_back(id);
  return file_.Save(doc.dump(2) + "\n");
}

void LocalGameService::Queue(std::function<void(bool)> done, bool outcome) {
  if (!done) return;
  pending_.push_back([done = std::move(done), outcome] { done(outcome); });
}

void LocalGameService::Poll() {
  std::vector<std::function<void()>> due;
  due.swap(pending_);
  for (auto& callback : due) callback();
}

void LocalGameService::SignIn(std::function<void(bool)> done) {
  signedIn_ = true;
  Queue(std::move(done), true);
}

void LocalGameService::ReportProgress(const std::string& achievementId, double progress,
                                      std::function<void(bool)> done) {
  bool kept = true;
  if (progress >= 100 && !achievementId.empty() && unlocked_.insert(achievementId).second) {
    kept = Save();
  }
  Queue(std::move(done), kept);
}

void LocalGameService::ShowAchievements() {
  // Still open (a Close pressed this frame counts as closed: it goes at the frame's end).
  if (overlay_ && !overlay_.Get()->IsDestroyPending()) return;

  struct Line {
    std::string name;
    bool unlocked;
    std::string state;
  };
  std::vector<Line> lines;
  for (const auto& [id, name] : names_) {
    bool unlocked = IsUnlocked(id);
    std::string state = unlocked || !progress_ ? std::string() : progress_(id);
    if (state.empty()) state = unlocked ? "unlocked" : "locked";
    lines.push_back({name.empty() ? id : name, unlocked, std::move(state)});
  }
  // Unlocks the game no longer names still belong to the player: list them by id.
  for (const std::string& id : unlocked_) {
    bool named = std::any_of(names_.begin(), names_.end(),
                             [&id](const auto& entry) { return entry.first == id; });
    if (!named) lines.push_back({Quoted(id), true, "unlocked"});
  }

  float rows = static_cast<float>(std::max<std::size_t>(lines.size(), 1));
  float lineHeight = std::max(
      kMinLineHeight, std::min(kLineHeight, (kMaxPanelHeight - kTitleBand - kButtonBand) / rows));
  float panelHeight = kTitleBand + kButtonBand + lineHeight * rows;

  SceneObject& root = engine_.CreateObject(kOverlayName);
  Canvas& canvas = root.AddComponent<Canvas>();
  canvas.sortingOrder = kOverlaySortingOrder;
  overlay_ = ObjectHandle(root);

  // A shade over the whole screen: it dims the game and keeps presses off its buttons.
  SceneObject& shade = engine_.CreateObject("Shade");
  shade.SetParent(&root, false);
  shade.AddComponent<RectTransform>().Stretch();
  shade.AddComponent<UIImage>().color = kShade;
  // The back key closes the list like its Close button.
  root.AddComponent<ClosesOnBack>().close = [](SceneObject& list) {
    if (!list.IsDestroyPending()) Destroy(list);
  };

  SceneObject& panel =
      AddElement(engine_, root, "Panel", {0.5f, 0.5f}, {0, 0}, {kPanelWidth, panelHeight});
  UIImage& panelImage = panel.AddComponent<UIImage>();
  panelImage.color = kPanel;
  panelImage.cornerRadius = 40;

  SceneObject& title =
      AddElement(engine_, panel, "Title", {0.5f, 1}, {0, -40}, {kPanelWidth - 80, 100});
  AddText(title, "Achievements", 72, TextAlign::CENTER, Color::White()).bold = true;

  float fontSize = lineHeight * 0.64f;
  float width = kPanelWidth - 120;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    float y = -kTitleBand - lineHeight * static_cast<float>(i);
    SceneObject& row =
        AddElement(engine_, panel, "Achievement", {0.5f, 1}, {0, y}, {width, lineHeight});
    SceneObject& name = engine_.CreateObject("Name");
    name.SetParent(&row, false);
    name.AddComponent<RectTransform>().Stretch();
    AddText(name, lines[i].name, fontSize, TextAlign::LEFT,
            lines[i].unlocked ? Color::White() : kLocked);
    SceneObject& state = engine_.CreateObject("State");
    state.SetParent(&row, false);
    state.AddComponent<RectTransform>().Stretch();
    AddText(state, lines[i].state, fontSize, TextAlign::RIGHT,
            lines[i].unlocked ? kUnlocked : kLocked);
  }
  if (lines.empty()) {
    SceneObject& row =
        AddElement(engine_, panel, "Empty", {0.5f, 1}, {0, -kTitleBand}, {width, lineHeight});
    AddText(row, "No achievements yet", fontSize, TextAlign::CENTER, kLocked);
  }

  SceneObject& close = AddElement(engine_, panel, "Close", {0.5f, 0}, {0, 50}, {360, 136});
  UIImage& closeImage = close.AddComponent<UIImage>();
  closeImage.color = kButtonColor;
  closeImage.cornerRadius = 28;
  // The binding holds the overlay by handle: a scene load may have destroyed it already.
  ObjectHandle overlay = overlay_;
  AudioSource& click = close.AddComponent<AudioSource>();
  click.clip = click_;
  click.volume = clickVolume_;
  close.AddComponent<Button>().onClick = [overlay](SceneObject& self) {
    // Fire and forget: the tick outlives the overlay it was pressed on.
    if (AudioSource* tick = self.GetComponent<AudioSource>()) tick->Play();
    if (SceneObject* o = overlay.Get(); o && !o->IsDestroyPending()) Destroy(*o);
  };
  SceneObject& label = engine_.CreateObject("Label");
  label.SetParent(&close, false);
  label.AddComponent<RectTransform>().Stretch();
  AddText(label, "Close", 56, TextAlign::CENTER, Color::White()).bold = true;
}

}  // namespace tw
