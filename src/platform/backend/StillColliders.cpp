// SPDX-License-Identifier: MIT
#include "platform/backend/StillColliders.h"

#include "platform/SceneObject.h"

namespace tw::physics {

// Keeps settled one-collider records in a dense array, with each record holding its own slot
// number in `still`, so the two must change together. Check picks the records that must leave,
// from the watched moves and, when asked, the collider fields. Remove then unsettles a record and
// Take pulls its entry out, leaving a hole for EndBatch while a batch is open.
void StillColliders::Add(BodyRecord& rec) {
  if (rec.still != kNotStill || rec.colliders.size() != 1) return;
  const ColliderSlot& slot = rec.colliders.front();
  rec.still = still_.size();
  isStill_[rec.index] = true;
  still_.push_back({&rec, rec.obj, slot.collider, slot.box, slot.circle, slot.seen,
                    rec.obj->TransformVersion()});
  watch_.Watch(*rec.obj);
}

void StillColliders::Take(BodyRecord& rec) {
  std::size_t k = rec.still;
  if (batching_) {
    still_[k].rec = nullptr;  // closed up by EndBatch
    holes_ = true;
  } else {
    if (k + 1 != still_.size()) {
      still_[k] = still_.back();
      still_[k].rec->still = k;
    }
    still_.pop_back();
  }
  rec.still = kNotStill;
  isStill_[rec.index] = false;
  if (rec.handle) watch_.Unwatch(*rec.obj);
}

void StillColliders::Check(bool fields) {
  bool all = watch_.Overflowed();
  for (SceneObject* moved : watch_.Moves()) {
    if (all) break;
    BodyRecord* rec = RecordOn(*moved);
    if (rec && rec->still != kNotStill) Remove(*rec);
    // Still ones below it: cheaper to look at every entry once than to search its subtree.
    if (moved->IsWatched()) all = true;
  }
  watch_.Clear();
  if (!all && !fields) return;
  // k stays put after a removal, since the entry swapped in is still unchecked.
  for (std::size_t k = 0; k < still_.size();) {
    if (still_[k].Unchanged(all)) {
      ++k;
    } else {
      Remove(*still_[k].rec);  // the last entry takes its place
    }
  }
}

void StillColliders::EndBatch() {
  batching_ = false;
  if (!holes_) return;
  holes_ = false;
  std::size_t kept = 0;
  for (std::size_t k = 0; k < still_.size(); ++k) {
    if (!still_[k].rec) continue;
    // With A, a hole and C, C moves from slot 2 to slot 1.
    if (kept != k) {
      still_[kept] = still_[k];
      still_[kept].rec->still = kept;
    }
    ++kept;
  }
  still_.resize(kept);
}

void StillColliders::Clear() {
  while (!still_.empty()) Remove(*still_.back().rec);
}

}  // namespace tw::physics
