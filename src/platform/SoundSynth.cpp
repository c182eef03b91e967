// SPDX-License-Identifier: MIT
#include "platform/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tw {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Below this a frequency is treated as this: a glide towards 0 Hz would never end.
constexpr double kMinHz = 1.0;
// Mixes louder than this are bent smoothly towards full scale instead of wrapping or
// clipping hard; below it the mix passes unchanged, so a single quiet voice keeps its peak.
constexpr double kSoftClipKnee = 0.75;
// Longer voices are cut here: a stray huge duration must not allocate gigabytes.
constexpr double kMaxSeconds = 60.0;

// A tiny generator of our own (xorshift32): the standard distributions differ between
// standard libraries, and the web build must make the same noise as the desktop.
class NoiseSource {
 public:
  explicit NoiseSource(unsigned seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}
  double Next() {  // -1..1
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483647.5 - 1.0;
  }

 private:
  std::uint32_t state_;
};

// Envelope times and levels from authored data: negative or NaN reads as 0.
double NonNegative(float v) { return v > 0 ? static_cast<double>(v) : 0.0; }

double EnvelopeBeforeRelease(const Envelope& env, double t) {
  double attack = NonNegative(env.attack);
  double decay = NonNegative(env.decay);
  double sustain = std::min(1.0, NonNegative(env.sustain));
  if (t < attack) return t / attack;
  t -= attack;
  if (t < decay) return 1.0 - (1.0 - sustain) * (t / decay);
  return sustain;
}

// Level of the envelope `t` seconds into a voice lasting `length` seconds. The release
// ends exactly at the end of the voice, starting from wherever attack/decay had got to. It
// never starts before the attack is over (or half the voice has passed), so a voice shorter
// than its envelope is still heard, and still fades out instead of stopping with a click.
double EnvelopeAt(const Envelope& env, double t, double length) {
  double earliest = std::min(NonNegative(env.attack), length * 0.5);
  double releaseStart = std::clamp(length - NonNegative(env.release), earliest, length);
  double release = length - releaseStart;
  if (t < releaseStart || release <= 0) return EnvelopeBeforeRelease(env, t);
  double from = EnvelopeBeforeRelease(env, releaseStart);
  return from * (1.0 - (t - releaseStart) / release);
}

double Oscillator(Wave wave, double phase, double heldNoise) {
  switch (wave) {
    case Wave::SINE:
      return std::sin(kTwoPi * phase);
    case Wave::SQUARE:
      return phase < 0.5 ? 1.0 : -1.0;
    case Wave::TRIANGLE:
      return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    case Wave::SAW:
      return 2.0 * phase - 1.0;
    case Wave::NOISE:
      return heldNoise;
  }
  return 0;
}

double SoftClip(double x) {
  double magnitude = std::fabs(x);
  if (magnitude <= kSoftClipKnee) return x;
  double room = 1.0 - kSoftClipKnee;
  double bent = kSoftClipKnee + room * std::tanh((magnitude - kSoftClipKnee) / room);
  return x < 0 ? -bent : bent;
}

double VoiceDelay(const Voice& voice) {
  double delay = static_cast<double>(voice.delay);
  return delay > 0 ? std::min(kMaxSeconds, delay) : 0.0;  // NaN reads as no delay
}

// Where the voice ends, 0 for a voice that makes no sound.
double VoiceEnd(const Voice& voice) {
  double length = std::min(kMaxSeconds, static_cast<double>(voice.seconds));
  return length > 0 ? VoiceDelay(voice) + length : 0.0;
}

void AddVoice(const Voice& voice, int sampleRate, NoiseSource& noise, std::vector<double>& mix) {
  double rate = static_cast<double>(sampleRate);
  double length = std::min(kMaxSeconds, static_cast<double>(voice.seconds));
  double volume = static_cast<double>(voice.volume);
  if (!(length > 0) || !std::isfinite(volume) || volume == 0) return;
  double startHz = std::max(kMinHz, static_cast<double>(voice.startHz));
  double endHz = std::max(kMinHz, static_cast<double>(voice.endHz));
  if (!std::isfinite(startHz) || !std::isfinite(endHz)) return;
  double delay = VoiceDelay(voice);
  auto first = static_cast<std::size_t>(std::llround(delay * rate));
  auto count = static_cast<std::size_t>(std::llround(length * rate));
  double ratio = endHz / startHz;
  double phase = 0;
  double held = noise.Next();
  for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
    double t = static_cast<double>(i) / rate;
    // Exponential glide: equal musical intervals per unit of time, as the ear hears a chirp.
    double hz = startHz * std::pow(ratio, t / length);
    double sample = Oscillator(voice.wave, phase, held);
    mix[first + i] += sample * EnvelopeAt(voice.envelope, t, length) * volume;
    phase += hz / rate;
    if (phase >= 1.0) {
      phase -= std::floor(phase);
      // Noise is sample-and-hold at the voice's frequency: high for hiss, low for rumble.
      held = noise.Next();
    }
  }
}

}  // namespace

std::shared_ptr<const Sound> Synthesize(const std::vector<Voice>& voices, int sampleRate,
                                        unsigned noiseSeed) {
  auto sound = std::make_shared<Sound>();
  sound->sampleRate = sampleRate > 0 ? sampleRate : 44100;
  double rate = static_cast<double>(sound->sampleRate);
  double seconds = 0;
  for (const Voice& v : voices) seconds = std::max(seconds, VoiceEnd(v));
  auto total = static_cast<std::size_t>(std::llround(seconds * rate));
  std::vector<double> mix(std::max<std::size_t>(total, 1), 0.0);
  NoiseSource noise(noiseSeed);
  for (const Voice& v : voices) AddVoice(v, sound->sampleRate, noise, mix);
  sound->samples.resize(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i) {
    sound->samples[i] = static_cast<std::int16_t>(std::lround(SoftClip(mix[i]) * 32767.0));
  }
  return sound;
}

}  // namespace tw
