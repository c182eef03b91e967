// SPDX-License-Identifier: MIT
// The scenes of the game by build index, and loading them: at once, after the frame that
// asked, or in the background behind a loading screen. The engine owns one
// (Engine::scenes()) and calls it at two points of its frame: a background load's progress
// is read in the input phase, and a requested load takes effect in the last phase, after
// the pending destructions.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tw {

class Engine;

// What a scene's asset work hands to its build step.
using SceneAssets = std::shared_ptr<void>;
// One piece of a scene's asset work (decoding images, synthesizing sounds, drawing
// textures); a step may set or fill the assets. Steps run in order, on a worker thread for
// a background load where there are threads, so they must not touch the hierarchy. Where
// there are none (the browser), a background load runs one step per frame on the main
// thread instead: cut the work into steps small enough to keep the loading bar moving.
using LoadStep = std::function<void(SceneAssets&)>;

struct SceneDefinition {
  std::string name;
  std::vector<LoadStep> loadSteps;  // may be empty
  // Builds the scene's objects and templates on the main thread.
  std::function<void(Engine&, const SceneAssets&)> build;
};

// A background scene load, polled once per frame.
class AsyncLoad {
 public:
  // 0..0.9 while the assets load; isDone once the new scene has replaced the old one.
  float progress() const { return progress_; }
  bool isDone() const { return done_; }

 private:
  friend class SceneLoader;
  void RunStep(std::size_t index);  // then reports (index + 1) / steps as the progress

  int sceneIndex_ = 0;
  float progress_ = 0;
  bool done_ = false;
  std::vector<LoadStep> steps_;
  std::size_t nextStep_ = 0;  // the main thread's next step when loads are sliced
  std::atomic<float> workerProgress_{0};
  std::atomic<bool> workerDone_{false};
  SceneAssets assets_;
  std::thread worker_;
};

class SceneLoader {
 public:
  explicit SceneLoader(Engine& engine) : engine_(engine) {}
  // Waits for a background load's worker to finish its step.
  ~SceneLoader();
  SceneLoader(const SceneLoader&) = delete;
  SceneLoader& operator=(const SceneLoader&) = delete;

  void Register(int buildIndex, SceneDefinition definition);
  bool Has(int buildIndex) const { return scenes_.count(buildIndex) != 0; }
  // The scene built last; -1 before the first.
  int ActiveIndex() const { return active_; }
  // A load was asked for or runs in the background: frames must keep coming for it.
  bool Busy() const { return pending_ >= 0 || asyncLoad_ != nullptr; }

  // Takes effect after the current frame (at once outside a frame: start-up, tests): every
  // root object not marked to survive is destroyed, the scene's templates dropped, and the
  // new scene built. An unknown index is reported on stderr and changes nothing.
  void Load(int buildIndex);
  // Loads the assets on a worker thread, or one step per frame when loads are sliced; the
  // scene replaces the current one after the frame in which the last step finishes. One
  // load at a time: asked again while one runs, it hands back the running one.
  std::shared_ptr<AsyncLoad> LoadAsync(int buildIndex);
  // Sliced loads: no worker thread. The default where threads exist is off; tests turn it
  // on to play the browser's path.
  void SetSliced(bool sliced) { sliced_ = sliced; }
  // A sliced load's share of a frame, in seconds of `clock`: steps run one after another
  // while the share lasts (the first always runs), so cheap steps do not cost a frame each.
  // Without one (the default), one step a frame.
  void SetSliceBudget(double seconds, std::function<double()> clock) {
    sliceBudget_ = seconds;
    sliceClock_ = std::move(clock);
  }
  // Blocks until a background load's worker has finished its asset work (nothing when no
  // worker runs): the frames after it see the load finish whatever the machine's speed,
  // which is what a headless test driving a load wants.
  void FinishBackgroundWork();

  // The frame loop's calls, in this order. From FrameBegins on, Load waits for FrameEnds.
  void FrameBegins() { inFrame_ = true; }
  // Phase 1: a sliced load runs its next step; a background load's progress is read.
  void PollBackgroundLoad();
  // Phase 10, after the pending destructions: a requested or finished load takes effect.
  void FrameEnds();

 private:
  void ApplyPending();
  void Build(int index, const SceneAssets& assets);

  Engine& engine_;
  std::map<int, SceneDefinition> scenes_;
  int active_ = -1;
  int pending_ = -1;
  bool inFrame_ = false;
  std::shared_ptr<AsyncLoad> asyncLoad_;
  double sliceBudget_ = 0;
  std::function<double()> sliceClock_;
#ifdef __EMSCRIPTEN__
  bool sliced_ = true;  // the browser build has no threads
#else
  bool sliced_ = false;
#endif
};

}  // namespace tw
