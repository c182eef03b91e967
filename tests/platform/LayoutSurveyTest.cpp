// SPDX-License-Identifier: MIT
// The survey's labels at the size they are drawn: their own, the larger text's, or as the
// renderer fits them to their places; and held to the phone's floor at that size.
#include "platform/LayoutSurvey.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"

namespace tw {
namespace {

// Draws nothing; fits labels by the game's rule with letters half their size wide.
class FittingRenderer : public RenderSystem {
 public:
  void Render() override {}
  bool ReadPixels(int, int, int, int, PixelRect&) override { return false; }
  void Present() override {}
  bool IsWindowed() const override { return false; }
  bool FitLabel(std::string_view text, TextSizes sizes, float width, float height, bool,
                TextFit& out) override {
    out = FitText(text, sizes, width, height, [](std::string_view t, int pixels, int& w, int& h) {
      w = static_cast<int>(t.size()) * pixels / 2;
      h = pixels;
      return true;
    });
    return true;
  }
};

TEST(LayoutSurveyTest, LabelsAreSurveyedAtTheSizeTheyAreDrawn) {
  Engine engine;
  SceneObject& canvas = engine.CreateObject("UI");
  canvas.AddComponent<Canvas>();  // 1080 x 1920: a canvas unit is a pixel
  SceneObject& obj = engine.CreateObject("Label");
  obj.SetParent(&canvas, false);
  obj.AddComponent<RectTransform>().Anchor({0.5f, 0.5f}, {0, 0}, {300, 60});
  Text& label = obj.AddComponent<Text>();
  FittingRenderer renderer;
  struct Case {
    const char* what;
    const char* text;
    float fontSize;
    bool renderer;
    bool larger;
    float pixels;
    bool underTheFloor;  // 12 CSS px at three pixels to one
  };
  const Case cases[] = {
      {"its own size", "Play", 45, false, false, 45, false},
      {"the larger text's", "Play", 45, false, true, 56.25f, false},
      {"fitted: fits", "Play", 45, true, true, 56, false},
      {"fitted: smaller, as far as it needs", "Twelve letters", 45, true, false, 42, false},
      {"fitted: no smaller than the floor", "A much longer label", 45, true, false, 36, false},
      {"declared too small, drawn so", "Play", 30, true, false, 30, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    label.text = c.text;
    label.fontSize = c.fontSize;
    const LayoutSurvey survey = SurveyLayout(LayoutUI(engine, 1080, 1920), 1080, 1920,
                                             c.renderer ? &renderer : nullptr, c.larger);
    ASSERT_EQ(survey.texts.size(), 1u);
    EXPECT_FLOAT_EQ(survey.texts[0].pixels, c.pixels);
    EXPECT_EQ(Shortfalls(survey, PhoneFloor(3)).size(), c.underTheFloor ? 1u : 0u);
  }
}

}  // namespace
}  // namespace tw
