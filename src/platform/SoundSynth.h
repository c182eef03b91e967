// SPDX-License-Identifier: MIT
// Sounds made from code: a few voices (tone, chirp, noise) with envelopes, mixed into one
// mono clip. Pure computation, safe on a worker thread.
#pragma once

#include <memory>
#include <vector>

#include "platform/Audio.h"

namespace tw {

enum class Wave { SINE, SQUARE, TRIANGLE, SAW, NOISE };

struct Envelope {
  float attack = 0.005f;  // seconds to full volume
  float decay = 0.05f;    // seconds down to the sustain level
  float sustain = 0.7f;   // 0..1
  float release = 0.08f;  // seconds to silence at the end of the voice
};

struct Voice {
  Wave wave = Wave::SINE;
  float startHz = 440;
  float endHz = 440;  // a chirp when it differs from startHz (exponential glide)
  float seconds = 0.2f;
  float volume = 0.5f;
  float delay = 0;  // seconds after the clip starts
  Envelope envelope{};
};

// Mixes the voices into one clip (soft-clipped), at least one sample long.
std::shared_ptr<const Sound> Synthesize(const std::vector<Voice>& voices, int sampleRate = 44100,
                                        unsigned noiseSeed = 1);

}  // namespace tw
