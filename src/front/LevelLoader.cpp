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
  games.SignIn([](bool success) {
    if (!Engine::Exists()) return;
    Engine::Current().device().Log(success ? "You've successfully logged in" : "Login failed");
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
