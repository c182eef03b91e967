// SPDX-License-Identifier: MIT
// Sound on SDL2_mixer. Sounds play fire and forget: a playing channel holds its own
// reference to the sound and to the converted samples, so a sound keeps playing when the
// object that started it is hidden or destroyed.
//
// With no sound card the mixer is opened on SDL's dummy driver (silence, the channels
// still run); when even that fails, or when muted, no device is opened and Play does
// nothing. Neither is an error.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/Systems.h"

namespace tw {

class Engine;

class SdlAudio : public AudioSystem {
 public:
  static constexpr int kChannels = 16;

  // Opens the mixer (unless `mute`) and registers in engine.systems().audio. The engine must
  // outlive the returned object; destroying it unregisters it and closes the device.
  static std::unique_ptr<SdlAudio> Create(Engine& engine, bool mute);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Converts the sound to the device's format once (kept while the sound lives) and plays
  // it on a free channel at volume 0..1. Dropped when every channel is busy.
  void Play(std::shared_ptr<const Sound> sound, float volume) override;
  // Loops hold a channel each until stopped; they start silent. The id is the channel.
  int StartLoop(std::shared_ptr<const Sound> sound) override;
  void SetLoopVolume(int id, float volume) override;
  void StopLoop(int id) override;

  bool HasDevice() const;      // a mixer is open (maybe on the silent dummy driver)
  bool IsDummyDevice() const;  // opened on the dummy driver for want of a sound card
  // Channels still holding a sound; finished channels are let go first.
  int PlayingCount();
  std::size_t CachedSounds() const;
  // Lets go of the sounds of finished channels (also done by every Play).
  void ReleaseFinished();
  void StopAll();

 private:
  struct Impl;
  SdlAudio(Engine& engine, std::unique_ptr<Impl> impl);

  Engine& engine_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tw
