// SPDX-License-Identifier: MIT
#include "platform/Audio.h"

#include "platform/Engine.h"

namespace tw {

void AudioSource::Play() {
  ++playCount_;
  if (!clip) return;
  Engine& engine = gameObject().engine();
  // The player's volume and sound switch apply to every sound; off means nothing plays.
  float scaled = volume * engine.settings().SoundScale();
  if (!(scaled > 0)) return;
  if (AudioSystem* audio = engine.systems().audio) audio->Play(clip, scaled);
}

}  // namespace tw
