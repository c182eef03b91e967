// SPDX-License-Identifier: MIT
#include "solver/FindingText.h"

#include <iterator>
#include <string_view>

#include "base/HudLayout.h"
#include "platform/Catalogue.h"

namespace tw {

namespace {

// One sentence for each place, so that every language can phrase it whole.
std::string FloorUnderHud(const Finding& f) {
  // hudPlace is an index into kHudPlaces and is -1 on a finding that never set it, so both ends
  // are checked before the table is read. An index outside the table falls back to the clock's
  // name.
  const bool known = f.hudPlace >= 0 && f.hudPlace < static_cast<int>(std::size(kHudPlaces));
  const std::string_view what = known ? kHudPlaces[f.hudPlace].what : kClockPlace.what;
  // The view compares characters, so the sentence follows the place's name and not its index:
  // reordering kHudPlaces leaves these branches correct.
  if (what == kLevelsButton.what) {
    return Tr("Floor under the level list button on a {1} x {2} screen: hidden from the player",
              f.screenWidth, f.screenHeight);
  }
  if (what == kPauseButton.what) {
    return Tr("Floor under the pause button on a {1} x {2} screen: hidden from the player",
              f.screenWidth, f.screenHeight);
  }
  if (what == kLevelNumber.what) {
    return Tr("Floor under the level number on a {1} x {2} screen: hidden from the player",
              f.screenWidth, f.screenHeight);
  }
  // Reached for the clock, and equally for a place whose name matches none of the three above.
  return Tr("Floor under the clock on a {1} x {2} screen: hidden from the player", f.screenWidth,
            f.screenHeight);
}

}  // namespace

// The kind picks the sentence, keyMode picks between two wordings where the key matters, and the
// screen fields fill in the floor warning. Neither the cell nor the severity enters the text.
std::string FindingForPlayer(const Finding& f) {
  switch (f.kind) {
    case FindingKind::NO_BALL:
      return Tr("No ball yet: place one");
    case FindingKind::NO_EXIT:
      return Tr("No exit yet: place one");
    case FindingKind::NO_KEY:
      return Tr("No key yet: Keys needs one to open the exit");
    case FindingKind::TELEPORT_NOWHERE:
      return Tr("This teleport leads nowhere: place a teleport exit");
    case FindingKind::EXIT_NEVER_OPENS:
      return Tr("This exit never opens: the key opens only the last exit");
    case FindingKind::EXTRA_KEY:
      return Tr("Extra key: after a teleport only the last key comes back");
    case FindingKind::EXIT_UNREACHABLE:
      // ValidateBoard fills in keyMode after its checks have run; a finding taken straight from
      // CheckBoard still holds false and gets the wording without the key.
      return f.keyMode ? Tr("No ball can take the key and reach this exit")
                       : Tr("No ball can reach this exit");
    case FindingKind::KEY_UNREACHABLE:
      return Tr("No ball can reach this key");
    case FindingKind::BALL_STUCK:
      return Tr("This ball cannot reach an exit");
    case FindingKind::TELEPORT_EXIT_STUCK:
      return f.keyMode ? Tr("A ball sent here cannot take the key and reach the exit")
                       : Tr("A ball sent here cannot reach an exit");
    case FindingKind::LONE_WALL:
      return Tr("One wall cell alone makes no wall: walls are two cells or more");
    case FindingKind::NOT_A_WALL_COLOUR:
      return Tr("Nearly black makes no wall: only pure black does");
    case FindingKind::UNDER_BORDER:
      return Tr("This lies under the border wall: start one cell inside");
    case FindingKind::HALFWAY_COLOUR:
      return Tr("This colour lies between two pieces' colours: use pure colours");
    case FindingKind::SEE_THROUGH_COLOUR:
      return Tr("This cell is see-through: the game ignores transparency");
    case FindingKind::KEY_IN_CLASSIC:
      return Tr("A key does nothing in Classic");
    case FindingKind::FLOOR_UNDER_HUD:
      return FloorUnderHud(f);
  }
  // The switch has no default, so a kind without a case lands here and shows the map author's
  // message.
  return f.message;
}

}  // namespace tw
