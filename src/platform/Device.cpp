// SPDX-License-Identifier: MIT
#include "platform/Device.h"

#include <cstdio>

namespace tw {

void Device::OpenURL(const std::string& url) {
  // Recorded before the attempt, so OpenedUrls() also lists URLs that failed to open.
  openedUrls_.push_back(url);
  if (urlOpener && !urlOpener(url)) {
    std::fprintf(stderr, "tiltwick: could not open %s\n", url.c_str());
  }
}

void Device::Log(const std::string& line) {
  logLines_.push_back(line);
  if (echoLog) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    // Flushed after each line, so a buffered stdout holds nothing back.
    std::fflush(stdout);
  }
}

}  // namespace tw
