// SPDX-License-Identifier: MIT
#include "scenes/AboutPanel.h"

#include <string>

#include "base/BuildInfo.h"
#include "platform/BackKey.h"
#include "platform/Catalogue.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "scenes/UiStyle.h"

namespace tw {

namespace {

using namespace ui;

// Lays out a card of text once, leaves it hidden, and afterwards only switches its root on and
// off. BuildAboutPanel works from top to bottom through an AboutBuilder, whose y is the shared
// cursor: a line is placed at y and then lowers it, so the order of the calls is the order on
// screen. OpenAbout finds the root again by kPanelName among the canvas's children.
constexpr const char* kPanelName = "AboutPanel";
constexpr float kLineWidth = 900;
constexpr float kCreditSize = kSmallSize;
constexpr float kCreditStep = 56;
constexpr float kNoteSize = kSmallSize;
constexpr float kNoteStep = 48;

struct Credit {
  const char* name;
  const char* licence;
};

// What the builds ship (THIRD-PARTY-NOTICES.txt has each entry with its licence's text).
constexpr Credit kCredits[] = {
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

// The credit FreeType's licence asks for, in so many words; cut where the card needs it.
constexpr const char* kFreeTypeCredit[] = {
    "Portions of this software are copyright \u00a9",
    "The FreeType Project (www.freetype.org).",
    "All rights reserved.",
};

struct AboutBuilder {
  Engine& engine;
  SceneObject& card;
  // Vertical offset of the next line from the card's top-centre anchor; it grows more negative
  // down the card.
  float y = -50;

  // Places the label at the current y and then lowers y by the label's height: the 130-unit
  // heading at -50 leaves the next line at -180.
  Text& Line(const std::string& name, std::string text, float size, float height,
             Color color = kInk, bool bold = false) {
    Text& label = Label(engine, card, name, std::move(text), size, color, kTopCentre, {0, y},
                        {kLineWidth, height}, bold);
    y -= height;
    return label;
  }
  // Uses up 112 units in all: a gap of 30, the title's 76 and 6 more below it.
  void Section(const std::string& name, const std::string& title) {
    y -= 30;
    Line(name, title, 52, 76, kAccent, true);
    y -= 6;
  }
  void Credits() {
    int n = 0;
    for (const Credit& credit : kCredits) {
      // The name and the licence hang from the row, not from the card, so y is lowered once for
      // the pair. Nine credits of 56 units take 504.
      SceneObject& row = Element(engine, card, "Credit" + std::to_string(n++), kTopCentre, {0, y},
                                 {kLineWidth, kCreditStep});
      Text& name = Label(engine, row, "Name", credit.name, kCreditSize, kInk, {0, 0.5f}, {0, 0},
                         {300, 52}, true);
      name.alignment = TextAlign::LEFT;
      Text& licence = Label(engine, row, "Licence", credit.licence, kCreditSize, kInkSoft,
                            {1, 0.5f}, {0, 0}, {640, 52});
      licence.alignment = TextAlign::RIGHT;
      y -= kCreditStep;
    }
  }
};

}  // namespace

SceneObject& BuildAboutPanel(Engine& engine, SceneObject& canvas,
                             ComponentHandle<AudioSource> click) {
  SceneObject& card = ShadedCard(engine, canvas, kPanelName);
  // Showing and hiding act on this parent, not on the card that holds the text.
  SceneObject& panel = *card.Parent();
  panel.AddComponent<ClosesOnBack>();  // the back key hides it, as its Close button does

  AboutBuilder b{engine, card};
  b.Line("Heading", Tr("About"), kHeadingSize, 130, kInk, true);
  b.Line("Version", Tr("Tiltwick version {1}", GameVersion()), kBodySize, 64);
  b.y -= 10;
  b.Line("Licence", "MIT licence", kBodySize, 60, kInk, true);
  b.Line("Copyright", CopyrightLine(), kCreditSize, 54, kInkSoft);

  b.Section("CreditsHeading", Tr("Credits"));
  b.Credits();
  b.y -= 10;
  int n = 0;
  // These lines do not go through Tr, so the wording stays the same in every language.
  for (const char* line : kFreeTypeCredit) {
    b.Line("FreeTypeCredit" + std::to_string(n++), line, kNoteSize, kNoteStep, kInkSoft);
  }

  b.Section("NoticesHeading", Tr("Full notices"));
  b.Line("NoticesPackage", Tr("In the installed package:"), kCreditSize, 50, kInkSoft);
  b.Line("NoticesPackagePath", "/usr/share/doc/tiltwick/copyright", kCreditSize, 50);
  b.y -= 8;
  b.Line("NoticesSite", Tr("On the web site: {1}", "THIRD-PARTY-NOTICES.txt"), kCreditSize, 50);

  // The button's callback runs long after this function has returned, so it keeps handles and
  // looks each one up at the press; whichever is gone is skipped.
  ObjectHandle handle(panel);
  MakeButton(engine, card, "Close", Tr("Close"), kSecondary, kInk, kBottomCentre, {0, 60},
             {420, 136}, [handle, click](SceneObject&) {
               if (AudioSource* c = click.Get()) c->Play();
               if (SceneObject* p = handle.Get()) p->SetActive(false);
             });
  panel.SetActive(false);
  return panel;
}

// Nothing is rebuilt here: the texts are those translated when the panel was built.
void OpenAbout(SceneObject& canvas) {
  if (SceneObject* panel = canvas.FindChild(kPanelName)) panel->SetActive(true);
}

}  // namespace tw
