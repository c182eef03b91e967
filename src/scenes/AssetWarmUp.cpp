// SPDX-License-Identifier: MIT
#include "scenes/AssetWarmUp.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "scenes/Pictures.h"
#include "scenes/Sounds.h"

namespace tw {

// Calls the shared makers for their side effect alone, one per update, until the list runs out.
// The static list fixes the order, and next_ is both the position in it and the number made so
// far.
const std::vector<void (*)()>& SharedAssetMakers() {
  static const std::vector<void (*)()> makers = {
      [] { WallSprite(); },       [] { BallSprite(); },       [] { ExitSprite(); },
      [] { TimeBoostSprite(); },  [] { TeleportSprite(); },   [] { TeleportExitSprite(); },
      [] { KeySprite(); },        [] { BallShineSprite(); },  [] { BallSpotSprite(); },
      [] { BallShadowSprite(); }, [] { ButtonClickSound(); }, [] { ExitSound(); },
      [] { TeleportSound(); },    [] { TimeBoostSound(); },   [] { KeySound(); },
      [] { AlarmSound(); },       [] { HitSound(); },         [] { LockedSound(); },
      [] { RollSounds(); },
  };
  return makers;
}

void AssetWarmUp::Update() {
  const auto& makers = SharedAssetMakers();
  if (next_ >= makers.size()) return;
  // The frames keep coming until the last is made: a screen left alone would rest first.
  gameObject().engine().WakeWithin(0);
  // The first two updates only count; the third runs the first maker, and the last of the nineteen
  // runs on update 21.
  if (frames_ < kFramesFirst) {
    ++frames_;
    return;
  }
  makers[next_++]();
}

}  // namespace tw
