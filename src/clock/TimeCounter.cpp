// SPDX-License-Identifier: MIT
#include "clock/TimeCounter.h"

#include <climits>
#include <string>

#include "pieces/PieceSound.h"
#include "platform/Catalogue.h"
#include "platform/Engine.h"

namespace tw {

namespace {
constexpr int kRedFrom = 5;  // 5 and below show red
constexpr Color kRed{1, 0, 0, 1};
// "Relaxed" in the clock's pill, in every language: a word, not two or three digits.
constexpr float kRelaxedSize = 40;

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
  relaxed_ = false;
  numberSize_ = 0;
  held_ = resume_ = false;
  secondLeft_ = 1;
  nextTickAt_ = 0;
}

Text* TimeCounter::Label() {
  // A clock that has not been created yet (its object still hidden) takes its label now.
  if (!timeText_) timeText_ = GetComponent<Text>();
  if (timeText_ && numberSize_ <= 0) numberSize_ = timeText_->fontSize;
  return timeText_;
}

void TimeCounter::SetTime(int time) {
  time_ = time;
  relaxed_ = false;
  if (Text* label = Label()) {
    label->shown = time_ != 0;
    label->fontSize = numberSize_;
  }
  UpdateColor();
  WriteTime();
}

void TimeCounter::ShowRelaxed() {
  StopCount();
  time_ = 0;
  relaxed_ = true;
  if (Text* label = Label()) {
    label->shown = true;
    label->fontSize = kRelaxedSize;
    label->color = Color::White();
    label->text = Tr("Relaxed");
  }
}

void TimeCounter::AddTime(int time) {
  if (relaxed_) return;
  time_ = SaturatingAdd(time_, time);
  WriteTime();
  UpdateColor();
}

void TimeCounter::StartCount() {
  if (time_ < 1 || relaxed_) return;
  if (held_) {
    resume_ = true;
    secondLeft_ = 1;
    return;
  }
  StartTask(Count(1), "Count");
}

void TimeCounter::StopCount() {
  StopTask("Count");
  resume_ = false;
}

void TimeCounter::Hold(bool held) {
  if (held == held_) return;
  held_ = held;
  if (held) {
    resume_ = TaskCount("Count") > 0;
    if (!resume_) return;
    const double left = nextTickAt_ - gameObject().engine().GameTime();
    secondLeft_ = static_cast<float>(left < 0 ? 0 : left > 1 ? 1 : left);
    StopTask("Count");
  } else if (resume_) {
    resume_ = false;
    StartTask(Count(secondLeft_), "Count");
  }
}

void TimeCounter::UpdateColor() {
  if (Text* label = Label()) label->color = time_ > kRedFrom ? Color::White() : kRed;
}

void TimeCounter::WriteTime() {
  if (Text* label = Label()) label->text = std::to_string(time_);
}

Task TimeCounter::Count(float firstSecond) {
  for (float wait = firstSecond;; wait = 1) {
    nextTickAt_ = gameObject().engine().GameTime() + wait;
    co_await WaitSeconds(wait);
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

}  // namespace tw
