// SPDX-License-Identifier: MIT
// The About panel through the real front screen: reached by pointer and by gamepad, what it
// says of the game and of the work it is built on, and the two ways it closes.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "platform/UI.h"
#include "platform/backend/Version.h"
#include "support/GameDriver.h"

namespace tw::testing {
namespace {

class AboutPanelTest : public ::testing::Test {
 protected:
  AboutPanelTest() {
    game.Boot(0);
    game.Frames(2);
  }

  std::string TextOf(const std::string& path) const {
    SceneObject* obj = game.Find("AboutPanel/Card/" + path);
    Text* text = obj ? obj->GetComponent<Text>() : nullptr;
    EXPECT_NE(text, nullptr) << path;
    return text ? text->text : "";
  }

  GameDriver game;
};

// The first "Copyright" line of the licence at the repository's root.
std::string LicenceCopyrightLine() {
  std::ifstream licence(std::string(TILTWICK_LEVELS_DIR) + "/../../LICENSE");
  std::string line;
  while (std::getline(licence, line)) {
    if (line.rfind("Copyright ", 0) == 0) return line;
  }
  ADD_FAILURE() << "LICENSE has no copyright line";
  return "";
}

TEST_F(AboutPanelTest, SaysTheVersionTheLicenceAndTheCopyrightOfTheLicenceFile) {
  ASSERT_FALSE(game.IsShown("AboutPanel"));
  ASSERT_TRUE(game.Click("About"));
  ASSERT_TRUE(game.IsShown("AboutPanel"));
  EXPECT_EQ(TextOf("Version"), std::string("Tiltwick version ") + TiltwickVersion())
      << "the version --version prints";
  EXPECT_EQ(TextOf("Licence"), "MIT licence");
  EXPECT_EQ(TextOf("Copyright"), LicenceCopyrightLine());
}

TEST_F(AboutPanelTest, CreditsEachLibraryWithItsLicenceAndFreeTypeInItsOwnWords) {
  ASSERT_TRUE(game.Click("About"));
  struct Credit {
    const char* name;
    const char* licence;
  };
  const Credit credits[] = {
      {"SDL2", "zlib licence"},
      {"SDL2_ttf", "zlib licence"},
      {"SDL2_mixer", "zlib licence"},
      {"FreeType", "FreeType Licence (FTL)"},
      {"zlib", "zlib licence"},
      {"libspng", "BSD-2-Clause and libpng licences"},
      {"Box2D", "MIT licence"},
      {"nlohmann-json", "MIT licence"},
      {"DejaVu fonts", "Bitstream Vera licence"},
  };
  int row = 0;
  for (const Credit& credit : credits) {
    SCOPED_TRACE(credit.name);
    const std::string path = "Credit" + std::to_string(row++);
    EXPECT_EQ(TextOf(path + "/Name"), credit.name);
    EXPECT_EQ(TextOf(path + "/Licence"), credit.licence);
  }
  EXPECT_EQ(game.Find("AboutPanel/Card/Credit" + std::to_string(row)), nullptr)
      << "no credit beyond those";

  std::string freeType;
  for (int line = 0; line < 3; ++line) {
    freeType += (line ? " " : "") + TextOf("FreeTypeCredit" + std::to_string(line));
  }
  EXPECT_EQ(freeType,
            "Portions of this software are copyright \u00a9 The FreeType Project "
            "(www.freetype.org). All rights reserved.");
  EXPECT_EQ(TextOf("NoticesPackagePath"), "/usr/share/doc/tiltwick/copyright");
  EXPECT_EQ(TextOf("NoticesSite"), "On the web site: THIRD-PARTY-NOTICES.txt");
}

TEST_F(AboutPanelTest, ClosesByItsButtonAndByTheBackKeyLeavingTheFrontScreen) {
  struct Case {
    const char* way;
    void (*close)(GameDriver&);
  };
  const Case cases[] = {
      {"Close button", [](GameDriver& g) { ASSERT_TRUE(g.Click("AboutPanel/Card/Close")); }},
      {"Escape", [](GameDriver& g) { g.PressPause(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    ASSERT_TRUE(game.Click("About"));
    ASSERT_TRUE(game.IsShown("AboutPanel"));
    c.close(game);
    EXPECT_FALSE(game.IsShown("AboutPanel"));
    EXPECT_TRUE(game.IsShown("Front"));
    EXPECT_EQ(game.engine().scenes().ActiveIndex(), 0);
  }
}

// Steers the focus the way a player would, a step at a time towards the About button, along
// whichever way it lies further. The moves it takes depend on the buttons the build has (a
// store link sits under the grid), the arrival must not.
TEST_F(AboutPanelTest, AGamepadReachesItOpensItAndClosesIt) {
  game.Navigate(NavDirection::DOWN);
  ASSERT_EQ(game.Focused(), "Play") << "the first move shows the focus";
  const Vec2 about = game.Get("Front/About").GetComponent<RectTransform>()->anchoredPosition;
  for (int move = 0; move < 6 && game.Focused() != "About"; ++move) {
    SceneObject* focused = game.Find("Front/" + game.Focused());
    ASSERT_NE(focused, nullptr) << game.Focused() << " is not on the front screen";
    const Vec2 at = focused->GetComponent<RectTransform>()->anchoredPosition;
    const Vec2 way{about.x - at.x, about.y - at.y};
    if (std::fabs(way.y) >= std::fabs(way.x)) {
      game.Navigate(way.y < 0 ? NavDirection::DOWN : NavDirection::UP);
    } else {
      game.Navigate(way.x > 0 ? NavDirection::RIGHT : NavDirection::LEFT);
    }
  }
  ASSERT_EQ(game.Focused(), "About");
  game.PressSubmit();
  ASSERT_TRUE(game.IsShown("AboutPanel"));
  game.Frames(1);
  EXPECT_EQ(game.Focused(), "Close") << "the panel's one button takes the focus";
  game.PressSubmit();
  EXPECT_FALSE(game.IsShown("AboutPanel"));
}

}  // namespace
}  // namespace tw::testing
