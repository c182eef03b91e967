// SPDX-License-Identifier: MIT
// The stars and best time on a completed level's button. The menu names each grid button
// with its level index, so this reads the record of the level its object is named after
// (LevelRecords.h) and shows three small stars under the number, those won filled, the
// others faint, and the best time under them. A level completed before records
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
  // Number, stars and best time stand one above the other on a square button.
  static constexpr Vec2 kNumberWithStars{0, 38};
  static constexpr float kStarsY = 2;
  static constexpr Vec2 kBestTime{0, -40};
  static constexpr Vec2 kNumberWithCheck{0, 26};

 private:
  void Refresh();
  std::string shownFor_;
  bool written_ = false;
  int stars_ = 0;
  int bestMs_ = 0;
  bool relaxedOnly_ = false;
};

}  // namespace tw
