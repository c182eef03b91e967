// SPDX-License-Identifier: MIT
#include "scenes/Sounds.h"

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/SoundSynth.h"

namespace tw {

namespace {

// Equal-tempered notes used below.
constexpr float kC5 = 523.25f;
constexpr float kE5 = 659.26f;
constexpr float kG5 = 783.99f;
constexpr float kC6 = 1046.50f;
constexpr float kE6 = 1318.51f;
constexpr float kG6 = 1567.98f;
constexpr float kA5 = 880.0f;

// Percussive: quick attack, no sustain to speak of, a ringing tail.
constexpr Envelope kPluck{0.004f, 0.12f, 0.25f, 0.12f};
constexpr Envelope kBell{0.002f, 0.25f, 0.15f, 0.25f};

Voice Note(Wave wave, float hz, float start, float seconds, float volume, Envelope env) {
  Voice v;
  v.wave = wave;
  v.startHz = hz;
  v.endHz = hz;
  v.delay = start;
  v.seconds = seconds;
  v.volume = volume;
  v.envelope = env;
  return v;
}

Voice Sweep(Wave wave, float fromHz, float toHz, float start, float seconds, float volume,
            Envelope env) {
  Voice v = Note(wave, fromHz, start, seconds, volume, env);
  v.endHz = toHz;
  return v;
}

}  // namespace

std::shared_ptr<const Sound> ButtonClickSound() {
  static const std::shared_ptr<const Sound> sound =
      Synthesize({Sweep(Wave::TRIANGLE, 1400, 900, 0, 0.045f, 0.45f, {0.001f, 0.02f, 0.2f, 0.02f}),
                  Note(Wave::NOISE, 0, 0, 0.012f, 0.08f, {0.0005f, 0.005f, 0.1f, 0.005f})});
  return sound;
}

std::shared_ptr<const Sound> ExitSound() {
  static const std::shared_ptr<const Sound> sound = Synthesize({
      Note(Wave::TRIANGLE, kC5, 0.00f, 0.16f, 0.38f, kPluck),
      Note(Wave::TRIANGLE, kE5, 0.09f, 0.16f, 0.38f, kPluck),
      Note(Wave::TRIANGLE, kG5, 0.18f, 0.16f, 0.38f, kPluck),
      Note(Wave::TRIANGLE, kC6, 0.27f, 0.40f, 0.42f, kBell),
      Note(Wave::SINE, kC6 * 2, 0.27f, 0.35f, 0.10f, kBell),
  });
  return sound;
}

std::shared_ptr<const Sound> TeleportSound() {
  static const std::shared_ptr<const Sound> sound = Synthesize({
      Sweep(Wave::SINE, 260, 1500, 0, 0.26f, 0.40f, {0.01f, 0.05f, 0.8f, 0.08f}),
      Sweep(Wave::TRIANGLE, 520, 3000, 0.03f, 0.22f, 0.14f, {0.01f, 0.05f, 0.6f, 0.08f}),
      Note(Wave::NOISE, 0, 0, 0.2f, 0.04f, {0.02f, 0.05f, 0.5f, 0.1f}),
  });
  return sound;
}

std::shared_ptr<const Sound> TimeBoostSound() {
  static const std::shared_ptr<const Sound> sound = Synthesize({
      Note(Wave::SINE, kE6, 0.00f, 0.22f, 0.40f, kBell),
      Note(Wave::SINE, kE6 * 2.01f, 0.00f, 0.15f, 0.08f, kBell),
      Note(Wave::SINE, kG6, 0.08f, 0.35f, 0.42f, kBell),
      Note(Wave::SINE, kG6 * 2.01f, 0.08f, 0.25f, 0.08f, kBell),
  });
  return sound;
}

std::shared_ptr<const Sound> KeySound() {
  static const std::shared_ptr<const Sound> sound = Synthesize({
      Note(Wave::SQUARE, kG6, 0.00f, 0.06f, 0.16f, kPluck),
      Note(Wave::SQUARE, kC6 * 2, 0.05f, 0.06f, 0.16f, kPluck),
      Note(Wave::SQUARE, kE6, 0.10f, 0.06f, 0.16f, kPluck),
      Note(Wave::TRIANGLE, kC6 * 2, 0.15f, 0.30f, 0.32f, kBell),
  });
  return sound;
}

std::shared_ptr<const Sound> AlarmSound() {
  static const std::shared_ptr<const Sound> sound = [] {
    constexpr Envelope kBeep{0.003f, 0.02f, 0.8f, 0.02f};
    std::vector<Voice> beeps;
    for (int i = 0; i < 3; ++i) {
      float start = 0.2f * static_cast<float>(i);
      beeps.push_back(Note(Wave::SQUARE, kA5, start, 0.12f, 0.22f, kBeep));
      beeps.push_back(Note(Wave::SQUARE, kA5 * 1.5f, start, 0.12f, 0.08f, kBeep));
    }
    return Synthesize(beeps);
  }();
  return sound;
}

std::shared_ptr<const Sound> LockedSound() {
  // Two low, muffled knocks a little apart, quieter than a click: "not yet", not an alarm.
  static const std::shared_ptr<const Sound> sound = Synthesize({
      Sweep(Wave::TRIANGLE, 220, 150, 0.00f, 0.07f, 0.30f, {0.002f, 0.03f, 0.3f, 0.03f}),
      Sweep(Wave::TRIANGLE, 200, 135, 0.09f, 0.08f, 0.24f, {0.002f, 0.03f, 0.3f, 0.04f}),
  });
  return sound;
}

std::shared_ptr<const Sound> HitSound() {
  static const std::shared_ptr<const Sound> sound = Synthesize({
      Sweep(Wave::SINE, 240, 90, 0, 0.09f, 0.55f, {0.001f, 0.03f, 0.3f, 0.05f}),
      Sweep(Wave::TRIANGLE, 900, 400, 0, 0.03f, 0.12f, {0.0005f, 0.01f, 0.2f, 0.015f}),
      Note(Wave::NOISE, 0, 0, 0.02f, 0.10f, {0.0005f, 0.006f, 0.1f, 0.01f}),
  });
  return sound;
}

std::shared_ptr<const Sound> RollSound() {
  // Brown noise (white noise, integrated and leaking back to 0) sounds like a ball on wood;
  // a slow wobble at a whole number of cycles per loop keeps it from sounding static. The
  // last tenth is blended into the start, so the loop has no click where it wraps.
  static const std::shared_ptr<const Sound> sound = [] {
    constexpr int kRate = 22050;
    constexpr int kLength = kRate;  // one second
    constexpr int kBlend = kLength / 10;
    std::mt19937 random(7u);
    std::uniform_real_distribution<float> white(-1.0f, 1.0f);
    std::vector<float> raw(kLength + kBlend);
    float level = 0;
    float peak = 1e-6f;
    for (float& v : raw) {
      level = level * 0.985f + white(random) * 0.12f;
      v = level;
      peak = std::fmax(peak, std::fabs(v));
    }
    auto out = std::make_shared<Sound>();
    out->sampleRate = kRate;
    out->samples.resize(kLength);
    constexpr float kTwoPi = 6.2831853f;
    for (int i = 0; i < kLength; ++i) {
      float v = raw[static_cast<std::size_t>(i)];
      if (i < kBlend) {
        float t = static_cast<float>(i) / kBlend;
        v = v * t + raw[static_cast<std::size_t>(kLength + i)] * (1 - t);
      }
      float wobble = 0.8f + 0.2f * std::sin(kTwoPi * 3.0f * static_cast<float>(i) / kLength);
      float sample = v / peak * wobble * 0.6f;
      out->samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(sample * 32767.0f);
    }
    return std::shared_ptr<const Sound>(std::move(out));
  }();
  return sound;
}

}  // namespace tw
