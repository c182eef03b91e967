// SPDX-License-Identifier: MIT
#include "scenes/Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "pieces/BallFeel.h"
#include "platform/SoundLevel.h"
#include "platform/SoundSynth.h"

namespace tw {

namespace {

// How loud each sound is, as the RMS of its loudest tenth of a second in dBFS at the
// volume it is played at (see docs/sound.md for the table as the device plays them). The
// events of play sit together, within a couple of dB of a hard knock; the buttons' ticks and
// the locked level's knocks sit below them; the rolling ball sits under everything.
constexpr double kEventDb = -15;
constexpr double kTickDb = -21;
// The loops' RMS at full volume: noise peaks at about four times its RMS, so this leaves
// head room; BallFeel's roll volume brings it to its place under the events.
constexpr float kRollRms = 0.18f;

// `sound` scaled so that its loudest window reads `loudestDb` at a volume of `gain`.
std::shared_ptr<const Sound> AtLoudness(std::shared_ptr<const Sound> sound, double loudestDb,
                                        double gain = 1) {
  const SoundLevel level = MeasureLevel(sound->samples, sound->sampleRate, gain);
  if (level.loudestDb <= -119) return sound;
  const double scale = std::pow(10.0, (loudestDb - level.loudestDb) / 20);
  auto out = std::make_shared<Sound>(*sound);
  for (std::int16_t& v : out->samples) {
    const double x = std::clamp(static_cast<double>(v) * scale, -32767.0, 32767.0);
    v = static_cast<std::int16_t>(std::lround(x));
  }
  return out;
}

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
  static const std::shared_ptr<const Sound> sound = AtLoudness(
      Synthesize({Sweep(Wave::TRIANGLE, 1400, 900, 0, 0.045f, 0.45f, {0.001f, 0.02f, 0.2f, 0.02f}),
                  Note(Wave::NOISE, 0, 0, 0.012f, 0.08f, {0.0005f, 0.005f, 0.1f, 0.005f})}),
      kTickDb, kClickVolume);
  return sound;
}

std::shared_ptr<const Sound> ExitSound() {
  static const std::shared_ptr<const Sound> sound =
      AtLoudness(Synthesize({
                     Note(Wave::TRIANGLE, kC5, 0.00f, 0.16f, 0.38f, kPluck),
                     Note(Wave::TRIANGLE, kE5, 0.09f, 0.16f, 0.38f, kPluck),
                     Note(Wave::TRIANGLE, kG5, 0.18f, 0.16f, 0.38f, kPluck),
                     Note(Wave::TRIANGLE, kC6, 0.27f, 0.40f, 0.42f, kBell),
                     Note(Wave::SINE, kC6 * 2, 0.27f, 0.35f, 0.10f, kBell),
                 }),
                 kEventDb);
  return sound;
}

std::shared_ptr<const Sound> TeleportSound() {
  static const std::shared_ptr<const Sound> sound = AtLoudness(
      Synthesize({
          Sweep(Wave::SINE, 260, 1500, 0, 0.26f, 0.40f, {0.01f, 0.05f, 0.8f, 0.08f}),
          Sweep(Wave::TRIANGLE, 520, 3000, 0.03f, 0.22f, 0.14f, {0.01f, 0.05f, 0.6f, 0.08f}),
          Note(Wave::NOISE, 0, 0, 0.2f, 0.04f, {0.02f, 0.05f, 0.5f, 0.1f}),
      }),
      kEventDb - 1);
  return sound;
}

std::shared_ptr<const Sound> TimeBoostSound() {
  static const std::shared_ptr<const Sound> sound =
      AtLoudness(Synthesize({
                     Note(Wave::SINE, kE6, 0.00f, 0.22f, 0.40f, kBell),
                     Note(Wave::SINE, kE6 * 2.01f, 0.00f, 0.15f, 0.08f, kBell),
                     Note(Wave::SINE, kG6, 0.08f, 0.35f, 0.42f, kBell),
                     Note(Wave::SINE, kG6 * 2.01f, 0.08f, 0.25f, 0.08f, kBell),
                 }),
                 kEventDb - 1);
  return sound;
}

std::shared_ptr<const Sound> KeySound() {
  static const std::shared_ptr<const Sound> sound =
      AtLoudness(Synthesize({
                     Note(Wave::SQUARE, kG6, 0.00f, 0.06f, 0.16f, kPluck),
                     Note(Wave::SQUARE, kC6 * 2, 0.05f, 0.06f, 0.16f, kPluck),
                     Note(Wave::SQUARE, kE6, 0.10f, 0.06f, 0.16f, kPluck),
                     Note(Wave::TRIANGLE, kC6 * 2, 0.15f, 0.30f, 0.32f, kBell),
                 }),
                 kEventDb - 1);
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
    return AtLoudness(Synthesize(beeps), kEventDb);
  }();
  return sound;
}

std::shared_ptr<const Sound> LockedSound() {
  // Two low, muffled knocks a little apart, quieter than a click: "not yet", not an alarm.
  static const std::shared_ptr<const Sound> sound = AtLoudness(
      Synthesize({
          Sweep(Wave::TRIANGLE, 220, 150, 0.00f, 0.07f, 0.30f, {0.002f, 0.03f, 0.3f, 0.03f}),
          Sweep(Wave::TRIANGLE, 200, 135, 0.09f, 0.08f, 0.24f, {0.002f, 0.03f, 0.3f, 0.04f}),
      }),
      kTickDb, kLockedVolume);
  return sound;
}

std::shared_ptr<const Sound> HitSound() {
  static const std::shared_ptr<const Sound> sound = AtLoudness(
      Synthesize({
          Sweep(Wave::SINE, 240, 90, 0, 0.09f, 0.55f, {0.001f, 0.03f, 0.3f, 0.05f}),
          Sweep(Wave::TRIANGLE, 900, 400, 0, 0.03f, 0.12f, {0.0005f, 0.01f, 0.2f, 0.015f}),
          Note(Wave::NOISE, 0, 0, 0.02f, 0.10f, {0.0005f, 0.006f, 0.1f, 0.01f}),
      }),
      kEventDb, BallFeel::kHitVolume);
  return sound;
}

std::shared_ptr<const Sound> RollSound(int band) {
  // Noise through a low-pass sounds like a ball on wood; the higher the filter's corner,
  // the brighter it is and the higher its pitch seems: one loop per corner, an octave apart,
  // cross-faded by the ball's speed so the pitch rises as it speeds up. A wide band keeps
  // the level steady from one moment to the next. Each loop is two seconds (no wobble: a
  // level that swells and sinks is heard as a pulse once a loop), its end blended into its
  // start with an equal-power fade so the wrap is neither a click nor a dip, and every loop
  // is brought to the same loudness.
  static constexpr float kCornerHz[kRollBands] = {260, 520, 1040};
  static const std::vector<std::shared_ptr<const Sound>> loops = [] {
    std::vector<std::shared_ptr<const Sound>> out;
    for (int b = 0; b < kRollBands; ++b) {
      constexpr int kRate = 22050;
      constexpr int kLength = 2 * kRate;
      constexpr int kBlend = kRate / 4;
      std::mt19937 random(7u + static_cast<unsigned>(b));
      std::uniform_real_distribution<float> white(-1.0f, 1.0f);
      // Two one-pole low-passes at the corner (12 dB an octave above it), and a one-pole
      // high-pass at 40 Hz so the loop carries no slow drift.
      const float lp = 1 - std::exp(-6.2831853f * kCornerHz[b] / kRate);
      const float hp = std::exp(-6.2831853f * 40.0f / kRate);
      std::vector<float> raw(kLength + kBlend);
      float s1 = 0;
      float s2 = 0;
      float lastIn = 0;
      float high = 0;
      for (int i = -kRate; i < static_cast<int>(raw.size()); ++i) {  // a second to settle
        s1 += lp * (white(random) - s1);
        s2 += lp * (s1 - s2);
        high = hp * (high + s2 - lastIn);
        lastIn = s2;
        if (i >= 0) raw[static_cast<std::size_t>(i)] = high;
      }
      std::vector<float> loop(kLength);
      for (int i = 0; i < kLength; ++i) {
        float v = raw[static_cast<std::size_t>(i)];
        if (i < kBlend) {
          float t = 1.5707963f * static_cast<float>(i) / kBlend;
          v = v * std::sin(t) + raw[static_cast<std::size_t>(kLength + i)] * std::cos(t);
        }
        loop[static_cast<std::size_t>(i)] = v;
      }
      double sum = 0;
      for (float v : loop) sum += static_cast<double>(v) * v;
      const float rms = static_cast<float>(std::sqrt(sum / kLength));
      auto sound = std::make_shared<Sound>();
      sound->sampleRate = kRate;
      sound->samples.resize(kLength);
      for (int i = 0; i < kLength; ++i) {
        float v = loop[static_cast<std::size_t>(i)] / rms * kRollRms;
        v = v > 1 ? 1 : (v < -1 ? -1 : v);
        sound->samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(v * 32767.0f);
      }
      out.push_back(std::move(sound));
    }
    return out;
  }();
  return loops[static_cast<std::size_t>(band < 0 ? 0
                                                 : (band >= kRollBands ? kRollBands - 1 : band))];
}

std::vector<std::shared_ptr<const Sound>> RollSounds() {
  std::vector<std::shared_ptr<const Sound>> out;
  for (int b = 0; b < kRollBands; ++b) out.push_back(RollSound(b));
  return out;
}

}  // namespace tw
