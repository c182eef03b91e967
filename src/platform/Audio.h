// SPDX-License-Identifier: MIT
// Sounds and the component that plays them. Sounds are synthesized by code (see
// SoundSynth.h), mono 16-bit PCM, and shared: a playing sound holds its own reference.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Component.h"

namespace tw {

struct Sound {
  int sampleRate = 44100;
  std::vector<std::int16_t> samples;
  float Seconds() const {
    return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0;
  }
};

class AudioSource : public Behaviour<AudioSource> {
 public:
  std::shared_ptr<const Sound> clip;
  float volume = 1;
  // Plays the clip once. Silent without an audio device; never an error.
  void Play();
  int playCount() const { return playCount_; }  // how often Play was called (tests)
  void ResetComputedState() override { playCount_ = 0; }

 private:
  int playCount_ = 0;
};

}  // namespace tw
