// SPDX-License-Identifier: MIT
// The front screen's controller. It signs in to the game service, loads a game mode's scene
// in the background behind a loading screen with a progress bar, opens and closes the info
// and mode-select panels, opens the two store pages and shows the achievements list. Every
// public operation is meant for a button's binding.
#pragma once

#include <memory>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"
#include "platform/Task.h"
#include "platform/UI.h"

namespace tw {

class LevelLoader : public Behaviour<LevelLoader> {
 public:
  // --- authored ---
  ObjectHandle loadingScreen;  // shown when a load starts; the scene change removes it
  ComponentHandle<Slider> slider;
  ObjectHandle infoPanel;
  ObjectHandle selectAGamePanel;
  ComponentHandle<AudioSource> bClick;

  void Start() override;

  // Loads the scene with that build index behind the loading screen.
  void LoadLevel(int sceneIndex);
  void InfoButton();
  void CloseInfoPanal();
  void ButtonClick();
  void MoreGames();
  void RateUs();
  // Shows the achievements list once the game service is initialised; until then a tap
  // initialises it and shows nothing.
  void ToAchievement();
  void SelectAGameBtn();
  void CloseSelectAGBtn();

  // The bar's value for a load's progress. Scene loads report at most 0.9 until the
  // scene is about to switch, so the bar is full from 0.9 on.
  static float BarValue(float progress) { return Clamp01(progress / 0.9f); }

  // Starts the background load, then follows it.
  Task LoadAsynchronously(int sceneIndex);
  // Following a load: shows the loading screen, then sets the bar once per frame until
  // the load reports it is done. Any load with progress() and isDone() will do: the
  // engine's AsyncLoad in the game, a scripted one in tests.
  template <class Load>
  Task LoadAsynchronously(std::shared_ptr<Load> operation);
};

template <class Load>
Task LevelLoader::LoadAsynchronously(std::shared_ptr<Load> operation) {
  if (SceneObject* screen = loadingScreen.Get()) screen->SetActive(true);
  while (!operation->isDone()) {
    if (Slider* bar = slider.Get()) bar->value = BarValue(operation->progress());
    co_await NextFrame();
  }
}

}  // namespace tw
