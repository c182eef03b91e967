// SPDX-License-Identifier: MIT
// What the best run adds to a mode scene: the ghost's template on the board, the banner over
// a watched run, the level-complete panel's "Watch best run" button and the level list's
// "Watch" switch, and the out-of-time panel's "Show me the way".
#pragma once

#include "platform/Handle.h"

namespace tw {

class Engine;
class SceneObject;
struct MenuBuilder;

// The ghost: the ball's picture, pale and see-through, drawn under the real ball and over
// every other piece, with no body or collider.
SceneObject& MakeGhostTemplate(Engine& engine);

// "Best run" and its time along the top while a run is watched (or what the way shown leads
// to); hidden otherwise.
SceneObject& BuildWatchBanner(MenuBuilder& b);

// The level-complete panel's "Watch" (its best run) and its word on the win against the
// best before it, either side of the stars.
void AddWatchBestButton(MenuBuilder& b, SceneObject& completePanel);

// "Show me the way" across the out-of-time panel under Retry and Home, there once the
// level has run out of time twice (WayOffer).
void AddShowWayButton(MenuBuilder& b, SceneObject& outOfTimePanel);

// The "Watch" switch at the level list's top right, beside its hint.
void AddWatchSwitch(MenuBuilder& b, SceneObject& selectPanel);

}  // namespace tw
