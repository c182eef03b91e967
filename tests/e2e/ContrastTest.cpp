// SPDX-License-Identifier: MIT
// Every text the player can read stands out from what is drawn behind it: the background
// is read from the rendered frame (the commonest colour in the text's rectangle that is not
// the text's own), the ink is the text's colour over it. 4.5:1 for body text, 3:1 for large
// text (as a phone shows the 1080 x 1920 design at 360 x 640 points: 24 points, or 18.7
// bold). The stars of a level's record are pictures, held to 3:1.
#include <cmath>
#include <map>
#include <tuple>

#include "E2EKit.h"
#include "platform/UI.h"
#include "scenes/LevelStars.h"
#include "scenes/SettingsPanel.h"

namespace tw::e2e {
namespace {

double Channel(float c) {
  double v = static_cast<double>(c);
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
double Luminance(Color c) {
  return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b);
}
double Contrast(Color a, Color b) {
  double la = Luminance(a);
  double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
Color Over(Color top, Color under) {
  float a = top.a;
  return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a),
          top.b * a + under.b * (1 - a), 1};
}

template <class T>
void Collect(const SceneObject& obj, std::vector<T*>& out) {
  if (!obj.ActiveInHierarchy()) return;
  if (auto* c = obj.GetComponent<T>()) out.push_back(c);
  for (const auto& child : obj.Children()) Collect(*child, out);
}

class ContrastTest : public E2ETest {
 protected:
  // The frame as drawn now.
  PixelRect Frame() {
    Engine& engine = game().engine();
    engine.RequestRender();
    game().Frames(1);
    PixelRect frame;
    const Camera& cam = engine.mainCamera();
    EXPECT_TRUE(engine.ReadPixels(0, 0, cam.pixelWidth, cam.pixelHeight, frame));
    return frame;
  }
  // The commonest colour of `frame` inside `obj`'s rectangle, leaving out pixels near `ink`.
  Color Behind(const PixelRect& frame, const SceneObject& obj, Color ink) {
    const Camera& cam = game().engine().mainCamera();
    ScreenRect r = RectOnScreen(obj, cam.pixelWidth, cam.pixelHeight);
    std::map<std::tuple<int, int, int>, int> counts;
    for (int y = static_cast<int>(r.y) + 1; y < static_cast<int>(r.y + r.height) - 1; ++y) {
      for (int x = static_cast<int>(r.x) + 1; x < static_cast<int>(r.x + r.width) - 1; ++x) {
        if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) continue;
        Color c = frame.At(x, y);
        if (Contrast(c, ink) < 1.3) continue;
        ++counts[{std::lround(c.r * 255), std::lround(c.g * 255), std::lround(c.b * 255)}];
      }
    }
    std::tuple<int, int, int> best{};
    int most = -1;
    for (const auto& [rgb, n] : counts) {
      if (n > most) most = n, best = rgb;
    }
    return {static_cast<float>(std::get<0>(best)) / 255,
            static_cast<float>(std::get<1>(best)) / 255,
            static_cast<float>(std::get<2>(best)) / 255, 1};
  }
  // Whether any pixel inside `obj`'s rectangle is drawn in `ink`.
  bool Drawn(const PixelRect& frame, const SceneObject& obj, Color ink) {
    const Camera& cam = game().engine().mainCamera();
    ScreenRect r = RectOnScreen(obj, cam.pixelWidth, cam.pixelHeight);
    for (int y = std::max(0, static_cast<int>(r.y));
         y < std::min(frame.height, static_cast<int>(r.y + r.height)); ++y) {
      for (int x = std::max(0, static_cast<int>(r.x));
           x < std::min(frame.width, static_cast<int>(r.x + r.width)); ++x) {
        Color c = frame.At(x, y);
        if (std::fabs(c.r - ink.r) + std::fabs(c.g - ink.g) + std::fabs(c.b - ink.b) < 0.06f)
          return true;
      }
    }
    return false;
  }
  // Every shown text on the screen as it is now, and every star of a record.
  void ExpectReadable(const std::string& screen) {
    PixelRect frame = Frame();
    std::vector<Text*> texts;
    for (const auto& root : game().engine().Roots()) Collect(*root, texts);
    int checked = 0;
    for (Text* t : texts) {
      if (t->text.empty() || !t->shown || t->color.a <= 0) continue;
      const Color behind = Behind(frame, t->gameObject(), Over(t->color, Color{0, 0, 0, 1}));
      const Color ink = Over(t->color, behind);
      // Under a panel's shade a text is not drawn in its colour: it is not there to be read.
      if (!Drawn(frame, t->gameObject(), ink)) continue;
      const double ratio = Contrast(ink, behind);
      const bool large = t->fontSize >= 72 || (t->bold && t->fontSize >= 56);
      EXPECT_GE(ratio, large ? 3.0 : 4.5)
          << screen << ": \"" << t->text << "\" (" << t->gameObject().name << ", size "
          << t->fontSize << ")";
      ++checked;
    }
    // A record's stars, won and not, on their tile.
    std::vector<LevelStars*> records;
    for (const auto& root : game().engine().Roots()) Collect(*root, records);
    for (LevelStars* stars : records) {
      const UIImage* tile = stars->GetComponent<UIImage>();
      ASSERT_NE(tile, nullptr);
      for (Color star : {stars->won, stars->missing}) {
        EXPECT_GE(Contrast(Over(star, tile->color), tile->color), 3.0)
            << screen << ": a star of " << stars->gameObject().name << " (alpha " << star.a << ")";
      }
      ++checked;
    }
    EXPECT_GT(checked, 0) << screen;
  }
};

TEST_F(ContrastTest, EveryTextOnEveryScreen) {
  Start(0);
  ExpectReadable("front screen");
  ASSERT_TRUE(game().Click("Settings"));
  SettingsView* view = game().Get("SettingsPanel").GetComponent<SettingsView>();
  for (const char* row : {"Sound", "Keyboard"}) {
    ASSERT_TRUE(game().Click("SettingsPanel/Card/Tabs/" + view->SectionOf(row)));
    ExpectReadable(std::string("settings, the tab of ") + row);
  }
  ASSERT_TRUE(game().Click("SettingsPanel/Card/Close"));

  Start(1);
  ASSERT_TRUE(game().Click("0"));
  ExpectReadable("in play");
  ASSERT_TRUE(game().Click("UI/ReturnMenu/Pause"));
  ExpectReadable("pause");
  ASSERT_TRUE(game().Click("UI/Pause/Card/Resume"));
  Roll(1);
  ASSERT_TRUE(ShownWithin("LevelComplete", 20));
  game().Frames(30);
  ExpectReadable("level complete");
  // The grid with a level done (its stars), the next one open and the rest locked: the mode
  // opened again on the saved win.
  Start(1);
  ASSERT_TRUE(game().IsShown("SelectLevel"));
  ExpectReadable("level grid");
}

}  // namespace
}  // namespace tw::e2e
