// SPDX-License-Identifier: MIT
#include "pieces/BallFeel.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Haptics.h"
#include "platform/Physics.h"

namespace tw {

namespace {
// Turns the ball's speed and its collisions into sound and rumble. Each frame the speed gives an
// overall roll volume and a share for each loop, and the loops' stored volumes step towards those
// aims. Collisions take a separate path through the object's AudioSource, limited by the time of
// the last audible hit. Disabling or destroying the component stops the loops.
constexpr float kRumbleSeconds = 0.07f;

float Ramp(float from, float to, float v) {
  // Written as a negation so that a NaN speed also gives 0.
  if (!(v > from)) return 0;
  return Clamp01((v - from) / (to - from));
}
}  // namespace

float BallFeel::RollLoudness(float speed) {
  // Square root: a slow roll is already audible, a fast one does not blare.
  return std::sqrt(Ramp(kQuietSpeed, kLoudRollSpeed, speed));
}

float BallFeel::HitLoudness(float speed) { return Ramp(kSoftHitSpeed, kHardHitSpeed, speed); }

float BallFeel::RollShare(float speed, int index, int count) {
  if (count <= 1) return index == 0 ? 1.0f : 0.0f;
  // Places the speed on a scale from loop 0 to the last. With two loops and a ramp of 0.5, at is
  // 0.5 and each loop plays at cos(45 degrees), about 0.71.
  const float at = Ramp(kQuietSpeed, kLoudRollSpeed, speed) * static_cast<float>(count - 1);
  const float off = std::fabs(at - static_cast<float>(index));
  return off < 1 ? std::cos(off * 1.5707963f) : 0.0f;
}

float BallFeel::RollVolume(int index) const {
  return index >= 0 && static_cast<std::size_t>(index) < loops_.size()
             ? loops_[static_cast<std::size_t>(index)].volume
             : 0.0f;
}

void BallFeel::Update() {
  Engine& engine = gameObject().engine();
  AudioSystem* audio = engine.systems().audio;
  if (!audio || rollClips.empty()) return;
  const Rigidbody2D* body = GetComponent<Rigidbody2D>();
  float speed = body && body->bodyType == BodyType::DYNAMIC ? body->Velocity().Magnitude() : 0;
  // Paused, the ball stands still whatever its velocity says; its pitch stays as it was
  // while the roll fades out.
  if (engine.TimeScale() == 0) {
    speed = 0;
  } else {
    pitchSpeed_ = speed;
  }
  const float volume = RollLoudness(speed) * kRollVolume * engine.settings().SoundScale();
  const int count = static_cast<int>(rollClips.size());
  loops_.resize(rollClips.size());
  // 2.4 per second at full sound scale or not: a 0.02 s frame moves a loop by at most 0.048.
  const float step = kRollVolume / kRollFadeSeconds * engine.RealDeltaTime();
  for (int i = 0; i < count; ++i) {
    Loop& loop = loops_[static_cast<std::size_t>(i)];
    const float aim = volume * RollShare(pitchSpeed_, i, count);
    // Stops at the aim instead of stepping past it, which would make the volume waver around it.
    const float next =
        aim > loop.volume ? std::fmin(aim, loop.volume + step) : std::fmax(aim, loop.volume - step);
    // A loop is started when it first becomes audible, then kept running at volume 0 until
    // StopLoops.
    if (loop.id < 0 && next > 0) loop.id = audio->StartLoop(rollClips[static_cast<std::size_t>(i)]);
    if (loop.id >= 0 && next != loop.volume) audio->SetLoopVolume(loop.id, next);
    loop.volume = next;
  }
}

void BallFeel::OnCollisionEnter(const Collision2D& collision) {
  float loudness = HitLoudness(collision.relativeSpeed);
  // Leaves before the time is stored, so an inaudible touch cannot mute a real knock just after
  // it.
  if (loudness <= 0) return;
  double now = gameObject().engine().GameTime();
  // A negative time means no hit yet. Dropped hits don't extend the gap.
  if (lastHitTime_ >= 0 && now - lastHitTime_ < kHitGapSeconds) return;
  lastHitTime_ = now;
  lastHitLoudness_ = loudness;
  if (AudioSource* source = GetComponent<AudioSource>()) {
    source->volume = kHitVolume * loudness;
    source->Play();
  }
  // Strength runs from about 0.55 at speed 4, where loudness is 0.40, to 1 at speed 9.
  if (collision.relativeSpeed >= kRumbleSpeed) Rumble(0.25f + 0.75f * loudness, kRumbleSeconds);
}

void BallFeel::StopLoops() {
  AudioSystem* audio = Engine::Exists() ? Engine::Current().systems().audio : nullptr;
  for (Loop& loop : loops_) {
    // The device fades a stopped loop out by itself.
    if (loop.id >= 0 && audio) audio->StopLoop(loop.id);
  }
  // Emptied so that a destroy after a disable finds nothing to stop twice.
  loops_.clear();
}

void BallFeel::OnDisable() { StopLoops(); }
void BallFeel::OnDestroy() { StopLoops(); }

void BallFeel::ResetComputedState() {
  loops_.clear();
  pitchSpeed_ = 0;
  lastHitLoudness_ = 0;
  lastHitTime_ = -1;
}

}  // namespace tw
