// SPDX-License-Identifier: MIT
// Sounds made from code: length, level, pitch, envelope and determinism.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/SoundSynth.h"

namespace tw {
namespace {

// Voices are rendered to 16-bit samples and judged by measurement, not by comparison with stored
// audio. Steady builds a plain voice that tests then bend, Synthesize mixes a list of them into
// one clip, and Peak and ZeroCrossings measure loudness and pitch over a range of samples. Most
// expected values are worked out from the voice's own numbers, with a tolerance for sampling and
// rounding.
constexpr int kRate = 44100;

// Covers from up to but not including to, which is cut to the clip's length, so the default runs
// to the end. An empty range gives 0.
int Peak(const Sound& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  int peak = 0;
  to = std::min(to, s.samples.size());
  for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(int{s.samples[i]}));
  return peak;
}

// Zero counts as positive, so touching zero from above is no crossing. Unlike Peak, this does not
// cut the range: to must not exceed the clip's length.
int ZeroCrossings(const Sound& s, std::size_t from, std::size_t to) {
  int n = 0;
  for (std::size_t i = from + 1; i < to; ++i) {
    if ((s.samples[i - 1] < 0) != (s.samples[i] < 0)) ++n;
  }
  return n;
}

Voice Steady(Wave wave, float hz, float seconds, float volume) {
  Voice v;
  v.wave = wave;
  v.startHz = v.endHz = hz;
  v.seconds = seconds;
  v.volume = volume;
  v.envelope = {0.01f, 0.0f, 1.0f, 0.01f};  // full level between short ramps
  return v;
}

TEST(SoundSynth, TheClipLastsUntilItsLastVoiceEnds) {
  Voice late = Steady(Wave::SINE, 440, 0.2f, 0.5f);
  // This voice ends at 0.3 + 0.2 = 0.5 s, after the other's 0.25 s, so the clip has 22050 samples.
  late.delay = 0.3f;
  auto sound = Synthesize({Steady(Wave::SQUARE, 220, 0.25f, 0.3f), late}, kRate);
  EXPECT_EQ(sound->sampleRate, kRate);
  EXPECT_EQ(sound->samples.size(), static_cast<std::size_t>(0.5 * kRate));
  EXPECT_NEAR(sound->Seconds(), 0.5f, 1e-4f);
}

TEST(SoundSynth, NothingToPlayIsOneSilentSample) {
  // An empty list and a voice of zero seconds must give the same result.
  for (const auto& voices :
       {std::vector<Voice>{}, std::vector<Voice>{Steady(Wave::SINE, 440, 0, 1)}}) {
    auto sound = Synthesize(voices);
    ASSERT_EQ(sound->samples.size(), 1u);
    EXPECT_EQ(sound->samples[0], 0);
  }
}

TEST(SoundSynth, EachWaveReachesItsVolume) {
  for (Wave wave : {Wave::SINE, Wave::SQUARE, Wave::TRIANGLE, Wave::SAW}) {
    auto sound = Synthesize({Steady(wave, 440, 0.2f, 0.5f)}, kRate);
    EXPECT_NEAR(Peak(*sound), 0.5 * 32767, 0.02 * 32767) << "wave " << static_cast<int>(wave);
  }
  auto noise = Synthesize({Steady(Wave::NOISE, 8000, 0.2f, 0.5f)}, kRate);
  // Half of full scale, 16383.5, rounded up. Noise is random and need not touch its peak, so the
  // lower bound below is looser.
  EXPECT_LE(Peak(*noise), 16384);
  EXPECT_GT(Peak(*noise), 0.4 * 32767) << "noise uses its range";
}

TEST(SoundSynth, LoudMixesBendSmoothlyBelowFullScale) {
  // Four equal voices in step add up to 4 * 0.9 = 3.6 times full scale, far more than a sample can
  // hold.
  std::vector<Voice> loud(4, Steady(Wave::SQUARE, 200, 0.1f, 0.9f));
  auto sound = Synthesize(loud, kRate);
  int peak = Peak(*sound);
  EXPECT_LE(peak, 32767);
  EXPECT_GT(peak, 0.95 * 32767);
  // A quiet voice passes unchanged (below the soft clip's knee).
  auto quiet = Synthesize({Steady(Wave::SQUARE, 200, 0.1f, 0.6f)}, kRate);
  EXPECT_NEAR(Peak(*quiet), 0.6 * 32767, 2);
}

TEST(SoundSynth, AChirpRisesInPitch) {
  Voice chirp = Steady(Wave::SINE, 300, 1.0f, 0.5f);
  // Eight times the start, so three octaves up within the one second.
  chirp.endHz = 2400;
  auto sound = Synthesize({chirp}, kRate);
  std::size_t tenth = sound->samples.size() / 10;
  int early = ZeroCrossings(*sound, tenth, 2 * tenth);     // ~0.1-0.2 s
  int late = ZeroCrossings(*sound, 8 * tenth, 9 * tenth);  // ~0.8-0.9 s
  // Exponential glide: 300 * 8^t Hz, two crossings per cycle, a tenth of a second each.
  EXPECT_NEAR(early, 2 * 300 * (std::pow(8.0, 0.2) - std::pow(8.0, 0.1)) / std::log(8.0), 4);
  // The formula gives about 82 crossings for the early window and 352 for this one. Their ratio is
  // 8^0.7, about 4.3, hence the factor of 4 in the next check.
  EXPECT_NEAR(late, 2 * 300 * (std::pow(8.0, 0.9) - std::pow(8.0, 0.8)) / std::log(8.0), 6);
  EXPECT_GT(late, 4 * early);
}

TEST(SoundSynth, TheEnvelopeShapesTheVoice) {
  Voice v = Steady(Wave::SQUARE, 100, 1.0f, 0.8f);
  v.delay = 0.1f;
  // Attack, decay, sustain level and release. After the delay the level rises until 0.2 s, falls
  // to half by 0.3 s, holds until 0.9 s and fades out by 1.1 s.
  v.envelope = {0.1f, 0.1f, 0.5f, 0.2f};
  auto sound = Synthesize({v}, kRate);
  auto at = [&](double seconds) { return static_cast<std::size_t>(seconds * kRate); };
  EXPECT_EQ(Peak(*sound, 0, at(0.1)), 0) << "silent through the delay";
  // The peak lies at the window's end: at 0.16 s the attack is 0.06 / 0.1 = 0.6 of the way up.
  EXPECT_NEAR(Peak(*sound, at(0.14), at(0.16)), 0.8 * 0.6 * 32767, 0.03 * 32767) << "attack";
  EXPECT_NEAR(Peak(*sound, at(0.4), at(0.8)), 0.8 * 0.5 * 32767, 0.01 * 32767) << "sustain";
  // Here the level is falling, so the peak is at the window's start, where half the release is
  // left.
  EXPECT_NEAR(Peak(*sound, at(1.0), at(1.01)), 0.8 * 0.5 * 0.5 * 32767, 0.03 * 32767)
      << "half way through the release";
  EXPECT_LT(Peak(*sound, sound->samples.size() - 20), 0.01 * 32767) << "faded out at the end";
}

TEST(SoundSynth, AVoiceShorterThanItsEnvelopeStillFadesOut) {
  Voice v = Steady(Wave::SQUARE, 200, 0.05f, 0.8f);
  // Attack, decay and release need 0.27 s but the voice has 0.05 s, so the fade cannot wait for
  // the full attack and decay.
  v.envelope = {0.02f, 0.05f, 0.5f, 0.2f};  // longer than the voice
  auto sound = Synthesize({v}, kRate);
  EXPECT_LT(std::abs(int{sound->samples.back()}), 200);
  EXPECT_GT(Peak(*sound), 0);
}

TEST(SoundSynth, TheSameInputsMakeTheSameSamples) {
  std::vector<Voice> voices{Steady(Wave::NOISE, 6000, 0.2f, 0.4f),
                            Steady(Wave::TRIANGLE, 330, 0.3f, 0.3f)};
  voices[1].endHz = 990;
  auto a = Synthesize(voices, kRate, 7);
  auto b = Synthesize(voices, kRate, 7);
  auto other = Synthesize(voices, kRate, 8);
  // Equal seeds must match sample for sample, which rules out any random state carried from one
  // call to the next.
  EXPECT_EQ(a->samples, b->samples);
  EXPECT_NE(a->samples, other->samples) << "the seed picks the noise";
}

TEST(SoundSynth, NonsenseValuesMakeNoNoiseAndNoCrash) {
  Voice v = Steady(Wave::SINE, NAN, 0.1f, 0.5f);
  Voice w = Steady(Wave::SAW, -20, 0.1f, NAN);
  Voice x = Steady(Wave::SQUARE, 440, 0.1f, 0.5f);
  x.envelope = {NAN, -1, NAN, NAN};
  x.delay = NAN;
  // The rate of 0 is replaced by 44100, and 0.1 s of that is 4410 samples; the NaN delay must
  // therefore add nothing to the length.
  auto sound = Synthesize({v, w, x}, 0);
  EXPECT_EQ(sound->sampleRate, 44100) << "a bad rate falls back";
  EXPECT_EQ(sound->samples.size(), 4410u);
}

}  // namespace
}  // namespace tw
