// SPDX-License-Identifier: MIT
#include "pieces/BallFeel.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Haptics.h"
#include "platform/Physics.h"

namespace tw {

namespace {
constexpr float kRumbleSeconds = 0.07f;

float Ramp(float from, float to, float v) {
  if (!(v > from)) return 0;
  return Clamp01((v - from) / (to - from));
}
}  // namespace

float BallFeel::RollLoudness(float speed) {
  // Square root: a slow roll is already audible, a fast one does not blare.
  return std::sqrt(Ramp(kQuietSpeed, kLoudRollSpeed, speed));
}

float BallFeel::HitLoudness(float speed) { return Ramp(kSoftHitSpeed, kHardHitSpeed, speed); }

void BallFeel::Update() {
  Engine& engine = gameObject().engine();
  AudioSystem* audio = engine.systems().audio;
  if (!audio || !rollClip) return;
  const Rigidbody2D* body = GetComponent<Rigidbody2D>();
  float speed = body && body->bodyType == BodyType::DYNAMIC ? body->Velocity().Magnitude() : 0;
  // Paused, the ball stands still whatever its velocity says.
  if (engine.TimeScale() == 0) speed = 0;
  float volume = RollLoudness(speed) * kRollVolume * engine.settings().SoundScale();
  if (loop_ < 0 && volume > 0) loop_ = audio->StartLoop(rollClip);
  if (loop_ >= 0 && volume != rollVolume_) audio->SetLoopVolume(loop_, volume);
  rollVolume_ = volume;
}

void BallFeel::OnCollisionEnter(const Collision2D& collision) {
  float loudness = HitLoudness(collision.relativeSpeed);
  if (loudness <= 0) return;
  double now = gameObject().engine().GameTime();
  if (lastHitTime_ >= 0 && now - lastHitTime_ < kHitGapSeconds) return;
  lastHitTime_ = now;
  lastHitLoudness_ = loudness;
  if (AudioSource* source = GetComponent<AudioSource>()) {
    source->volume = kHitVolume * loudness;
    source->Play();
  }
  if (collision.relativeSpeed >= kRumbleSpeed) Rumble(0.25f + 0.75f * loudness, kRumbleSeconds);
}

void BallFeel::StopLoop() {
  if (loop_ >= 0 && Engine::Exists()) {
    if (AudioSystem* audio = Engine::Current().systems().audio) audio->StopLoop(loop_);
  }
  loop_ = -1;
  rollVolume_ = 0;
}

void BallFeel::OnDisable() { StopLoop(); }
void BallFeel::OnDestroy() { StopLoop(); }

void BallFeel::ResetComputedState() {
  loop_ = -1;
  rollVolume_ = 0;
  lastHitLoudness_ = 0;
  lastHitTime_ = -1;
}

}  // namespace tw
