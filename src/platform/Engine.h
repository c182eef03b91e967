// SPDX-License-Identifier: MIT
// The engine: the scene hierarchy and its templates, game time, the frame loop and
// destruction. It owns the task scheduler (TaskScheduler.h) and the scene loader
// (SceneLoader.h) and holds its backends in one Systems struct (Systems.h); the player's
// settings are applied to it by PlayerSettings.h. One Engine exists at a time
// (Engine::Current()); game code that only clones and destroys uses the short forms in
// SceneObject.h.
//
// One frame (Frame), in this order - docs/frame.md walks through it:
//   1. input       2. start phase    3. physics steps (fixed 0.02 s of game time each)
//   4. UI presses  5. Update hooks   6. tasks whose waits are over
//   7. render      8. end-of-frame tasks   9. present
//  10. pending destructions, then a requested scene load
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/Device.h"
#include "platform/Input.h"
#include "platform/PlayerSettings.h"
#include "platform/PreferenceStore.h"
#include "platform/SceneObject.h"
#include "platform/Services.h"
#include "platform/Systems.h"
#include "platform/TaskScheduler.h"

namespace tw {

class SceneLoader;
class TransformWatch;

class Engine {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr float kMaxFrameTime = 0.1f;

  // The newest engine is the current one. One made while another exists (a scratch engine
  // that plays a level headless, say, between two of the game's frames) is current until it
  // goes; then the one before it is again. Engines go in the reverse order they came.
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool Exists();

  // --- hierarchy ---
  SceneObject& CreateObject(std::string name);  // a new root object, active
  // A detached template tree root owned by the scene; never receives hooks.
  SceneObject& CreateTemplate(std::string name);
  // Deep copy of `original` at the root, named "<name>(Clone)", at the given world
  // position and rotation (Euler degrees).
  SceneObject& Instantiate(const SceneObject& original, Vec3 position, Vec3 euler = {});
  // The same, keeping the original's own local placement.
  SceneObject& Instantiate(const SceneObject& original);
  // Takes effect at the end of the current frame (or of the first frame whose game time
  // has passed the delay): the object and everything under it.
  void Destroy(SceneObject& obj, float delaySeconds = 0);
  const std::vector<std::shared_ptr<SceneObject>>& Roots() const { return roots_; }
  SceneObject* FindRoot(std::string_view name) const;

  // --- time ---
  double GameTime() const { return gameTime_; }
  float DeltaTime() const { return deltaTime_; }  // game time of this frame
  // Real time of this frame (capped, not scaled): what runs on while the game is paused.
  float RealDeltaTime() const { return realDeltaTime_; }
  // Inside a FixedUpdate: the step's duration; elsewhere the frame time.
  float CurrentStepTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  int PhysicsStepsLastFrame() const { return stepsLastFrame_; }

  // --- the frame loop ---
  // One frame with `realSeconds` of real time since the previous one (capped at 0.1 s,
  // then scaled by the time scale). Returns false when the player asked to quit.
  bool Frame(float realSeconds);
  // Headless driver: n frames of exactly `seconds` each.
  void RunFrames(int n, float seconds = kFixedDeltaTime);
  // Runs frames until `done` answers true or `maxSeconds` of frame time have passed.
  bool RunUntil(const std::function<bool()>& done, float maxSeconds,
                float seconds = kFixedDeltaTime);
  // After the frame loop rested (platform/FrameRest.h): one frame in which the whole real
  // time since the last counts, uncapped. Nothing was due meanwhile and nothing moved, so
  // the time only has to reach the waits and countdowns it was holding back.
  bool FrameAfterRest(float realSeconds);
  // Real seconds from the end of this frame until something is due without being asked
  // for: the earliest timed task wait, delayed destroy or WakeWithin. 0 when something
  // changes every frame (a task waiting for the next frame or for a frame's end, a component
  // about to start, a scene load); infinity when nothing is due (or game time stands still).
  double SecondsUntilDue() const;
  // Asked anew each frame by a component that counts time down in its Update rather than
  // in a task (a toast shown for a while): it next changes something after `gameSeconds`,
  // so the frame loop does not rest past then. 0: this frame's very next one counts (a
  // run being timed, a board in play).
  void WakeWithin(double gameSeconds);
  // Forces the next frame to be drawn even headless (screenshots).
  void RequestRender() { renderRequested_ = true; }
  bool RenderedLastFrame() const { return renderedLastFrame_; }
  // Read back after Render: only valid in end-of-frame tasks or after a drawn frame.
  bool ReadPixels(int x, int y, int width, int height, PixelRect& out);

  // --- scenes ---
  // The scenes by build index, and their loads (SceneLoader.h).
  SceneLoader& scenes() { return *scenes_; }

  // --- subsystems ---
  Input& input() { return input_; }
  Camera& mainCamera() { return camera_; }
  const Camera& mainCamera() const { return camera_; }
  Device& device() { return device_; }
  // In memory until the app installs one backed by the data directory.
  PreferenceStore& prefs() { return *prefs_; }
  // Only installs it: ApplyStoredPlayerSettings (PlayerSettings.h) then reads the player's
  // settings from it.
  void SetPreferenceStore(std::unique_ptr<PreferenceStore> store) { prefs_ = std::move(store); }
  // The player's settings in force (the defaults until some are applied): every sound's
  // volume and the vibration switch read them. ApplyPlayerSettings changes them.
  const PlayerSettings& settings() const { return settings_; }
  std::mt19937& random() { return random_; }
  // The backends plugged in (Systems.h).
  Systems& systems() { return systems_; }
  const Systems& systems() const { return systems_; }
  // The installed services (systems().services), or offline ones that never show or
  // unlock anything.
  MobileServices& services() { return systems_.services ? *systems_.services : offline_; }

  // Called by the physics backend after a step, for each new overlap with a trigger.
  void DeliverTriggerEnter(SceneObject& trigger, SceneObject& other);
  // ... for each new touch of two solid colliders: both objects hear of it, each with the
  // other as `collision.other`.
  void DeliverCollisionEnter(SceneObject& a, SceneObject& b, const Collision2D& collision);

  // The resumable tasks of every component (Component::StartTask reaches it).
  TaskScheduler& tasks() { return tasks_; }

  // Every component of every active object, in hierarchy order (roots, then depth first).
  void CollectActiveComponents(std::vector<Component*>& out) const;
  // The same list, kept between frames and walked again only after the hierarchy, an
  // object's activity or a component list changed: valid until the next such change.
  const std::vector<Component*>& ActiveComponents();

 private:
  Engine* previous_ = nullptr;  // current again once this one goes
  friend class SceneObject;
  friend class Component;
  friend class SceneLoader;
  friend class TransformWatch;
  friend void ApplyPlayerSettings(Engine& engine, const PlayerSettings& settings);

  // hierarchy bookkeeping
  void AdoptRoot(std::shared_ptr<SceneObject> obj);
  std::shared_ptr<SceneObject> DetachRoot(SceneObject& obj);
  std::shared_ptr<SceneObject> CloneTree(const SceneObject& original, bool inScene);
  void OnActivityChanged(SceneObject& obj);
  void RefreshActivity(SceneObject& obj, bool parentActive);
  void ComponentAttached(Component& comp);
  void HierarchyChanged() { activeListsDirty_ = true; }
  void RefreshActiveLists();
  // Tears down every target and all under it, at once (see Engine.cpp).
  void DestroyNow(const std::vector<SceneObject*>& targets);

  // frame phases
  void StartPhase();
  void PhysicsPhase();
  void UpdatePhase();
  void RenderPhase();
  void DestructionPhase();
  // Before a scene is built: every root not marked to survive, and every template, goes.
  void UnloadScene();

  std::vector<std::shared_ptr<SceneObject>> roots_;
  std::vector<std::shared_ptr<SceneObject>> templates_;
  std::vector<Component*> pendingStart_;
  // Per-frame scratch, kept between frames so that a steady frame allocates nothing.
  std::vector<Component*> startQueue_;
  std::vector<Component*> physicsScratch_;
  std::vector<Component*> updateScratch_;
  mutable std::vector<SceneObject*> collectStack_;
  // Every component on an active object, and those of them whose class has an Update or a
  // FixedUpdate: the frame walks only the short lists, and the hierarchy only after a change.
  std::vector<Component*> activeComponents_;
  std::vector<Component*> updating_;
  std::vector<Component*> fixedUpdating_;
  bool activeListsDirty_ = true;
  struct PendingDestroy {
    ObjectHandle obj;
    double at;
  };
  std::vector<PendingDestroy> pendingDestroy_;
  std::vector<SceneObject*> destroyScratch_;
  // Numbers each DestroyNow: an object it has reached carries its number (tornIn_).
  std::uint64_t teardownCounter_ = 0;
  TaskScheduler tasks_;

  std::unique_ptr<SceneLoader> scenes_;

  double gameTime_ = 0;
  float deltaTime_ = 0;
  float realDeltaTime_ = 0;
  float timeScale_ = 1;
  double physicsAccumulator_ = 0;
  bool inFixedStep_ = false;
  int stepsLastFrame_ = 0;
  std::uint64_t transformCounter_ = 0;
  TransformWatch* transformWatch_ = nullptr;  // the one registered, if any
  bool RunFrame(float realSeconds, float cap);
  double wakeAt_ = 0;      // game time WakeWithin asked for this frame
  float physicsTime_ = 0;  // this frame's game time for the physics steps
  bool renderRequested_ = false;
  bool renderedLastFrame_ = false;
  bool frameDrawn_ = false;

  Input input_;
  Camera camera_;
  Device device_;
  std::unique_ptr<PreferenceStore> prefs_ = std::make_unique<PreferenceStore>();
  OfflineServices offline_;
  std::mt19937 random_{20261223u};
  Systems systems_;
  PlayerSettings settings_;
};

// A uniformly random integer in [minInclusive, maxExclusive); minInclusive when empty.
int RandomRange(int minInclusive, int maxExclusive);

}  // namespace tw
