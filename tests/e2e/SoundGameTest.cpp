// SPDX-License-Identifier: MIT
// What the player hears in the real scenes: the rolling ball fades at pause and resume
// instead of cutting, its pitch rises with its speed, and every button and toggle ticks.
#include <algorithm>
#include <map>

#include "E2EKit.h"
#include "pieces/BallFeel.h"
#include "platform/Audio.h"
#include "platform/Systems.h"
#include "scenes/SettingsPanel.h"
#include "scenes/Sounds.h"

namespace tw::e2e {
namespace {

// Stands in for the sound device: every sound played, and each loop's volume as it is set.
class Speakers : public AudioSystem {
 public:
  std::vector<const Sound*> played;
  std::map<int, const Sound*> loops;
  std::map<int, float> volume;
  std::vector<int> stopped;

  void Play(std::shared_ptr<const Sound> sound, float) override { played.push_back(sound.get()); }
  int StartLoop(std::shared_ptr<const Sound> sound) override {
    int id = next_++;
    loops[id] = sound.get();
    volume[id] = 0;
    return id;
  }
  void SetLoopVolume(int id, float v) override { volume[id] = v; }
  void StopLoop(int id) override { stopped.push_back(id); }

  float Total() const {
    float sum = 0;
    for (const auto& [id, v] : volume) sum += v;
    return sum;
  }
  int Clicks() const {
    return static_cast<int>(std::count(played.begin(), played.end(), ButtonClickSound().get()));
  }

 private:
  int next_ = 0;
};

class SoundGameTest : public E2ETest {
 protected:
  void TearDown() override {
    if (driver_) game().engine().systems().audio = nullptr;
    E2ETest::TearDown();
  }
  // Level 2 of the test pack open: no exit, so the ball rolls on to the far wall.
  void OpenTheLevelWithoutExit() {
    Start(1);
    game().engine().prefs().SetInt("level", 1);
    Restart();
    Start(1);
  }
  Speakers& Listen() {
    game().engine().systems().audio = &speakers_;
    return speakers_;
  }
  Speakers speakers_;
};

TEST_F(SoundGameTest, PausingFadesTheRollOutAndResumingFadesItBackIn) {
  OpenTheLevelWithoutExit();
  Speakers& heard = Listen();
  ASSERT_TRUE(game().Click("1"));
  Roll(1);
  game().Frames(8);
  const float rolling = heard.Total();
  ASSERT_GT(rolling, 0.1f);
  ASSERT_TRUE(game().Click("UI/ReturnMenu/Pause"));
  // Frame by frame the roll goes down in steps, never all at once, and is silent soon.
  std::vector<float> out{heard.Total()};
  for (int i = 0; i < 15; ++i) {
    game().Frames(1);
    out.push_back(heard.Total());
  }
  EXPECT_GT(out.front(), 0.5f * rolling) << "cut at the pause";
  for (std::size_t i = 1; i < out.size(); ++i) {
    EXPECT_LE(out[i], out[i - 1] + 1e-6f);
    EXPECT_LE(out[i - 1] - out[i], 0.25f * rolling) << "a step of the fade at frame " << i;
  }
  EXPECT_EQ(out.back(), 0.0f) << "silent within 0.3 s";
  EXPECT_TRUE(heard.stopped.empty()) << "paused, the loops wait rather than end";

  ASSERT_TRUE(game().Click("UI/Pause/Card/Resume"));
  std::vector<float> in{heard.Total()};
  for (int i = 0; i < 15; ++i) {
    game().Frames(1);
    in.push_back(heard.Total());
  }
  EXPECT_LT(in.front(), 0.5f * rolling) << "back at once";
  EXPECT_GT(in.back(), 0.5f * rolling) << "back within 0.3 s";
}

TEST_F(SoundGameTest, TheRollsPitchRisesWithTheSpeed) {
  OpenTheLevelWithoutExit();
  Speakers& heard = Listen();
  ASSERT_TRUE(game().Click("1"));
  // Where the roll's loudness sits among the loops (0: lowest pitch), as the ball speeds up.
  const std::vector<std::shared_ptr<const Sound>> bands = RollSounds();
  auto pitch = [&] {
    float weight = 0;
    float at = 0;
    for (const auto& [id, v] : heard.volume) {
      auto band = std::find_if(bands.begin(), bands.end(),
                               [&, id = id](const auto& b) { return b.get() == heard.loops[id]; });
      weight += v * v;
      at += v * v * static_cast<float>(band - bands.begin());
    }
    return weight > 0 ? at / weight : -1.0f;
  };
  Roll(0.3f);
  game().Frames(40);
  const float slow = pitch();
  Roll(1);
  game().Frames(40);
  const float fast = pitch();
  EXPECT_GE(slow, 0);
  EXPECT_GT(fast, slow + 0.3f);
}

// Each press ticks once, including the one that turns the sound back on (heard after it)
// and the one that turns it off (heard before it).
TEST_F(SoundGameTest, EveryToggleTicksEvenTheSoundSwitch) {
  Start(0);
  Speakers& heard = Listen();
  ASSERT_TRUE(game().Click("Settings"));
  SettingsView* view = game().Get("SettingsPanel").GetComponent<SettingsView>();
  ASSERT_TRUE(game().Click("SettingsPanel/Card/Tabs/" + view->SectionOf("Sound")));
  for (bool on : {false, true, false, true}) {
    int before = heard.Clicks();
    ASSERT_TRUE(game().Click("SettingsPanel/Card/Sound/Toggle"));
    EXPECT_EQ(game().engine().settings().soundOn, on);
    EXPECT_EQ(heard.Clicks(), before + 1) << (on ? "turning the sound on" : "turning it off");
  }
}

}  // namespace
}  // namespace tw::e2e
