// SPDX-License-Identifier: MIT
#include "platform/backend/DataDir.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/Quote.h"
#include "platform/SaveNotice.h"

namespace tw {

namespace fs = std::filesystem;

std::string ChooseDataDir(const std::string& fromFlag, const char* fromEnvironment,
                          const char* prefPath, std::string& warning) {
  warning.clear();
  if (!fromFlag.empty()) return fromFlag;
  if (fromEnvironment && *fromEnvironment) return fromEnvironment;
  if (prefPath && *prefPath) {
    std::string dir = prefPath;
    // SDL hands the path back with a trailing separator; messages read better without.
    while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
    return dir;
  }
  warning = save_text::FallbackFolder(Quoted(kFallbackDataDir));
  return kFallbackDataDir;
}

std::string PerUserDataDir(const char* xdgDataHome, const char* home) {
  fs::path base;
  if (xdgDataHome && *xdgDataHome) {
    base = xdgDataHome;
  } else if (home && *home) {
    base = fs::path(home) / ".local" / "share";
  } else {
    return {};
  }
  return (base / "tiltwick" / "tiltwick").string();
}

bool EnsureDataDir(const std::string& dir, std::string& error) {
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return true;
  fs::create_directories(dir, ec);
  if (ec) {
    error = "cannot create the data directory " + Quoted(dir) + ": " + ec.message();
    return false;
  }
  if (!fs::is_directory(dir, ec)) {
    error = "the data directory " + Quoted(dir) + " is not a directory";
    return false;
  }
  return true;
}

bool ResolveDataDir(const std::string& fromFlag, std::string& dir, std::string& error) {
  char* prefPath = nullptr;
  const char* env = std::getenv("TILTWICK_DATA_DIR");
  // Only asked for when needed: SDL creates the pref directory as a side effect.
  if (fromFlag.empty() && !(env && *env)) prefPath = SDL_GetPrefPath("tiltwick", "tiltwick");
  std::string warning;
  dir = ChooseDataDir(fromFlag, env, prefPath, warning);
  bool noPrefPath = fromFlag.empty() && !(env && *env) && !(prefPath && *prefPath);
  if (prefPath) SDL_free(prefPath);
  if (noPrefPath) {
    // SDL found no per-user folder. Where the system has one in name (XDG_DATA_HOME or HOME)
    // but it cannot be made, the player is told which and why, and the game plays without
    // saving rather than leaving progress in whatever folder it was started from.
    std::string wanted = PerUserDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (!wanted.empty()) {
      std::error_code ec;
      fs::create_directories(wanted, ec);
      if (!ec && fs::is_directory(wanted, ec)) {
        dir = wanted;
        return true;
      }
      std::string message = save_text::CannotMakeFolder(
          Quoted(wanted), ec ? ec.message() : std::string("not a folder"));
      std::fprintf(stderr, "tiltwick: %s\n", save_text::NotKeptLine(message).c_str());
      NoteSaveTrouble("data folder", message);
      dir.clear();
      return true;
    }
    NoteSaveNews("data folder", save_text::FallbackFolderOnScreen(Quoted(kFallbackDataDir)));
  }
  if (!warning.empty()) std::fprintf(stderr, "tiltwick: %s\n", warning.c_str());
  return EnsureDataDir(dir, error);
}

}  // namespace tw
