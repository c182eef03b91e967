// SPDX-License-Identifier: MIT
// The still colliders of the Box2D backend: records of one collider and no Rigidbody2D that
// a sync left settled, kept side by side with what that sync saw. A board is mostly such
// walls, so a step looks at none of them unless something may have changed: their objects
// are watched (TransformWatch), so a step learns of their moves without looking at
// each, and their fields are read again only after some collider's shape was written. One
// that changed goes back to the per-record pass, which syncs it.
//
// Private to src/platform/backend.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/TransformWatch.h"
#include "platform/backend/Box2DBodies.h"

namespace tw::physics {

class StillColliders {
 public:
  explicit StillColliders(Engine& engine) : watch_(engine) {}
  StillColliders(const StillColliders&) = delete;
  StillColliders& operator=(const StillColliders&) = delete;

  // By record index, as the backend lists its records: whether that record waits here, so
  // the per-record pass skips it. The backend says when its list grows, and when its last
  // record takes the place of one forgotten.
  bool Holds(std::size_t index) const { return isStill_[index] != 0; }
  void RecordAdded() { isStill_.push_back(false); }
  void RecordMoved(std::size_t from, std::size_t to) { isStill_[to] = isStill_[from]; }
  void RecordRemoved() { isStill_.pop_back(); }

  // Takes a settled record of one collider.
  void Add(BodyRecord& rec);
  // Back to the per-record pass, which syncs it at the next step. Inline: every sync of a
  // moving body passes here.
  void Remove(BodyRecord& rec) {
    rec.settled = false;
    if (rec.still != kNotStill) Take(rec);
  }
  // Before a step: sends back every record whose transform may have been written since the
  // last step, and, after a write of some collider's shape, every one whose fields changed.
  void BeforeStep() {
    const std::uint64_t shapeWrites = ColliderShapeWrites();
    Check(shapeWrites != shapesCheckedTo_);
    shapesCheckedTo_ = shapeWrites;
  }
  // Sends every record back (the backend is going).
  void Clear();
  // Around a teardown: an entry taken out meanwhile leaves a hole, closed at its end in one
  // pass, rather than the last entry (and its record) being fetched to fill it.
  void BeginBatch() { batching_ = true; }
  void EndBatch();

 private:
  // A still record with what its last sync saw.
  struct Entry {
    BodyRecord* rec = nullptr;
    const SceneObject* obj = nullptr;
    const Collider2D* collider = nullptr;
    const BoxCollider2D* box = nullptr;
    const CircleCollider2D* circle = nullptr;
    ColliderFields seen;
    std::uint64_t version = 0;

    bool Unchanged(bool transforms) const {
      if (!rec->handle) return false;  // freed unannounced: the per-record pass drops it
      if (!(ReadFields(*collider, box, circle) == seen)) return false;
      return !transforms || obj->TransformVersion() == version;
    }
  };

  // With `fields`, also sends back those whose collider fields changed.
  void Check(bool fields);
  // Takes `rec`, which waits here, out of the list.
  void Take(BodyRecord& rec);

  TransformWatch watch_;  // the still records' objects
  std::vector<std::uint8_t> isStill_;
  std::vector<Entry> still_;
  bool batching_ = false;
  bool holes_ = false;
  // The shape writes up to which every entry's fields are known to be current.
  std::uint64_t shapesCheckedTo_ = static_cast<std::uint64_t>(-1);
};

}  // namespace tw::physics
