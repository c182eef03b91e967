// SPDX-License-Identifier: MIT
#include "platform/Engine.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "platform/SceneLoader.h"
#include "platform/TransformWatch.h"

namespace tw {

namespace {
Engine* g_current = nullptr;
// Game time is summed in double from float frame times; a delay counts as over within this
// margin so that 50 frames of 0.02 s make one second.
constexpr double kTimeEpsilon = 1e-6;
constexpr int kMaxStepsPerFrame = 10;
}  // namespace

Engine::Engine() : scenes_(std::make_unique<SceneLoader>(*this)) {
  previous_ = g_current;
  g_current = this;
}

Engine::~Engine() {
  // Task frames first: their locals may hold handles into the hierarchy.
  tasks_.DestroyAll();
  pendingStart_.clear();
  roots_.clear();
  templates_.clear();
  scenes_.reset();  // waits for a background load's worker to finish its step
  if (g_current == this) g_current = previous_;
}

Engine& Engine::Current() {
  if (!g_current) throw std::logic_error("no Engine exists");
  return *g_current;
}

bool Engine::Exists() { return g_current != nullptr; }

SceneObject& Instantiate(const SceneObject& original, Vec3 position, Vec3 euler) {
  return Engine::Current().Instantiate(original, position, euler);
}

void Destroy(SceneObject& obj, float delaySeconds) { Engine::Current().Destroy(obj, delaySeconds); }

int RandomRange(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
  return dist(Engine::Current().random());
}

// ---------------------------------------------------------------- hierarchy

SceneObject& Engine::CreateObject(std::string name) {
  auto obj = std::make_shared<SceneObject>(*this, std::move(name), true);
  AdoptRoot(obj);
  return *obj;
}

SceneObject& Engine::CreateTemplate(std::string name) {
  auto obj = std::make_shared<SceneObject>(*this, std::move(name), false);
  AdoptRoot(obj);
  return *obj;
}

void Engine::AdoptRoot(std::shared_ptr<SceneObject> obj) {
  HierarchyChanged();
  obj->parent_ = nullptr;
  (obj->inScene_ ? roots_ : templates_).push_back(std::move(obj));
}

std::shared_ptr<SceneObject> Engine::DetachRoot(SceneObject& obj) {
  HierarchyChanged();
  for (auto* list : {&roots_, &templates_}) {
    auto it =
        std::find_if(list->begin(), list->end(), [&obj](const auto& r) { return r.get() == &obj; });
    if (it != list->end()) {
      std::shared_ptr<SceneObject> self = *it;
      list->erase(it);
      return self;
    }
  }
  return obj.shared_from_this();
}

SceneObject* Engine::FindRoot(std::string_view name) const {
  for (const auto& r : roots_) {
    if (r->name == name) return r.get();
  }
  return nullptr;
}

std::shared_ptr<SceneObject> Engine::CloneTree(const SceneObject& original, bool inScene) {
  auto copy = std::make_shared<SceneObject>(*this, original.name, inScene);
  copy->active_ = original.active_;
  copy->localPosition_ = original.localPosition_;
  copy->localEuler_ = original.localEuler_;
  copy->localScale_ = original.localScale_;
  // Sized once: a board clones a template per wall run, and growing the lists one push at a
  // time cost each clone an allocation more than it keeps.
  copy->components_.reserve(original.components_.size());
  copy->children_.reserve(original.children_.size());
  for (const auto& comp : original.components_) {
    std::unique_ptr<Component> c = comp->CloneComponent();
    c->owner_ = copy.get();
    copy->components_.push_back(std::move(c));
  }
  for (const auto& child : original.children_) {
    auto childCopy = CloneTree(*child, inScene);
    childCopy->parent_ = copy.get();
    copy->children_.push_back(std::move(childCopy));
  }
  return copy;
}

SceneObject& Engine::Instantiate(const SceneObject& original, Vec3 position, Vec3 euler) {
  auto copy = CloneTree(original, true);
  copy->name = original.name + "(Clone)";
  copy->localPosition_ = position;
  copy->localEuler_ = euler;
  copy->MarkTransformChanged();
  AdoptRoot(copy);
  RefreshActivity(*copy, true);
  return *copy;
}

SceneObject& Engine::Instantiate(const SceneObject& original) {
  return Instantiate(original, original.localPosition_, original.localEuler_);
}

void Engine::Destroy(SceneObject& obj, float delaySeconds) {
  double at = delaySeconds > 0 ? gameTime_ + static_cast<double>(delaySeconds) : -1.0;
  if (delaySeconds <= 0) obj.destroyPending_ = true;
  pendingDestroy_.push_back({ObjectHandle(obj), at});
}

void Engine::OnActivityChanged(SceneObject& obj) {
  HierarchyChanged();
  bool parentActive = obj.parent_ ? obj.parent_->ActiveInHierarchy() : true;
  RefreshActivity(obj, parentActive);
}

void Engine::RefreshActivity(SceneObject& obj, bool parentActive) {
  bool active = parentActive && obj.active_ && obj.inScene_;
  // Hooks may add components or children; index loops and a child snapshot keep the walk
  // valid while they do.
  for (std::size_t i = 0; i < obj.components_.size(); ++i) {
    Component* comp = obj.components_[i].get();
    if (active && !comp->created_) {
      comp->created_ = true;
      comp->OnCreate();
      if (!obj.ActiveInHierarchy()) continue;  // OnCreate deactivated its own object
    }
    if (active == comp->enabledState_) continue;
    comp->enabledState_ = active;
    if (active) {
      if (!comp->started_) pendingStart_.push_back(comp);
      comp->OnEnable();
    } else {
      tasks_.StopAll(*comp);
      if (comp->created_) comp->OnDisable();
    }
  }
  std::vector<std::shared_ptr<SceneObject>> children = obj.children_;
  for (auto& child : children) {
    if (child->parent_ == &obj) RefreshActivity(*child, obj.ActiveInHierarchy());
  }
}

void Engine::ComponentAttached(Component& comp) {
  HierarchyChanged();
  SceneObject& obj = comp.gameObject();
  if (!obj.ActiveInHierarchy()) return;
  comp.created_ = true;
  comp.OnCreate();
  if (!obj.ActiveInHierarchy() || comp.enabledState_) return;
  comp.enabledState_ = true;
  pendingStart_.push_back(&comp);
  comp.OnEnable();
}

void Engine::DestroyNow(const std::vector<SceneObject*>& targets) {
  // Everything due is torn down together, so that each list the objects sit in (the
  // pending starts, a parent's children, the roots, the tasks) is swept once for the whole
  // batch rather than once per object: tearing down a grid of n buttons costs n, not n².
  // What this teardown has reached is marked on the objects themselves (tornIn_), not kept
  // in a set: a board of thousands of objects then costs no hashing and no allocation each.
  const std::uint64_t teardown = ++teardownCounter_;
  std::vector<std::shared_ptr<SceneObject>> keep;  // freed last, after every sweep
  keep.reserve(targets.size());
  std::vector<SceneObject*> stack;
  bool startsQueued = false;
  bool physicsTold = false;
  for (SceneObject* target : targets) {
    if (!target || target->tornIn_ == teardown) continue;  // under a target torn down already
    keep.push_back(target->shared_from_this());
    if (!physicsTold && systems_.physics) {
      systems_.physics->TeardownBegins();
      physicsTold = true;
    }
    // Hooks first, deepest objects last, while the whole tree is still intact.
    stack.assign(1, target);
    while (!stack.empty()) {
      SceneObject* o = stack.back();
      stack.pop_back();
      if (o->tornIn_ == teardown) continue;
      o->tornIn_ = teardown;
      for (auto& child : o->children_) stack.push_back(child.get());
      o->destroyPending_ = true;
      for (auto& comp : o->components_) {
        tasks_.StopAll(*comp);
        if (!comp->started_) startsQueued = true;
        if (comp->enabledState_) {
          comp->enabledState_ = false;
          comp->OnDisable();
        }
        if (comp->created_) comp->OnDestroy();
      }
    }
  }
  if (keep.empty()) return;
  // The physics backend may have kept the bodies back to free them together.
  if (physicsTold && systems_.physics) systems_.physics->TeardownEnds();
  HierarchyChanged();
  if (transformWatch_) transformWatch_->Forget(teardown);
  // Queued starts must not outlive their components (only components never started can
  // be queued).
  if (startsQueued) {
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                       [](Component* c) {
                                         return c->owner_->destroyPending_ && !c->enabledState_;
                                       }),
                        pendingStart_.end());
  }
  // Out of their parents' child lists and the root lists: one pass over each list touched.
  // A torn object whose parent stays is one of `keep`, and so is a torn root.
  std::vector<SceneObject*> parents;
  bool roots = false;
  for (const auto& obj : keep) {
    if (SceneObject* parent = obj->parent_) {
      if (parent->tornIn_ != teardown && (parents.empty() || parents.back() != parent)) {
        parents.push_back(parent);
      }
    } else {
      roots = true;
    }
    obj->parent_ = nullptr;
  }
  auto isLeaving = [teardown](const std::shared_ptr<SceneObject>& c) {
    return c->tornIn_ == teardown;
  };
  std::sort(parents.begin(), parents.end());
  parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
  for (SceneObject* parent : parents) {
    auto& siblings = parent->children_;
    siblings.erase(std::remove_if(siblings.begin(), siblings.end(), isLeaving), siblings.end());
  }
  if (roots) {
    for (auto* list : {&roots_, &templates_}) {
      list->erase(std::remove_if(list->begin(), list->end(), isLeaving), list->end());
    }
  }
  tasks_.SweepEnded();
}

// ---------------------------------------------------------------- frame

bool Engine::Frame(float realSeconds) { return RunFrame(realSeconds, kMaxFrameTime); }

bool Engine::FrameAfterRest(float realSeconds) {
  return RunFrame(realSeconds, std::numeric_limits<float>::max());
}

void Engine::WakeWithin(double gameSeconds) {
  wakeAt_ = std::min(wakeAt_, gameTime_ + std::max(0.0, gameSeconds));
}

double Engine::SecondsUntilDue() const {
  constexpr double kNever = std::numeric_limits<double>::infinity();
  if (!pendingStart_.empty() || scenes_->Busy()) return 0;
  double due = std::min(wakeAt_, tasks_.NextWakeTime());
  for (const PendingDestroy& p : pendingDestroy_) {
    if (p.obj) due = std::min(due, p.at);
  }
  if (due <= gameTime_) return 0;
  if (due == kNever || timeScale_ <= 0) return kNever;
  return (due - gameTime_) / static_cast<double>(timeScale_);
}

bool Engine::RunFrame(float realSeconds, float cap) {
  scenes_->FrameBegins();
  float capped = realSeconds < 0 ? 0 : (realSeconds > cap ? cap : realSeconds);
  wakeAt_ = std::numeric_limits<double>::infinity();
  realDeltaTime_ = capped;
  deltaTime_ = capped * timeScale_;
  // After a rest the world stood still: a ball woken by a tilt rolls from that frame on,
  // not through the whole rest at once.
  physicsTime_ = std::min(capped, kMaxFrameTime) * timeScale_;
  gameTime_ += static_cast<double>(deltaTime_);
  tasks_.BeginFrame(gameTime_);
  frameDrawn_ = false;

  // 1. input
  input_.BeginFrame();
  bool keepRunning = true;
  if (systems_.input) keepRunning = systems_.input->Poll(*this, capped);
  scenes_->PollBackgroundLoad();

  StartPhase();                                                        // 2.
  PhysicsPhase();                                                      // 3.
  if (systems_.ui) systems_.ui->DeliverPointer(*this);                 // 4.
  UpdatePhase();                                                       // 5.
  tasks_.ResumeDue();                                                  // 6.
  RenderPhase();                                                       // 7.
  tasks_.ResumeEndOfFrame();                                           // 8.
  if (frameDrawn_ && systems_.renderer) systems_.renderer->Present();  // 9.
  renderedLastFrame_ = frameDrawn_;
  DestructionPhase();  // 10.
  scenes_->FrameEnds();
  return keepRunning;
}

void Engine::RunFrames(int n, float seconds) {
  for (int i = 0; i < n; ++i) Frame(seconds);
}

bool Engine::RunUntil(const std::function<bool()>& done, float maxSeconds, float seconds) {
  double elapsed = 0;
  while (!done()) {
    if (elapsed >= static_cast<double>(maxSeconds)) return false;
    Frame(seconds);
    elapsed += static_cast<double>(seconds);
  }
  return true;
}

void Engine::CollectActiveComponents(std::vector<Component*>& out) const {
  out.clear();
  std::vector<SceneObject*>& stack = collectStack_;  // kept: a steady frame allocates nothing
  stack.clear();
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (!o->active_) continue;
    for (auto& comp : o->components_) out.push_back(comp.get());
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) {
      stack.push_back(it->get());
    }
  }
}

const std::vector<Component*>& Engine::ActiveComponents() {
  RefreshActiveLists();
  return activeComponents_;
}

void Engine::RefreshActiveLists() {
  if (!activeListsDirty_) return;
  activeListsDirty_ = false;
  CollectActiveComponents(activeComponents_);
  updating_.clear();
  fixedUpdating_.clear();
  for (Component* comp : activeComponents_) {
    if (comp->Ticks() & Component::kUpdates) updating_.push_back(comp);
    if (comp->Ticks() & Component::kFixedUpdates) fixedUpdating_.push_back(comp);
  }
}

void Engine::StartPhase() {
  std::vector<Component*>& queue = startQueue_;
  queue.clear();
  queue.swap(pendingStart_);
  for (Component* comp : queue) {
    if (comp->started_ || !comp->enabledState_ || !comp->owner_->ActiveInHierarchy()) continue;
    comp->started_ = true;
    comp->Start();
  }
}

void Engine::PhysicsPhase() {
  physicsAccumulator_ += static_cast<double>(physicsTime_);
  int steps = 0;
  std::vector<Component*>& comps = physicsScratch_;
  while (physicsAccumulator_ + 1e-7 >= static_cast<double>(kFixedDeltaTime)) {
    physicsAccumulator_ -= static_cast<double>(kFixedDeltaTime);
    if (steps == kMaxStepsPerFrame) {
      physicsAccumulator_ = 0;  // far behind: drop time rather than spiral
      break;
    }
    ++steps;
    inFixedStep_ = true;
    // A copy: a hook may change the hierarchy, which only marks the lists for the next walk.
    RefreshActiveLists();
    comps.assign(fixedUpdating_.begin(), fixedUpdating_.end());
    for (Component* comp : comps) {
      if (comp->IsActiveAndStarted()) comp->FixedUpdate();
    }
    if (systems_.physics) systems_.physics->Step(kFixedDeltaTime);
    inFixedStep_ = false;
  }
  if (physicsAccumulator_ < 0) physicsAccumulator_ = 0;
  stepsLastFrame_ = steps;
}

void Engine::DeliverTriggerEnter(SceneObject& trigger, SceneObject& other) {
  ObjectHandle triggerHandle(trigger);
  ObjectHandle otherHandle(other);
  // A handler may free either object (a scene load outside a frame does so at once): check
  // both handles before every call rather than trusting the references.
  auto deliver = [&](const ObjectHandle& target, const ObjectHandle& from) {
    for (std::size_t i = 0; target && from && i < target->components_.size(); ++i) {
      Component* comp = target->components_[i].get();
      if (comp->created_ && comp->enabledState_ && target->ActiveInHierarchy()) {
        comp->OnTriggerEnter(*from.Get());
      }
    }
  };
  deliver(triggerHandle, otherHandle);
  if (!(triggerHandle == otherHandle)) deliver(otherHandle, triggerHandle);
}

void Engine::DeliverCollisionEnter(SceneObject& a, SceneObject& b, const Collision2D& collision) {
  ObjectHandle aHandle(a);
  ObjectHandle bHandle(b);
  auto deliver = [&](const ObjectHandle& target, const ObjectHandle& from, Vec2 normal) {
    Collision2D c = collision;
    c.normal = normal;
    for (std::size_t i = 0; target && from && i < target->components_.size(); ++i) {
      Component* comp = target->components_[i].get();
      if (comp->created_ && comp->enabledState_ && target->ActiveInHierarchy()) {
        c.other = from.Get();
        comp->OnCollisionEnter(c);
      }
    }
  };
  deliver(aHandle, bHandle, collision.normal);
  if (!(aHandle == bHandle)) deliver(bHandle, aHandle, collision.normal * -1.0f);
}

void Engine::UpdatePhase() {
  std::vector<Component*>& comps = updateScratch_;
  RefreshActiveLists();
  comps.assign(updating_.begin(), updating_.end());
  for (Component* comp : comps) {
    if (comp->IsActiveAndStarted()) comp->Update();
  }
}

void Engine::RenderPhase() {
  if (!systems_.renderer) return;
  bool someoneReads = tasks_.AnyWaitsForEndOfFrame();
  if (systems_.renderer->IsWindowed() || renderRequested_ || someoneReads) {
    if (renderRequested_ || someoneReads) systems_.renderer->ExpectReadBack();
    systems_.renderer->Render();
    frameDrawn_ = true;
    renderRequested_ = false;
  }
}

bool Engine::ReadPixels(int x, int y, int width, int height, PixelRect& out) {
  if (!systems_.renderer || !frameDrawn_) return false;
  return systems_.renderer->ReadPixels(x, y, width, height, out);
}

void Engine::DestructionPhase() {
  if (pendingDestroy_.empty()) return;
  // In place: a destroy waiting out its delay costs nothing in the frames before it is due.
  std::vector<SceneObject*>& objects = destroyScratch_;
  objects.clear();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < pendingDestroy_.size(); ++i) {
    PendingDestroy& p = pendingDestroy_[i];
    SceneObject* obj = p.obj.Get();
    if (!obj) continue;
    if (p.at <= gameTime_ + kTimeEpsilon) {
      objects.push_back(obj);
    } else if (kept++ != i) {
      pendingDestroy_[kept - 1] = p;
    }
  }
  pendingDestroy_.resize(kept);
  if (objects.empty()) return;
  // DestroyNow may queue new destroys but never runs this phase: the scratch stays whole.
  DestroyNow(objects);
}

// ---------------------------------------------------------------- scenes

void Engine::UnloadScene() {
  std::vector<SceneObject*> doomed;
  for (const auto& root : roots_) {
    if (!root->survivesSceneLoad) doomed.push_back(root.get());
  }
  DestroyNow(doomed);
  templates_.clear();
}

}  // namespace tw
