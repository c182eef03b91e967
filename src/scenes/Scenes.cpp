#include "scenes/Scenes.h"

#include "platform/Engine.h"

namespace tw {

// Until the front screen exists there is nothing to register.
void RegisterScenes(Engine& /*engine*/) {}

}  // namespace tw
