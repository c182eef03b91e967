// SPDX-License-Identifier: MIT
// Telling, before any OpenGL is loaded, that OpenGL could only be drawn on the CPU: then the
// window gets SDL's software renderer straight away; with a GPU the accelerated renderer is
// made and asked as before.
#include "platform/backend/RendererChoice.h"

#include <gtest/gtest.h>

namespace tw::video {
namespace {

struct MachineCase {
  const char* name;
  GlMachine machine;
  bool onlyCpu;
};

TEST(RendererChoiceTest, OpenGlOnTheCpuIsToldWithoutLoadingIt) {
  const MachineCase cases[] = {
      {"a GPU device", {"", "", true}, false},
      {"no GPU device at all", {"", "", false}, true},
      {"Mesa told to draw in software", {"1", "", true}, true},
      {"told so in words", {"true", "", true}, true},
      {"told not to", {"0", "", true}, false},
      {"told not to, in words", {"false", "", true}, false},
      {"llvmpipe asked for", {"", "llvmpipe", true}, true},
      {"softpipe asked for", {"", "softpipe", true}, true},
      {"swrast asked for", {"", "swrast", true}, true},
      {"a GPU's own gallium driver", {"", "radeonsi", true}, false},
      {"no device, whatever driver is named", {"", "radeonsi", false}, true},
  };
  for (const MachineCase& c : cases) EXPECT_EQ(OnlyCpuGl(c.machine), c.onlyCpu) << c.name;
}

}  // namespace
}  // namespace tw::video
