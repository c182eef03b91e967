// SPDX-License-Identifier: MIT
// The Box2D backend's contact listener: records sensor overlaps and solid touches as the
// world reports them. Nothing in the world may change until the step is over (Box2D asserts
// on it), so they are delivered to the engine once Box2DPhysics::Step has finished.
//
// Private to src/platform/backend.
#pragma once

#include <box2d/box2d.h>

#include <vector>

#include "platform/Math.h"
#include "platform/SceneObject.h"
#include "platform/backend/WorldScale.h"

namespace tw {
class Engine;
}

namespace tw::physics {

class ContactListener : public b2ContactListener {
 public:
  ContactListener();

  void BeginContact(b2Contact* contact) override;

  // The world's scale: touches are handed to the game in world units.
  void SetScale(WorldScale scale) { scale_ = scale; }

  // Delivers what was recorded since the last delivery: trigger entries first, then solid
  // touches. Handlers may change anything, even destroy either object (but they record
  // nothing: contacts begin only in a step). Inline: most steps have nothing to deliver.
  void Deliver(Engine& engine) {
    if (!entries_.empty()) DeliverEntries(engine);
    if (!touches_.empty()) DeliverTouches(engine);
  }

 private:
  struct Entry {
    ObjectHandle trigger;
    ObjectHandle other;
  };
  // A solid touch, with the speed it met at.
  struct Touch {
    ObjectHandle a;
    ObjectHandle b;
    float speed = 0;
    Vec2 point{};
    Vec2 normal{};  // from a towards b
  };

  void RecordTouch(b2Contact& contact, b2Fixture& a, b2Fixture& b);
  void DeliverEntries(Engine& engine);
  void DeliverTouches(Engine& engine);

  WorldScale scale_;
  std::vector<Entry> entries_;
  std::vector<Touch> touches_;
  // What is being delivered, taken out of the lists above first.
  std::vector<Entry> delivering_;
  std::vector<Touch> deliveringTouches_;
};

}  // namespace tw::physics
