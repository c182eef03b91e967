// SPDX-License-Identifier: MIT
// The About panel of the front screen: the game's version, its licence and copyright, the
// libraries and font its builds ship with under their licences, and where their full
// notices are.
#pragma once

#include "platform/Audio.h"
#include "platform/Handle.h"

namespace tw {

class SceneObject;
class Engine;

// Built hidden under `canvas`, above everything built before it. The root is named
// "AboutPanel"; its "Close" button and the back key hide it, and every press plays `click`.
SceneObject& BuildAboutPanel(Engine& engine, SceneObject& canvas,
                             ComponentHandle<AudioSource> click);
// Shows the panel under `canvas` (nothing when there is none).
void OpenAbout(SceneObject& canvas);

}  // namespace tw
