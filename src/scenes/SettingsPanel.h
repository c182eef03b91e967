// SPDX-License-Identifier: MIT
// The settings panel, one for the front screen and the pause panel: sound and volume, tilt
// sensitivity, invert, "set level here", keyboard and gamepad strength, vibration, and the
// hints shown again. Every change applies at once and is kept (ApplyPlayerSettings).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace tw {

class Engine;
class SceneObject;

// On the panel's root: writes the shown values from the engine's settings. Escape or back
// closes the panel (it carries ClosesOnBack). The rows are grouped in sections, one shown at
// a time under a row of tabs ("Card/Tabs/<section>"); a row stays "Card/<row>" whichever
// section holds it. The panel opens on the section it was last left on.
class SettingsView : public Behaviour<SettingsView> {
 public:
  struct Section {
    std::string name;
    ObjectHandle tab;
    std::vector<ObjectHandle> rows;
  };
  ComponentHandle<AudioSource> click;
  std::vector<Section> sections;  // in tab order, filled by the builder

  // Shows the section's rows: the tilt's only where tilt steers, the keys' only where it does not.
  void ShowSection(int index);
  int ShownSection() const { return shown_; }
  // Whether `row` tunes the tilt (sensitivity, inverts, level).
  static bool TiltRow(std::string_view row);
  // The name of the section that holds `row` ("" for none).
  std::string SectionOf(std::string_view row) const;

  void Refresh();
  void Close();
  // Feedback under the tilt-level and hints rows after a press ("Level set", ...).
  void Note(const char* row, const std::string& text);

  void OnEnable() override {
    ShowSection(shown_);  // the controls in use may have changed since it was last open
    Refresh();
  }

 private:
  int shown_ = 0;
};

// Built hidden under `canvas`, above everything built before it. The root is named
// "SettingsPanel". Every press plays `click`; `eachButton` (may be empty) is handed each
// button made, for a scene that marks its buttons its own way.
SceneObject& BuildSettingsPanel(Engine& engine, SceneObject& canvas,
                                ComponentHandle<AudioSource> click,
                                const std::function<void(SceneObject&)>& eachButton = {});
// Shows the panel under `canvas` (nothing when there is none).
void OpenSettings(SceneObject& canvas);

}  // namespace tw
