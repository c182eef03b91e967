// SPDX-License-Identifier: MIT
#include "scenes/HowToPlayPanel.h"

#include <memory>
#include <string>

#include "menu/Hints.h"
#include "platform/Catalogue.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/KeyMap.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"
#include "scenes/Pictures.h"
#include "scenes/UiStyle.h"

namespace tw {

namespace {

using namespace ui;

// Lays out the How to play card once, from the top down, with a running y that each block lowers.
// What depends on the device, the key map or the settings is written later, when the card is
// shown: ControlsText finds the Control lines under its own object and the Intro on the parent
// card, both by name. Those names and that nesting therefore have to stay the same in
// FillHowToPlay and in Refresh.
constexpr float kPieceRowStep = 112;
constexpr float kPictureSize = 100;
constexpr float kLineStep = 62;
// Sizes the array ControlLines fills and counts the Control objects, so a change here needs a
// matching line for every device.
constexpr int kControlLines = 3;

struct PieceLine {
  const char* name;
  // A function rather than a sprite, so the table itself draws nothing.
  std::shared_ptr<const Sprite> (*picture)();
  const char* text;
};

// The texts stay untranslated here; FillHowToPlay puts each through Tr once a language can be in
// use.
const PieceLine kPieces[] = {
    {"Ball", BallSprite, TrMark("Your ball: roll it to the exit")},
    {"Exit", ExitSprite, TrMark("The exit: roll the ball in to win")},
    {"TimeBoost", TimeBoostSprite, TrMark("Time boost: adds seconds to the clock")},
    {"Teleport", TeleportSprite, TrMark("Teleport: sends the ball to a teleport exit")},
    {"TeleportExit", TeleportExitSprite, TrMark("Teleport exit: where the ball comes out")},
    {"Key", KeySprite, TrMark("Key (Keys mode): opens the hidden exit")},
};

Text& Line(Engine& engine, SceneObject& parent, const std::string& name, std::string text, float y,
           Color color = kInk) {
  Text& label =
      Label(engine, parent, name, std::move(text), 38, color, kTopCentre, {0, y}, {900, 60});
  return label;
}

}  // namespace

namespace {

// The three lines of the controls, for the device in use (menu/Hints.h) and the player's keys.
void ControlLines(const Input& input, std::string (&lines)[kControlLines]) {
  switch (DeviceInUse(input)) {
    case SteerDevice::TILT:
      lines[0] = Tr("Tilt the device to roll the ball");
      lines[1] = Tr("Restart: pause, then Restart");
      lines[2] = Tr("Settings: tilt sensitivity and \"{1}\"", Tr("Set level here"));
      return;
    case SteerDevice::TOUCH:
      lines[0] = Tr("Drag on the board to roll the ball");
      lines[1] = Tr("Restart: pause, then Restart");
      lines[2] = Tr("Pause: the button at the top right");
      return;
    case SteerDevice::GAMEPAD:
      lines[0] = Tr("A gamepad's left stick: roll");
      lines[1] = Tr("Y: restart the level");
      lines[2] = Tr("Start: pause") + "      " + Tr("B: back");
      return;
    case SteerDevice::KEYS:
      break;
  }
  // Only KEYS gets this far. Its lines name real keys, so they depend on what the player has
  // bound.
  const KeyMap& keys = input.Tuning().keys;
  const KeyMap first = KeyMap::Defaults();
  auto same = [&](KeyAction action) {
    return keys.keys[static_cast<std::size_t>(action)] ==
           first.keys[static_cast<std::size_t>(action)];
  };
  // The stock sentence names arrows and WASD together, so one rebound direction is enough to drop
  // it. The line then says "Arrow keys" if ArrowsSteer holds, and otherwise lists the steering
  // keys.
  const bool firstSteering = same(KeyAction::STEER_UP) && same(KeyAction::STEER_DOWN) &&
                             same(KeyAction::STEER_LEFT) && same(KeyAction::STEER_RIGHT);
  lines[0] = firstSteering ? Tr("Arrow keys or WASD, or a gamepad stick: roll")
                           : Tr("{1}, or a gamepad stick: roll",
                                ArrowsSteer(keys) ? Tr("Arrow keys") : SteeringKeyNames(keys));
  lines[1] = same(KeyAction::RESTART) ? Tr("R, or a gamepad's Y: restart the level")
                                      : Tr("{1}, or a gamepad's Y: restart the level",
                                           KeysText(keys, static_cast<int>(KeyAction::RESTART)));
  // One sentence covers two actions, so both must be at their defaults. Otherwise the inner Tr
  // joins the BACK and PAUSE keys, and the outer one adds what they do.
  const std::string pause =
      same(KeyAction::PAUSE) && same(KeyAction::BACK)
          ? Tr("Escape or P: pause")
          : Tr("{1}: pause", Tr("{1} or {2}", KeysText(keys, static_cast<int>(KeyAction::BACK)),
                                KeysText(keys, static_cast<int>(KeyAction::PAUSE))));
  lines[2] = pause + "      " + Tr("F11: full screen");
}

}  // namespace

void ControlsText::Refresh() {
  std::string lines[kControlLines];
  ControlLines(gameObject().engine().input(), lines);
  for (int i = 0; i < kControlLines; ++i) {
    SceneObject* line = gameObject().FindChild("Control" + std::to_string(i));
    // A line that is missing or has no Text is skipped.
    if (Text* text = line ? line->GetComponent<Text>() : nullptr) text->text = lines[i];
  }
  // Relaxed play has no clock, so the card does not promise one.
  SceneObject* card = gameObject().Parent();
  // The intro is a sibling of this object, not a child, hence the search from the parent.
  SceneObject* intro = card ? card->FindChild("Intro") : nullptr;
  if (Text* text = intro ? intro->GetComponent<Text>() : nullptr) {
    text->text = gameObject().engine().settings().relaxed
                     ? Tr("Roll the ball into the exit: relaxed play has no clock.")
                     : Tr("Roll the ball into the exit before time runs out.");
  }
}

void PiecePicture::OnEnable() {
  UIImage* image = GetComponent<UIImage>();
  // A sprite already set is kept, so later shows don't ask for it again. draw is null until
  // FillHowToPlay assigns it, just after adding the component.
  if (image && !image->sprite && draw) image->sprite = draw();
}

void FillHowToPlay(Engine& engine, SceneObject& card) {
  Label(engine, card, "Heading", Tr("How to play"), kHeadingSize, kInk, kTopCentre, {0, -50},
        {900, 120}, true);
  // Room for a long translation's two lines.
  Label(engine, card, "Intro", Tr("Roll the ball into the exit before time runs out."), 38,
        kInkSoft, kTopCentre, {0, -164}, {920, 80});

  // Negative y runs down from the card's top. Six rows of 112 take it from -250 to -922, and the
  // last line of the card lands at -1442. The Close button sits at the foot, so a new row has to
  // win its space elsewhere.
  float y = -250;
  for (const PieceLine& piece : kPieces) {
    SceneObject& row = Element(engine, card, piece.name, kTopCentre, {0, y}, {900, kPictureSize});
    // The very picture the board draws, so the player knows it on sight.
    SceneObject& picture =
        Element(engine, row, "Picture", {0, 0.5f}, {10, 0}, {kPictureSize, kPictureSize});
    // Paint comes before PiecePicture, which looks for the UIImage on this same object.
    Paint(picture, Color::White()).blocksPointer = false;
    picture.AddComponent<PiecePicture>().draw = piece.picture;
    Text& text =
        Label(engine, row, "Text", Tr(piece.text), 38, kInk, {0, 0.5f}, {140, 0}, {760, 80});
    text.alignment = TextAlign::LEFT;
    y -= kPieceRowStep;
  }

  y -= 20;
  Label(engine, card, "Controls", Tr("Controls"), 52, kAccent, kTopCentre, {0, y}, {900, 76}, true);
  y -= 80;
  // Three lines give 130 + 62 = 192 units, enough for the last one, which starts at -124 and is 60
  // high.
  SceneObject& controls = Element(engine, card, "ControlLines", kTopCentre, {0, y},
                                  {900, 130 + kLineStep * (kControlLines - 2)});
  // Left empty on purpose: Refresh writes the words.
  for (int i = 0; i < kControlLines; ++i) {
    Line(engine, controls, "Control" + std::to_string(i), "", -kLineStep * static_cast<float>(i));
  }
  controls.AddComponent<ControlsText>();
  y -= kControlLines * kLineStep + 30;

  Label(engine, card, "Modes", Tr("Modes"), 52, kAccent, kTopCentre, {0, y}, {900, 76}, true);
  y -= 80;
  Line(engine, card, "Classic", Tr("Classic: reach the exit in time."), y);
  y -= kLineStep;
  // One sentence on two lines: translated whole, cut where the translation says.
  std::string keys = Tr("Keys: take the key to open the exit;\nevery teleport locks it again.");
  // Without a newline in the translation, cut is npos and substr(0, cut) takes the whole sentence.
  std::size_t cut = keys.find('\n');
  Line(engine, card, "Keys", keys.substr(0, cut), y);
  y -= kLineStep;
  // The npos test matters: npos + 1 wraps to 0, which would show the whole sentence a second time.
  Line(engine, card, "Keys2", cut == std::string::npos ? std::string() : keys.substr(cut + 1), y);
}

}  // namespace tw
