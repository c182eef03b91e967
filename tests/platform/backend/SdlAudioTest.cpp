// SPDX-License-Identifier: MIT
// Sound on SDL2_mixer: silent without a device, fire and forget with one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/SoundSynth.h"
#include "platform/backend/SdlAudio.h"

namespace tw {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied into a std::string before setenv runs, because the pointer from
    // getenv may not survive a change to the environment.
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      // A variable that was absent is removed again, not set to an empty string, since code
      // reading it can tell the two apart.
      unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// Long enough that no machine, however slow, reaches its end during a test.
std::shared_ptr<const Sound> LongTone() {
  Voice v;
  v.startHz = v.endHz = 220;
  v.seconds = 30;
  return Synthesize({v}, 8000);
}

TEST(SdlAudio, MutedOpensNoDeviceAndPlaysNothing) {
  Engine engine;
  auto audio = SdlAudio::Create(engine, true);
  EXPECT_EQ(engine.systems().audio, audio.get());
  EXPECT_FALSE(audio->HasDevice());
  auto sound = LongTone();
  audio->Play(sound, 1);
  EXPECT_EQ(audio->PlayingCount(), 0);
  EXPECT_EQ(sound.use_count(), 1) << "nothing keeps a sound it will not play";
  audio.reset();
  EXPECT_EQ(engine.systems().audio, nullptr) << "unregistered when it goes";
}

TEST(SdlAudio, NoUsableDriverFallsBackToSilence) {
  // A driver that does not exist stands in for a machine without a sound card.
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  Engine engine;
  auto audio = SdlAudio::Create(engine, false);
  ASSERT_TRUE(audio->HasDevice());
  EXPECT_TRUE(audio->IsDummyDevice());
  auto sound = LongTone();
  audio->Play(sound, 0.5f);
  EXPECT_EQ(audio->PlayingCount(), 1) << "the silent device still plays";
}

class SdlAudioPlaying : public ::testing::Test {
 protected:
  // Member order matters here. The driver name must be in the environment before audio_ is
  // created, and destruction runs in reverse: audio_ goes while engine_ still exists, and the old
  // driver name comes back last.
  ScopedEnv driver_{"SDL_AUDIODRIVER", "dummy"};
  Engine engine_;
  std::unique_ptr<SdlAudio> audio_ = SdlAudio::Create(engine_, false);
};

TEST_F(SdlAudioPlaying, ASoundKeepsPlayingWhenItsObjectIsDestroyed) {
  ASSERT_TRUE(audio_->HasDevice());
  SceneObject& obj = engine_.CreateObject("Speaker");
  AudioSource& source = obj.AddComponent<AudioSource>();
  source.clip = LongTone();
  // A weak pointer adds no owner, so expired() shows whether anything besides the test still holds
  // the sound.
  std::weak_ptr<const Sound> watch = source.clip;
  source.Play();
  Destroy(obj);
  // Running frames lets the destruction take effect. The check that follows proves that the object
  // is gone, so its clip member can't be what keeps the sound alive.
  engine_.RunFrames(3);
  ASSERT_EQ(engine_.FindRoot("Speaker"), nullptr);
  EXPECT_FALSE(watch.expired()) << "the channel holds the sound";
  EXPECT_EQ(audio_->PlayingCount(), 1);

  audio_->StopAll();
  EXPECT_EQ(audio_->PlayingCount(), 0);
  EXPECT_TRUE(watch.expired()) << "a finished channel lets the sound go";
  EXPECT_EQ(audio_->CachedSounds(), 0u) << "and its converted copy with it, at the next look";
}

TEST_F(SdlAudioPlaying, ASoundIsConvertedOnceAndPlaysOnManyChannels) {
  auto sound = LongTone();
  for (int i = 0; i < 3; ++i) audio_->Play(sound, 1);
  EXPECT_EQ(audio_->PlayingCount(), 3);
  EXPECT_EQ(audio_->CachedSounds(), 1u);
  // The same tone in a separate object: a count of two shows that converted copies are kept per
  // Sound object, not per content.
  auto other = LongTone();
  audio_->Play(other, 1);
  EXPECT_EQ(audio_->CachedSounds(), 2u);
}

TEST_F(SdlAudioPlaying, WhenEveryChannelIsBusyTheNewSoundIsDropped) {
  auto sound = LongTone();
  // The tone lasts 30 seconds, so no channel frees itself during the loop and the last three calls
  // find none idle.
  for (int i = 0; i < SdlAudio::kChannels + 3; ++i) audio_->Play(sound, 1);
  EXPECT_EQ(audio_->PlayingCount(), SdlAudio::kChannels);
}

TEST_F(SdlAudioPlaying, EmptyAndBrokenSoundsAreIgnored) {
  audio_->Play(nullptr, 1);
  auto empty = std::make_shared<Sound>();
  audio_->Play(empty, 1);
  auto badRate = std::make_shared<Sound>();
  badRate->sampleRate = 0;
  // With 100 samples present, the zero rate is the only thing that can get this sound refused.
  badRate->samples.assign(100, 1000);
  audio_->Play(badRate, 1);
  // NaN compares false with every number, so a plain range check would not catch it. The sound
  // must still take a channel.
  audio_->Play(LongTone(), NAN);
  EXPECT_EQ(audio_->PlayingCount(), 1) << "only the real sound plays (silently at NaN volume)";
}

}  // namespace
}  // namespace tw
