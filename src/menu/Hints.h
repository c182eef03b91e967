// SPDX-License-Identifier: MIT
// The first-appearance hints' memory: which kinds of piece the player has been shown, one
// bit per kind, in the preference store. Cleared from the settings panel to see them again.
// And what the hints and How to play call the way the player steers: the device in use.
#pragma once

#include <string>

namespace tw {

class Input;
struct KeyMap;

inline constexpr const char* kHintsSeenKey = "hints.seen";
// Every kind seen: how the autoplay and the tools play, as a player who has read them all
// (a hint up for reading holds the clock, which a level's limit must not count on).
inline constexpr int kAllHintsSeen = ~0;

// What steers the ball now, as a player would name it.
enum class SteerDevice { TILT, TOUCH, GAMEPAD, KEYS };
// Tilt where a sensor is in charge and tilt is chosen; touch where the player chose it, or
// on a touch screen without a sensor until a key or the stick is used; the gamepad when one
// steered last; else the keys.
SteerDevice DeviceInUse(const Input& input);

// Whether the four arrow keys steer, each its own way (as they do unless changed).
bool ArrowsSteer(const KeyMap& map);
// The steering keys other than the arrows, up, left, down and right: "W, A, S, D", or the
// first keys of each where no other set is whole ("I, J, K, L").
std::string SteeringKeyNames(const KeyMap& map);
// An action's keys (a KeyAction): "R", or "P or Space".
std::string KeysText(const KeyMap& map, int action);

}  // namespace tw
