// SPDX-License-Identifier: MIT
// tiltwick-sound-levels: plays every sound of the game through the game's own sound backend,
// one after the other with silence between, at the volume the game plays it at (the
// player's volume at 100%), then reads back what the device played and prints each sound's
// peak and RMS in dBFS as a Markdown table (docs/sound.md).
//
// Run it on SDL's disk driver, which writes what it plays to a file instead of a speaker:
//   SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/tmp/sound.raw tiltwick-sound-levels
// It takes real time: about as long as the sounds themselves.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "pieces/BallFeel.h"
#include "platform/Engine.h"
#include "platform/SoundLevel.h"
#include "platform/backend/SdlAudio.h"
#include "scenes/Sounds.h"

namespace {

struct Played {
  const char* name;
  std::shared_ptr<const tw::Sound> sound;
  float volume;
  bool loop = false;
};

constexpr double kGapSeconds = 0.5;
constexpr double kLoopSeconds = 2.5;
constexpr int kRate = 44100;  // the backend opens the device at this rate, in stereo

// The stretches of the recording that are not silence, in order: each is one sound.
std::vector<std::pair<std::size_t, std::size_t>> Segments(const std::vector<std::int16_t>& x) {
  std::vector<std::pair<std::size_t, std::size_t>> out;
  const std::size_t frames = x.size() / 2;
  const auto gap = static_cast<std::size_t>(0.2 * kRate);
  std::size_t start = 0;
  std::size_t last = 0;
  bool in = false;
  for (std::size_t f = 0; f < frames; ++f) {
    if (std::abs(x[2 * f]) > 2) {
      if (!in) start = f;
      in = true;
      last = f;
    } else if (in && f - last > gap) {
      out.emplace_back(start, last + 1);
      in = false;
    }
  }
  if (in) out.emplace_back(start, last + 1);
  return out;
}

}  // namespace

int main() {
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  const char* file = std::getenv("SDL_DISKAUDIOFILE");
  if (!driver || std::string(driver) != "disk" || !file) {
    std::fprintf(stderr,
                 "tiltwick-sound-levels: run with SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=FILE\n");
    return 2;
  }
  const float keysTop = tw::BallFeel::kRollVolume * tw::BallFeel::RollLoudness(5.5f);
  const std::vector<Played> sounds = {
      {"button click", tw::ButtonClickSound(), tw::kClickVolume},
      {"level done", tw::ExitSound(), 1},
      {"teleport", tw::TeleportSound(), 1},
      {"time boost", tw::TimeBoostSound(), 1},
      {"key", tw::KeySound(), 1},
      {"out of time", tw::AlarmSound(), 1},
      {"locked level", tw::LockedSound(), tw::kLockedVolume},
      {"hard knock", tw::HitSound(), tw::BallFeel::kHitVolume},
      {"soft knock (2 units/s)", tw::HitSound(),
       tw::BallFeel::kHitVolume * tw::BallFeel::HitLoudness(2)},
      {"rolling, slow (1 unit/s)", tw::RollSound(0),
       tw::BallFeel::kRollVolume * tw::BallFeel::RollLoudness(1), true},
      {"rolling, keys' top speed", tw::RollSound(1), keysTop, true},
      {"rolling, full tilt", tw::RollSound(2), tw::BallFeel::kRollVolume, true},
  };
  {
    tw::Engine engine;
    std::unique_ptr<tw::SdlAudio> audio = tw::SdlAudio::Create(engine, false);
    if (!audio->HasDevice() || audio->IsDummyDevice()) {
      std::fprintf(stderr, "tiltwick-sound-levels: the disk driver did not open\n");
      return 1;
    }
    auto wait = [](double seconds) {
      std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    };
    wait(kGapSeconds);
    for (const Played& p : sounds) {
      if (p.loop) {
        int id = audio->StartLoop(p.sound);
        audio->SetLoopVolume(id, p.volume);
        wait(kLoopSeconds);
        audio->StopLoop(id);
      } else {
        audio->Play(p.sound, p.volume);
        wait(static_cast<double>(p.sound->Seconds()));
      }
      wait(kGapSeconds);
    }
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> x(bytes.size() / 2);
  for (std::size_t i = 0; i < x.size(); ++i) {
    x[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                     (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  const auto segments = Segments(x);
  if (segments.size() != sounds.size()) {
    std::fprintf(stderr, "tiltwick-sound-levels: heard %zu sounds, played %zu\n", segments.size(),
                 sounds.size());
    return 1;
  }
  std::printf("| sound | volume | peak dBFS | RMS dBFS | loudest 0.1 s, dBFS |\n");
  std::printf("|---|---|---|---|---|\n");
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    auto [from, to] = segments[i];
    std::vector<std::int16_t> left;
    for (std::size_t f = from; f < to; ++f) left.push_back(x[2 * f]);
    tw::SoundLevel l = tw::MeasureLevel(left, kRate);
    std::printf("| %s | %.2f | %.1f | %.1f | %.1f |\n", sounds[i].name,
                static_cast<double>(sounds[i].volume), l.peakDb, l.rmsDb, l.loudestDb);
  }
  return 0;
}
