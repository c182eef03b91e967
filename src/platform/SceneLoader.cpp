// SPDX-License-Identifier: MIT
#include "platform/SceneLoader.h"

#include <cstdio>

#include "platform/Engine.h"

namespace tw {

// Keeps scene definitions by build index and replaces the active scene between frames. Load
// records an index, while LoadAsync starts a worker or leaves the steps to PollBackgroundLoad;
// both paths end in ApplyPending, which runs Build on the calling thread. The worker owns the
// assets until workerDone_ is set. The destructor joins because destroying a joinable std::thread
// ends the program.
SceneLoader::~SceneLoader() {
  if (asyncLoad_ && asyncLoad_->worker_.joinable()) asyncLoad_->worker_.join();
}

void SceneLoader::Register(int buildIndex, SceneDefinition definition) {
  scenes_[buildIndex] = std::move(definition);
}

void SceneLoader::Load(int buildIndex) {
  if (!scenes_.count(buildIndex)) {
    std::fprintf(stderr, "tiltwick: no scene with build index %d\n", buildIndex);
    return;
  }
  pending_ = buildIndex;
  if (!inFrame_) ApplyPending();  // outside a frame (start-up, tests): at once
}

std::shared_ptr<AsyncLoad> SceneLoader::LoadAsync(int buildIndex) {
  auto load = std::make_shared<AsyncLoad>();
  load->sceneIndex_ = buildIndex;
  auto it = scenes_.find(buildIndex);
  if (it == scenes_.end()) {
    std::fprintf(stderr, "tiltwick: no scene with build index %d\n", buildIndex);
    return load;
  }
  if (asyncLoad_) return asyncLoad_;  // one load at a time, as nothing cancels a load
  asyncLoad_ = load;
  load->steps_ = it->second.loadSteps;
  if (sliced_) return load;  // PollBackgroundLoad runs one step per frame
  // The thread gets a plain pointer: asyncLoad_ keeps the object alive until the join, and a
  // shared one could make the worker destroy its own thread object.
  AsyncLoad* raw = load.get();
  raw->worker_ = std::thread([raw] {
    for (std::size_t i = 0; i < raw->steps_.size(); ++i) raw->RunStep(i);
    raw->workerProgress_ = 1;
    raw->workerDone_ = true;
  });
  return load;
}

void SceneLoader::FinishBackgroundWork() {
  if (asyncLoad_ && asyncLoad_->worker_.joinable()) asyncLoad_->worker_.join();
}

void AsyncLoad::RunStep(std::size_t index) {
  if (steps_[index]) steps_[index](assets_);
  workerProgress_ = static_cast<float>(index + 1) / static_cast<float>(steps_.size());
}

void SceneLoader::PollBackgroundLoad() {
  if (!asyncLoad_) return;
  AsyncLoad& load = *asyncLoad_;
  if (sliced_ && !load.workerDone_) {
    const double start = sliceClock_ ? sliceClock_() : 0;
    do {
      // The check covers a scene with no steps, which then counts as done at once.
      if (load.nextStep_ < load.steps_.size()) load.RunStep(load.nextStep_++);
    } while (load.nextStep_ < load.steps_.size() && sliceClock_ &&
             sliceClock_() - start < sliceBudget_);
    if (load.nextStep_ >= load.steps_.size()) load.workerDone_ = true;
  }
  // Two of four steps give 0.45; the last tenth waits for the scene to be built.
  load.progress_ = 0.9f * load.workerProgress_.load();
}

void SceneLoader::FrameEnds() {
  // inFrame_ is still set here, so a Load made by a build step waits for the next frame instead of
  // nesting.
  ApplyPending();
  inFrame_ = false;
}

void SceneLoader::ApplyPending() {
  if (asyncLoad_ && asyncLoad_->workerDone_) {
    std::shared_ptr<AsyncLoad> load = asyncLoad_;
    // Released before Build, so the new scene's build step can start another background load.
    asyncLoad_.reset();
    if (load->worker_.joinable()) load->worker_.join();
    // A finished background load wins over a plain Load requested in the same frame.
    pending_ = -1;
    Build(load->sceneIndex_, load->assets_);
    load->progress_ = 1;
    load->done_ = true;
    return;
  }
  if (pending_ < 0) return;
  int index = pending_;
  pending_ = -1;
  const SceneDefinition& def = scenes_[index];
  SceneAssets assets;
  for (const LoadStep& step : def.loadSteps) {
    if (step) step(assets);
  }
  Build(index, assets);
}

void SceneLoader::Build(int index, const SceneAssets& assets) {
  engine_.UnloadScene();
  active_ = index;
  const SceneDefinition& def = scenes_[index];
  if (def.build) def.build(engine_, assets);
}

}  // namespace tw
