// SPDX-License-Identifier: MIT
// The Box2D bodies of the boards' wall layers: one static body a layer, with a box fixture
// per run, made when the layer first becomes active, disabled while it is inactive and made
// again only when its runs, its transform or the world's scale change. A board of a hundred
// thousand runs is then one body in every step, not a hundred thousand. Runs stacked exactly one on
// another (rows of the same run) share one box.
//
// Contacts read the body's user data as any body's: a BodyRecord naming the layer's object.
//
// The layers also decide the world's scale (WorldScale.h): the one their finest board's cells
// ask for, every layer the backend has seen and not lost counting, enabled or not (a paused
// board is still the board). Their bodies are built at that scale; the backend brings every
// other body to it before a step.
//
// Private to src/platform/backend.
#pragma once

#include <box2d/box2d.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/backend/Box2DBodies.h"
#include "platform/backend/WorldScale.h"

namespace tw {
class SceneObject;
class WallLayer;
}  // namespace tw

namespace tw::physics {

class WallBodies {
 public:
  explicit WallBodies(b2World& world) : world_(world) {}
  WallBodies(const WallBodies&) = delete;
  WallBodies& operator=(const WallBodies&) = delete;
  ~WallBodies() { Clear(); }

  void Enabled(WallLayer& layer, bool enabled);
  void Destroyed(WallLayer& layer);
  // Before a step: the scale is decided again, and a layer whose runs, fields or transform
  // changed, or that was built at another scale, is built again.
  void BeforeStep();
  // The scale the layers ask for, and their bodies stand at once enabled.
  const WorldScale& Scale() const { return scale_; }
  // The fixtures of `obj`'s layer's body; -1 when `obj` carries no layer.
  int FixtureCount(const SceneObject& obj) const;
  int BodyCount() const { return static_cast<int>(bodies_.size()); }
  void Clear();

  // A fixture's box in the body's space.
  struct Box {
    float centreX = 0;
    float centreY = 0;
    float halfX = 0;
    float halfY = 0;
    std::size_t index = 0;  // the first run it holds
    float Left() const { return centreX - halfX; }
    float Right() const { return centreX + halfX; }
    float Bottom() const { return centreY - halfY; }
    float Top() const { return centreY + halfY; }
  };

 private:
  struct Body {
    WallLayer* layer = nullptr;
    BodyRecord rec;  // the user data contacts read: the object and its handle
    std::uint64_t version = 0;
    std::uint64_t transform = 0;
    float scale = 0;  // the world scale it was built at
  };

  bool Current(const Body& body) const;
  void Build(Body& body);
  void DecideScale();

  b2World& world_;
  WorldScale scale_;
  std::vector<Box> boxes_;  // scratch of Build
  std::unordered_map<const WallLayer*, std::unique_ptr<Body>> bodies_;
};

}  // namespace tw::physics
