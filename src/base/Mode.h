// The two game modes. Each mode has its own family of components (Ball/BallTwo, ...);
// a family is one implementation instantiated per mode, so each mode keeps its own
// component types and its own singletons.
#pragma once

namespace tw {

enum class Mode { ONE, TWO };

}  // namespace tw
