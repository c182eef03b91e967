// SPDX-License-Identifier: MIT
#include "platform/backend/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "platform/Audio.h"
#include "platform/Engine.h"

namespace tw {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChunkSize = 1024;
constexpr int kLoopFadeOutMs = 80;

// Samples in the device's format. Mix_QuickLoad_RAW keeps a pointer into `bytes`, so the
// chunk is freed before the bytes, and both stay alive while any channel plays them.
struct Converted {
  std::vector<Uint8> bytes;
  Mix_Chunk* chunk = nullptr;
  Converted() = default;
  Converted(const Converted&) = delete;
  Converted& operator=(const Converted&) = delete;
  ~Converted() {
    if (chunk) Mix_FreeChunk(chunk);  // halts any channel still on it
  }
};

}  // namespace

struct SdlAudio::Impl {
  enum class Opened { NONE, REAL, DUMMY };
  Opened opened = Opened::NONE;
  bool subsystemUp = false;  // our reference on SDL's audio subsystem
  int frequency = kFrequency;
  Uint16 format = AUDIO_S16SYS;
  int channels = 2;

  struct CacheEntry {
    std::weak_ptr<const Sound> sound;  // a new Sound at a reused address is not this one
    std::shared_ptr<Converted> data;
  };
  std::map<const Sound*, CacheEntry> cache;
  struct Playing {
    std::shared_ptr<const Sound> sound;
    std::shared_ptr<Converted> data;
    bool loop = false;
  };
  std::vector<Playing> playing = std::vector<Playing>(kChannels);

  bool OpenMixer() {
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSize) != 0) return false;
    Mix_QuerySpec(&frequency, &format, &channels);
    Mix_AllocateChannels(kChannels);
    return true;
  }

  void Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      // A driver that lists no output device has no sound card behind it; opening it
      // anyway only fills stderr with the sound library's complaints. (-1: it cannot
      // list its devices, so it is worth a try.)
      if (SDL_GetNumAudioDevices(0) != 0 && OpenMixer()) {
        opened = Opened::REAL;
        subsystemUp = true;
        return;
      }
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // No sound card: SDL's audio init succeeds but the mixer cannot open a device. Carry
    // on with the dummy driver so that channels still start and finish, in silence. The
    // override beats an SDL_AUDIODRIVER naming a driver that does not work here.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      subsystemUp = true;
      if (OpenMixer()) opened = Opened::DUMMY;
    }
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  }

  void Close() {
    if (opened != Opened::NONE) {
      Mix_HaltChannel(-1);
      playing.assign(playing.size(), Playing{});
      cache.clear();  // frees the chunks while the mixer is still open
      Mix_CloseAudio();
    }
    if (subsystemUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemUp = false;
    opened = Opened::NONE;
  }

  std::shared_ptr<Converted> Convert(const Sound& sound) {
    auto out = std::make_shared<Converted>();
    int srcLen = static_cast<int>(sound.samples.size() * sizeof(std::int16_t));
    SDL_AudioCVT cvt;
    int needed = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, sound.sampleRate, format,
                                   static_cast<Uint8>(channels), frequency);
    if (needed < 0) return nullptr;
    out->bytes.resize(static_cast<std::size_t>(srcLen) *
                      static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(out->bytes.data(), sound.samples.data(), static_cast<std::size_t>(srcLen));
    if (needed > 0) {
      cvt.buf = out->bytes.data();
      cvt.len = srcLen;
      if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
      out->bytes.resize(static_cast<std::size_t>(cvt.len_cvt));
    } else {
      out->bytes.resize(static_cast<std::size_t>(srcLen));
    }
    out->chunk = Mix_QuickLoad_RAW(out->bytes.data(), static_cast<Uint32>(out->bytes.size()));
    return out->chunk ? out : nullptr;
  }

  std::shared_ptr<Converted> Lookup(const std::shared_ptr<const Sound>& sound) {
    auto it = cache.find(sound.get());
    if (it != cache.end()) return it->second.data;
    std::shared_ptr<Converted> data = Convert(*sound);
    if (data) cache[sound.get()] = {sound, data};
    return data;
  }

  void ReleaseFinished() {
    for (std::size_t i = 0; i < playing.size(); ++i) {
      // Polled rather than Mix_ChannelFinished: that callback runs on the audio thread.
      if (playing[i].sound && !playing[i].loop && Mix_Playing(static_cast<int>(i)) == 0) {
        playing[i] = {};
      }
    }
    // Forget sounds nobody holds any more; the scenes synthesize new ones on every load.
    for (auto it = cache.begin(); it != cache.end();) {
      it = it->second.sound.expired() ? cache.erase(it) : std::next(it);
    }
  }
};

std::unique_ptr<SdlAudio> SdlAudio::Create(Engine& engine, bool mute) {
  auto impl = std::make_unique<Impl>();
  if (!mute) impl->Open();
  return std::unique_ptr<SdlAudio>(new SdlAudio(engine, std::move(impl)));
}

SdlAudio::SdlAudio(Engine& engine, std::unique_ptr<Impl> impl)
    : engine_(engine), impl_(std::move(impl)) {
  engine_.systems().audio = this;
}

SdlAudio::~SdlAudio() {
  if (engine_.systems().audio == this) engine_.systems().audio = nullptr;
  impl_->Close();
}

bool SdlAudio::HasDevice() const { return impl_->opened != Impl::Opened::NONE; }
bool SdlAudio::IsDummyDevice() const { return impl_->opened == Impl::Opened::DUMMY; }
std::size_t SdlAudio::CachedSounds() const { return impl_->cache.size(); }

void SdlAudio::ReleaseFinished() {
  if (HasDevice()) impl_->ReleaseFinished();
}

int SdlAudio::PlayingCount() {
  ReleaseFinished();
  return static_cast<int>(std::count_if(impl_->playing.begin(), impl_->playing.end(),
                                        [](const Impl::Playing& p) { return p.sound != nullptr; }));
}

void SdlAudio::StopAll() {
  if (HasDevice()) Mix_HaltChannel(-1);
}

namespace {
int MixVolume(float volume) {
  float v = volume > 0 ? std::min(volume, 1.0f) : 0.0f;  // NaN reads as silent
  return static_cast<int>(v * MIX_MAX_VOLUME + 0.5f);
}
}  // namespace

int SdlAudio::StartLoop(std::shared_ptr<const Sound> sound) {
  if (!HasDevice() || !sound || sound->samples.empty() || sound->sampleRate <= 0) return -1;
  impl_->ReleaseFinished();
  std::shared_ptr<Converted> data = impl_->Lookup(sound);
  if (!data) return -1;
  int channel = -1;
  for (int i = 0; i < kChannels && channel < 0; ++i) {
    if (!impl_->playing[static_cast<std::size_t>(i)].sound && Mix_Playing(i) == 0) channel = i;
  }
  if (channel < 0) return -1;
  Mix_Volume(channel, 0);
  if (Mix_PlayChannel(channel, data->chunk, -1) < 0) return -1;
  impl_->playing[static_cast<std::size_t>(channel)] = {std::move(sound), std::move(data), true};
  return channel;
}

void SdlAudio::SetLoopVolume(int id, float volume) {
  if (id < 0 || id >= kChannels || !impl_->playing[static_cast<std::size_t>(id)].loop) return;
  Mix_Volume(id, MixVolume(volume));
}

void SdlAudio::StopLoop(int id) {
  if (id < 0 || id >= kChannels || !impl_->playing[static_cast<std::size_t>(id)].loop) return;
  // Faded out, not cut: a loop halted mid-wave is heard as a pop. The channel keeps its
  // sound until the fade is over, then ReleaseFinished lets it go like any played sound.
  if (Mix_FadeOutChannel(id, kLoopFadeOutMs) == 0) Mix_HaltChannel(id);
  impl_->playing[static_cast<std::size_t>(id)].loop = false;
}

void SdlAudio::Play(std::shared_ptr<const Sound> sound, float volume) {
  if (!HasDevice() || !sound || sound->samples.empty() || sound->sampleRate <= 0) return;
  impl_->ReleaseFinished();
  std::shared_ptr<Converted> data = impl_->Lookup(sound);
  if (!data) return;
  // Pick the channel ourselves so its volume is set before the first sample plays.
  int channel = -1;
  for (int i = 0; i < kChannels && channel < 0; ++i) {
    if (!impl_->playing[static_cast<std::size_t>(i)].sound && Mix_Playing(i) == 0) channel = i;
  }
  if (channel < 0) return;  // every channel busy: a short effect is not worth cutting another
  Mix_Volume(channel, MixVolume(volume));
  if (Mix_PlayChannel(channel, data->chunk, 0) < 0) return;
  impl_->playing[static_cast<std::size_t>(channel)] = {std::move(sound), std::move(data)};
}

}  // namespace tw
