// SPDX-License-Identifier: MIT
// The stars and best time on a completed level's button. The menu names each grid button
// with its level index, so this reads the record of the level its object is named after
// (LevelRecords.h) and shows three small stars under the number, those won filled, the
// others faint, and the best time beside the number. A level completed before records
// began has none: the button keeps its check mark. A level won only in relaxed play (no
// clock, no record) shows a plain ring in the check's place.
//
// Looks for the button's children by name: "Number" (the caption), "Check", "Relaxed",
// "Best" and "Star0" to "Star2".
#pragma once

#include <string>

#include "base/Mode.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace tw {

class LevelStars : public Behaviour<LevelStars> {
 public:
  Mode mode = Mode::ONE;
  Color won{0, 0, 0, 1};
  Color missing{0, 0, 0, 0.25f};

  void OnEnable() override { Refresh(); }
  void Update() override { Refresh(); }
  void ResetComputedState() override {
    shownFor_.clear();
    written_ = false;
  }
  int Shown() const { return stars_; }
  int ShownBestMs() const { return bestMs_; }
  bool ShownRelaxedOnly() const { return relaxedOnly_; }

  // Where the caption sits with stars under it, and without.
  static constexpr Vec2 kNumberWithStars{-34, 14};
  static constexpr Vec2 kBestTime{26, 13};
  static constexpr Vec2 kNumberWithCheck{-18, 0};

 private:
  void Refresh();
  std::string shownFor_;
  bool written_ = false;
  int stars_ = 0;
  int bestMs_ = 0;
  bool relaxedOnly_ = false;
};

}  // namespace tw
