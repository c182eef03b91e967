#include "platform/Audio.h"

#include "platform/Engine.h"

namespace tw {

void AudioSource::Play() {
  ++playCount_;
  if (!clip) return;
  if (AudioSystem* audio = gameObject().engine().audio()) audio->Play(clip, volume);
}

}  // namespace tw
