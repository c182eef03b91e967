// SPDX-License-Identifier: MIT
#include "clock/TimeCounter.h"

#include <climits>
#include <string>

#include "pieces/PieceSound.h"
#include "platform/Engine.h"

namespace tw {

namespace {
constexpr int kRedFrom = 5;  // 5 and below show red
constexpr Color kRed{1, 0, 0, 1};
// The label sits this many layout units below the edge that the scan finds.
constexpr int kLabelGap = 2;

int SaturatingAdd(int a, int b) {
  long long sum = static_cast<long long>(a) + b;
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}
}  // namespace

void TimeCounter::OnCreate() { timeText_ = GetComponent<Text>(); }

void TimeCounter::ResetComputedState() {
  OutOfTime.Clear();
  timeText_ = nullptr;
  time_ = 0;
}

Text* TimeCounter::Label() {
  // A clock that has not been created yet (its object still hidden) takes its label now.
  if (!timeText_) timeText_ = GetComponent<Text>();
  return timeText_;
}

void TimeCounter::SetTime(int time) {
  time_ = time;
  if (Text* label = Label()) label->shown = time_ != 0;
  UpdateColor();
  WriteTime();
}

void TimeCounter::AddTime(int time) {
  time_ = SaturatingAdd(time_, time);
  WriteTime();
  UpdateColor();
}

void TimeCounter::StartCount() {
  StartTask(SetPosition(), "SetPosition");
  if (time_ >= 1) StartTask(Count(), "Count");
}

void TimeCounter::StopCount() { StopTask("Count"); }

void TimeCounter::UpdateColor() {
  if (Text* label = Label()) label->color = time_ > kRedFrom ? Color::White() : kRed;
}

void TimeCounter::WriteTime() {
  if (Text* label = Label()) label->text = std::to_string(time_);
}

Task TimeCounter::Count() {
  for (;;) {
    co_await WaitSeconds(1);
    --time_;
    UpdateColor();
    WriteTime();
    if (time_ <= 0) {
      // The level controller's handler runs first, then the count stops (every count of
      // this clock, by name), and only then does the alarm start.
      OutOfTime.Raise();
      StopTask("Count");
      PlayPieceSound(alarmFX, *this);
      co_return;
    }
  }
}

Task TimeCounter::SetPosition() {
  // After the frame is drawn, so the board that was just built is on screen.
  co_await EndOfFrame();
  Engine& engine = gameObject().engine();
  const Camera& camera = engine.mainCamera();
  const int hh = camera.pixelHeight / 2;
  const int ww = camera.pixelWidth / 2;
  PixelRect strip;
  if (hh <= 0 || !engine.ReadPixels(ww, 0, 2, hh, strip)) co_return;
  // A read-back shorter than asked for is not scanned past its end.
  if (strip.width < 1 || strip.rgba.size() < static_cast<std::size_t>(strip.width) *
                                                 static_cast<std::size_t>(hh) * 4) {
    co_return;
  }
  bool seenWhite = false;
  for (int r = 0; r < hh; ++r) {
    const bool white = strip.At(0, r) == Color::White();
    if (white) seenWhite = true;
    if (seenWhite && !white) {
      // The first row above the bottom white band: the board's bottom edge, r rows up. The
      // board is centred, so its top edge is r rows down from the top of the screen, where
      // the label is anchored.
      if (auto* rect = GetComponent<RectTransform>()) {
        rect->anchoredPosition = Vec2{0, -static_cast<float>(r + kLabelGap)};
      }
      co_return;
    }
  }
}

}  // namespace tw
