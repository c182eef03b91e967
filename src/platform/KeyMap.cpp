// SPDX-License-Identifier: MIT
#include "platform/KeyMap.h"

#include <utility>

#include "platform/Catalogue.h"

namespace tw {

namespace {

// Holds the table of keys per action and the texts that name both. Defaults fills the table,
// ActionOf and Has search it, and AssignKey edits it by replacing, moving or swapping keys so that
// a map that passes Valid still passes afterwards. An action's enum value is its row in the table,
// which is why loops over rows can cast the index back to a KeyAction.
int Index(KeyAction action) { return static_cast<int>(action); }

}  // namespace

KeyMap KeyMap::Defaults() {
  KeyMap map;
  map.keys[Index(KeyAction::STEER_UP)] = {keys::kUp, keys::kW};
  map.keys[Index(KeyAction::STEER_DOWN)] = {keys::kDown, keys::kS};
  map.keys[Index(KeyAction::STEER_LEFT)] = {keys::kLeft, keys::kA};
  map.keys[Index(KeyAction::STEER_RIGHT)] = {keys::kRight, keys::kD};
  map.keys[Index(KeyAction::PAUSE)] = {keys::kP, keys::kNone};
  map.keys[Index(KeyAction::RESTART)] = {keys::kR, keys::kNone};
  map.keys[Index(KeyAction::BACK)] = {keys::kEscape, keys::kNone};
  map.keys[Index(KeyAction::CONFIRM)] = {keys::kReturn, keys::kKeypadEnter};
  return map;
}

std::optional<KeyAction> KeyMap::ActionOf(int key) const {
  // Empty slots store kNone, so without this test a lookup of kNone would match the first action
  // with a spare slot.
  if (key == keys::kNone) return std::nullopt;
  for (int a = 0; a < kKeyActionCount; ++a) {
    for (int k : keys[static_cast<std::size_t>(a)]) {
      if (k == key) return static_cast<KeyAction>(a);
    }
  }
  return std::nullopt;
}

bool KeyMap::Has(KeyAction action, int key) const {
  if (key == keys::kNone) return false;
  for (int k : keys[static_cast<std::size_t>(Index(action))]) {
    if (k == key) return true;
  }
  return false;
}

// Valid and AssignKey share this test, so a key that can be assigned is also one a valid map may
// hold.
bool Assignable(int key) {
  return key >= keys::kA && key <= keys::kLast && key != keys::kF11 && key != keys::kPhoneBack;
}

// Requires a key in each action's first slot; the second may be empty.
bool KeyMap::Valid() const {
  for (int a = 0; a < kKeyActionCount; ++a) {
    const auto& slots = keys[static_cast<std::size_t>(a)];
    if (slots[0] == keys::kNone) return false;
    for (int k : slots) {
      if (k == keys::kNone) continue;
      if (!Assignable(k)) return false;
      // Each key once in the whole map.
      int seen = 0;
      // The count includes the slot being checked, so 1 means unique; a key in both slots of one
      // action gives 2 and fails as well.
      for (const auto& other : keys) {
        for (int o : other) seen += o == k ? 1 : 0;
      }
      if (seen != 1) return false;
    }
  }
  return true;
}

// Under the defaults, giving P to RESTART's slot 0 swaps: RESTART gets P, PAUSE gets R. Giving P
// to RESTART's empty slot 1 is refused, because PAUSE would be left with no key.
KeyAssignment AssignKey(KeyMap& map, KeyAction action, int slot, int key) {
  KeyAssignment result;
  if (slot < 0 || slot >= kKeysPerAction || !Assignable(key)) {
    result.outcome = KeyAssignment::REFUSED;
    return result;
  }
  auto& mine = map.keys[static_cast<std::size_t>(Index(action))];
  int& place = mine[static_cast<std::size_t>(slot)];
  // A copy, because `place` refers into the map and is overwritten before `old` is done with.
  const int old = place;
  if (old == key) {
    result.outcome = KeyAssignment::SAME;
    return result;
  }
  // An action's first slot is never the empty one.
  auto firstFull = [](std::array<int, kKeysPerAction>& slots) {
    if (slots[0] == keys::kNone) std::swap(slots[0], slots[1]);
  };
  for (int a = 0; a < kKeyActionCount; ++a) {
    auto& slots = map.keys[static_cast<std::size_t>(a)];
    for (int& holder : slots) {
      if (holder != key) continue;
      // Set before the refusal below, so a refused caller also learns which action holds the key.
      result.other = static_cast<KeyAction>(a);
      const bool others = a != Index(action);
      // Its only key, and nothing to give it back: it would have none.
      const bool only = slots[0] == keys::kNone || slots[1] == keys::kNone;
      if (others && old == keys::kNone && only) {
        result.outcome = KeyAssignment::REFUSED;
        return result;
      }
      // Within one action this reorders the keys: moving Return to CONFIRM's slot 1 leaves Keypad
      // Enter first. If slot 1 was empty, firstFull puts the key back in slot 0 and the map ends
      // unchanged.
      holder = old;
      place = key;
      firstFull(slots);
      firstFull(mine);
      result.outcome = others ? KeyAssignment::SWAPPED : KeyAssignment::ASSIGNED;
      return result;
    }
  }
  // No action holds the key, so it simply replaces `old`, which then belongs to no action; the
  // outcome stays as KeyAssignment initialises it.
  place = key;
  firstFull(mine);
  return result;
}

std::string KeyName(int key) {
  if (key >= keys::kA && key <= keys::kA + 25)
    return std::string(1, static_cast<char>('A' + key - keys::kA));
  if (key >= keys::k1 && key <= keys::k1 + 8)
    return std::string(1, static_cast<char>('1' + key - keys::k1));
  // Zero follows nine in this numbering, so it needs its own case: '1' + 9 would be a colon.
  if (key == keys::k1 + 9) return "0";
  if (key >= keys::kF1 && key <= keys::kF1 + 11) return "F" + std::to_string(key - keys::kF1 + 1);
  // The keypad's digits: 89 is 1, 98 is 0.
  if (key >= 89 && key <= 97) return Tr("Keypad {1}", std::to_string(key - 88));
  // The formula above would name this one "Keypad 10".
  if (key == 98) return Tr("Keypad {1}", "0");
  switch (key) {
    case keys::kReturn:
      return Tr("Enter");
    case keys::kEscape:
      return Tr("Escape");
    case keys::kBackspace:
      return Tr("Backspace");
    case keys::kTab:
      return Tr("Tab");
    case keys::kSpace:
      return Tr("Space");
    case 45:
      return "-";
    case 46:
      return "=";
    case 47:
      return "[";
    case 48:
      return "]";
    case 49:
      return "\\";
    case 51:
      return ";";
    case 52:
      return "'";
    case 53:
      return "`";
    case 54:
      return ",";
    case 55:
      return ".";
    case 56:
      return "/";
    case keys::kRight:
      return Tr("Right");
    case keys::kLeft:
      return Tr("Left");
    case keys::kDown:
      return Tr("Down");
    case keys::kUp:
      return Tr("Up");
    case keys::kKeypadEnter:
      return Tr("Keypad Enter");
    case 225:
      return Tr("Left Shift");
    case 229:
      return Tr("Right Shift");
    case 224:
      return Tr("Left Ctrl");
    case 228:
      return Tr("Right Ctrl");
    case 226:
      return Tr("Left Alt");
    case 230:
      return Tr("Right Alt");
    default:
      // Other keys show their number, so the name is never left blank by this function.
      return Tr("Key {1}", key);
  }
}

std::string ActionName(KeyAction action) {
  switch (action) {
    case KeyAction::STEER_UP:
      return Tr("Steer up");
    case KeyAction::STEER_DOWN:
      return Tr("Steer down");
    case KeyAction::STEER_LEFT:
      return Tr("Steer left");
    case KeyAction::STEER_RIGHT:
      return Tr("Steer right");
    case KeyAction::PAUSE:
      return Tr("Pause");
    case KeyAction::RESTART:
      return Tr("Restart");
    case KeyAction::BACK:
      return Tr("Back");
    case KeyAction::CONFIRM:
      return Tr("Confirm");
  }
  return {};
}

// Unlike ActionName, these words skip Tr and so stay the same in each language; being literals,
// they also outlive the returned view.
std::string_view ActionKeyName(KeyAction action) {
  switch (action) {
    case KeyAction::STEER_UP:
      return "up";
    case KeyAction::STEER_DOWN:
      return "down";
    case KeyAction::STEER_LEFT:
      return "left";
    case KeyAction::STEER_RIGHT:
      return "right";
    case KeyAction::PAUSE:
      return "pause";
    case KeyAction::RESTART:
      return "restart";
    case KeyAction::BACK:
      return "back";
    case KeyAction::CONFIRM:
      return "confirm";
  }
  return {};
}

}  // namespace tw
