// SPDX-License-Identifier: MIT
// Device settings and outlets: screen size, sleep timeout, orientation, the URL opener and
// the log. The app fills in the screen size and the URL opener; tests read what was set.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tw {

enum class ScreenOrientation { PORTRAIT, LANDSCAPE };

class Device {
 public:
  static constexpr int kNeverSleep = -1;

  int screenWidth = 540;
  int screenHeight = 960;
  int sleepTimeout = 0;
  ScreenOrientation orientation = ScreenOrientation::PORTRAIT;
  // Returns false when the URL could not be opened. Without one, opening only logs.
  std::function<bool(const std::string&)> urlOpener;
  bool echoLog = true;  // print log lines to standard output
  // The system's (or the browser's) wish for less motion on screen: prefers-reduced-motion
  // on the web. The player's own setting may follow it or not (MotionReduced).
  bool prefersReducedMotion = false;

  void OpenURL(const std::string& url);
  // One line to standard output; also kept for tests.
  void Log(const std::string& line);
  const std::vector<std::string>& LogLines() const { return logLines_; }
  const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }

 private:
  std::vector<std::string> logLines_;
  std::vector<std::string> openedUrls_;
};

}  // namespace tw
