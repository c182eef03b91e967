// SPDX-License-Identifier: MIT
// The key map: the game's first keys as its defaults, which maps can be played with, what
// giving a key to an action does to the others, and the keys' names.
#include "platform/KeyMap.h"

#include <gtest/gtest.h>

#include <string>

namespace tw {
namespace {

using A = KeyAction;

// Reads the slot array directly and checks no bounds, so the action must be a real one and the
// slot below kKeysPerAction.
int At(const KeyMap& map, A action, int slot) {
  return map.keys[static_cast<std::size_t>(action)][static_cast<std::size_t>(slot)];
}

// Keys no action holds must give nullopt: Space is free, F11 is full screen's. kNone matters
// because it also marks an empty slot, such as Pause's second, so looking it up must not find the
// action that slot belongs to.
TEST(KeyMapTest, TheDefaultsAreTheGamesFirstKeys) {
  const KeyMap map = KeyMap::Defaults();
  EXPECT_TRUE(map.Valid());
  struct Case {
    int key;
    std::optional<A> action;
  } cases[] = {
      {keys::kUp, A::STEER_UP},         {keys::kW, A::STEER_UP},      {keys::kDown, A::STEER_DOWN},
      {keys::kS, A::STEER_DOWN},        {keys::kLeft, A::STEER_LEFT}, {keys::kA, A::STEER_LEFT},
      {keys::kRight, A::STEER_RIGHT},   {keys::kD, A::STEER_RIGHT},   {keys::kP, A::PAUSE},
      {keys::kR, A::RESTART},           {keys::kEscape, A::BACK},     {keys::kReturn, A::CONFIRM},
      {keys::kKeypadEnter, A::CONFIRM}, {keys::kSpace, std::nullopt}, {keys::kF11, std::nullopt},
      {keys::kNone, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(map.ActionOf(c.key), c.action) << KeyName(c.key);
}

// Each row changes one slot of fresh defaults, so that slot alone decides the result. Restart
// holds only R, so clearing slot 0 leaves it without a key; W already steers up, so giving it to
// Pause makes it a duplicate.
TEST(KeyMapTest, OnlyAMapThatCanBePlayedIsValid) {
  struct Case {
    const char* what;
    A action;
    int slot;
    int key;
    bool valid;
  } cases[] = {
      {"a free key in a second slot", A::PAUSE, 1, keys::kSpace, true},
      {"an action without a key", A::RESTART, 0, keys::kNone, false},
      {"a key twice", A::PAUSE, 1, keys::kW, false},
      {"full screen's key", A::PAUSE, 1, keys::kF11, false},
      {"the phone's back button", A::BACK, 1, keys::kPhoneBack, false},
      {"no keyboard's key", A::PAUSE, 1, 9000, false},
      {"a negative number", A::PAUSE, 0, -3, false},
  };
  for (const Case& c : cases) {
    KeyMap map = KeyMap::Defaults();
    // Written straight into the array because AssignKey would refuse or trade some of these keys,
    // and the bad map would never exist to be judged.
    map.keys[static_cast<std::size_t>(c.action)][static_cast<std::size_t>(c.slot)] = c.key;
    EXPECT_EQ(map.Valid(), c.valid) << c.what;
  }
}

// The wanted key goes into the chosen slot, and the key it displaces goes where the wanted one
// was. Steer Up {Up, W} taking A in slot 1 leaves Steer Left {Left, W}. Pause {P, none} taking R
// in slot 1 displaces nothing, which would leave Restart with no key, so it is refused; in slot 0
// it gives P back and the trade stands.
TEST(KeyMapTest, AKeyInUseIsSwappedUnlessItsActionWouldHaveNone) {
  struct Case {
    const char* what;
    A action;
    int slot;
    int key;
    KeyAssignment::Outcome outcome;
    // Equal to `action` when no other action is involved; the outcome's `other` is then not
    // compared.
    A other;
    // The two keys of `action` and of `other` (the action that had the key) afterwards.
    int mine[2];
    // When `other` is `action` itself, both pairs describe the same slots and must be written
    // alike.
    int theirs[2];
  } cases[] = {
      {"a free key",
       A::STEER_UP,
       0,
       keys::kSpace,
       KeyAssignment::ASSIGNED,
       A::STEER_UP,
       {keys::kSpace, keys::kW},
       {keys::kSpace, keys::kW}},
      {"the key it has",
       A::PAUSE,
       0,
       keys::kP,
       KeyAssignment::SAME,
       A::PAUSE,
       {keys::kP, keys::kNone},
       {keys::kP, keys::kNone}},
      {"another action's key: they trade",
       A::STEER_UP,
       1,
       keys::kA,
       KeyAssignment::SWAPPED,
       A::STEER_LEFT,
       {keys::kUp, keys::kA},
       {keys::kLeft, keys::kW}},
      {"its own other key: the slots trade",
       A::STEER_UP,
       0,
       keys::kW,
       KeyAssignment::ASSIGNED,
       A::STEER_UP,
       {keys::kW, keys::kUp},
       {keys::kW, keys::kUp}},
      {"a second key taken from an action with two",
       A::PAUSE,
       1,
       keys::kW,
       KeyAssignment::SWAPPED,
       A::STEER_UP,
       {keys::kP, keys::kW},
       {keys::kUp, keys::kNone}},
      {"the only key of another action, nothing to give back",
       A::PAUSE,
       1,
       keys::kR,
       KeyAssignment::REFUSED,
       A::RESTART,
       {keys::kP, keys::kNone},
       {keys::kR, keys::kNone}},
      {"the only key of another action, traded",
       A::PAUSE,
       0,
       keys::kR,
       KeyAssignment::SWAPPED,
       A::RESTART,
       {keys::kR, keys::kNone},
       {keys::kP, keys::kNone}},
      {"full screen's key",
       A::RESTART,
       0,
       keys::kF11,
       KeyAssignment::REFUSED,
       A::RESTART,
       {keys::kR, keys::kNone},
       {keys::kR, keys::kNone}},
      {"no keyboard's key",
       A::RESTART,
       0,
       0,
       KeyAssignment::REFUSED,
       A::RESTART,
       {keys::kR, keys::kNone},
       {keys::kR, keys::kNone}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeyMap map = KeyMap::Defaults();
    // Changes the map in place and reports what happened. A refusal must leave both actions' keys
    // as they were, which the slot checks below confirm.
    const KeyAssignment result = AssignKey(map, c.action, c.slot, c.key);
    EXPECT_EQ(result.outcome, c.outcome);
    // A refusal is checked here too: Pause asking for R in slot 1 must still name Restart as the
    // holder.
    if (c.other != c.action) {
      EXPECT_EQ(result.other, c.other) << "named";
    }
    // The expected pairs hold two keys each, so a larger kKeysPerAction needs longer arrays in the
    // table.
    for (int slot = 0; slot < kKeysPerAction; ++slot) {
      EXPECT_EQ(At(map, c.action, slot), c.mine[slot]) << "slot " << slot;
      EXPECT_EQ(At(map, c.other, slot), c.theirs[slot]) << "the other's slot " << slot;
    }
    EXPECT_TRUE(map.Valid()) << "whatever happened, the map can still be played";
  }
}

// A number without a name of its own still gets a readable one, as 300 becomes "Key 300".
TEST(KeyMapTest, KeysAreNamedAsTheirCapsShowThem) {
  struct Case {
    int key;
    const char* name;
  } cases[] = {
      {keys::kA, "A"},
      {keys::kW, "W"},
      {29, "Z"},
      {keys::k1, "1"},
      {39, "0"},
      {keys::kF1, "F1"},
      {69, "F12"},
      {keys::kUp, "Up"},
      {keys::kSpace, "Space"},
      {keys::kEscape, "Escape"},
      {keys::kReturn, "Enter"},
      {89, "Keypad 1"},
      {98, "Keypad 0"},
      {56, "/"},
      {225, "Left Shift"},
      {300, "Key 300"},
  };
  // Prints the number on failure, since the name is what is being tested.
  for (const Case& c : cases) EXPECT_EQ(KeyName(c.key), c.name) << c.key;
  // Casting the counter covers each action only while the enum runs from 0 without gaps; a new
  // action needs both names to pass.
  for (int a = 0; a < kKeyActionCount; ++a) {
    EXPECT_FALSE(ActionName(static_cast<A>(a)).empty()) << a;
    EXPECT_FALSE(ActionKeyName(static_cast<A>(a)).empty()) << a;
  }
}

}  // namespace
}  // namespace tw
