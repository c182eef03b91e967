// SPDX-License-Identifier: MIT
// A failed start is shown in a box only where standard error reaches no one: a window's
// run without a terminal, on a real display.
#include "platform/backend/StartupMessage.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace tw {
namespace {

struct Fds {
  int pipe[2] = {-1, -1};
  int terminal = -1;  // a pseudo-terminal's player side, as a terminal gives a program
  int master = -1;
  Fds() {
    EXPECT_EQ(::pipe(pipe), 0);
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0) {
      terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
    }
  }
  ~Fds() {
    for (int fd : {pipe[0], pipe[1], terminal, master}) {
      if (fd >= 0) close(fd);
    }
  }
};

TEST(StartFailureBox, OnlyAWindowsRunWithoutATerminalOnARealDisplay) {
  Fds fds;
  ASSERT_GE(fds.terminal, 0) << "no pseudo-terminal on this machine";
  struct Case {
    const char* what;
    bool windowed;
    int fd;
    const char* driver;
    bool box;
  };
  const Case cases[] = {
      {"started from a desktop menu", true, fds.pipe[1], nullptr, true},
      {"a named real driver", true, fds.pipe[1], "x11", true},
      {"started from a terminal", true, fds.terminal, nullptr, false},
      {"headless", false, fds.pipe[1], nullptr, false},
      {"the dummy driver of tests", true, fds.pipe[1], "dummy", false},
      {"the offscreen driver", true, fds.pipe[1], "offscreen", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StartFailureNeedsBox(c.windowed, c.fd, c.driver), c.box) << c.what;
  }
}

}  // namespace
}  // namespace tw
