// SPDX-License-Identifier: MIT
#include "front/LevelLoader.h"

#include "base/BuildInfo.h"
#include "platform/Engine.h"
#include "platform/SceneLoader.h"

namespace tw {

namespace {

void SetShown(const ObjectHandle& obj, bool shown) {
  if (SceneObject* o = obj.Get()) o->SetActive(shown);
}

}  // namespace

void LevelLoader::Start() {
  GameService& games = gameObject().engine().services().Games();
  games.ManagedInitialise();
  // The answer may come after this scene is gone; the log belongs to the engine, not to us.
  // A local profile is no account: the log says what happened, not that someone logged in.
  const bool local = games.IsLocalProfile();
  games.SignIn([local](bool success) {
    if (!Engine::Exists()) return;
    const char* said = local     ? "Playing on the local profile: there is no account to sign in to"
                       : success ? "You've successfully logged in"
                                 : "Login failed";
    Engine::Current().device().Log(said);
  });
}

void LevelLoader::LoadLevel(int sceneIndex) {
  StartTask(LoadAsynchronously(sceneIndex));
  SetShown(selectAGamePanel, false);
}

Task LevelLoader::LoadAsynchronously(int sceneIndex) {
  return LoadAsynchronously(gameObject().engine().scenes().LoadAsync(sceneIndex));
}

void LevelLoader::InfoButton() { SetShown(infoPanel, true); }
void LevelLoader::CloseInfoPanal() { SetShown(infoPanel, false); }

void LevelLoader::ButtonClick() {
  if (AudioSource* source = bClick.Get()) source->Play();
}

void LevelLoader::MoreGames() { gameObject().engine().device().OpenURL(DeveloperStoreUrl()); }
void LevelLoader::RateUs() { gameObject().engine().device().OpenURL(AppStoreUrl()); }

void LevelLoader::ToAchievement() {
  GameService& games = gameObject().engine().services().Games();
  if (games.IsInitialised()) {
    games.ShowAchievements();
  } else {
    games.Initialise();
  }
}

void LevelLoader::SelectAGameBtn() { SetShown(selectAGamePanel, true); }
void LevelLoader::CloseSelectAGBtn() { SetShown(selectAGamePanel, false); }

}  // namespace tw
