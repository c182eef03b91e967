// SPDX-License-Identifier: MIT
// The editor's My levels panel: a grid of the levels the player kept (MyLevels.h), a page of
// them at a time, each with its mode, its limit, a picture of its board and the player's
// best time; the level tapped can be edited, played, copied, deleted (asked twice),
// exported as a PNG or have its link copied.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Mode.h"
#include "editor/EditorController.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/UI.h"

namespace tw {

class Engine;
class PreferenceStore;
class SceneObject;
struct MyLevel;

class MyLevelsGrid : public Behaviour<MyLevelsGrid> {
 public:
  static constexpr int kTilesPerPage = 9;

  // --- authored ---
  ObjectHandle panel;
  std::vector<ObjectHandle> tiles;  // kTilesPerPage of them
  ComponentHandle<Text> note;
  ComponentHandle<Text> deleteCaption;
  ComponentHandle<EditorController> editor;

  void Open();
  void Close();
  void Refresh();
  void Select(int tile);
  void Page(int step);
  void Edit();
  void Play();
  void Copy();
  void Delete();
  // The selected level handed out (SharedLevelExport.h); the note says what happened.
  void Export();
  void CopyLink();
  int selected() const { return selected_; }

 private:
  struct Shown {
    Mode mode = Mode::ONE;
    std::string map;
  };
  const MyLevel* SelectedLevel() const;
  const MyLevel* PlayableLevel();  // the selected one when it has no error, else says so
  void Note(const std::string& line);

  std::vector<Shown> shown_;  // the page's levels, by tile
  int page_ = 0;
  int selected_ = -1;
  bool deleteAsked_ = false;
};

// The panel over the editor, hidden until its grid's Open; returns the grid's controller.
MyLevelsGrid& BuildMyLevelsPanel(Engine& engine, SceneObject& canvas,
                                 ComponentHandle<AudioSource> click,
                                 ComponentHandle<EditorController> editor);

// A level of My levels played from the grid: its records are kept in `records` while it is
// played, and its best time taken into My levels when the editor comes back.
void WatchMyLevelPlay(Mode mode, const std::string& map, std::shared_ptr<PreferenceStore> records);
void TakeMyLevelWins(Engine& engine);

}  // namespace tw
