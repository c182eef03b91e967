#include "platform/backend/DataDir.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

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
  warning = std::string("no per-user data directory on this system; using ./") + kFallbackDataDir;
  return kFallbackDataDir;
}

bool EnsureDataDir(const std::string& dir, std::string& error) {
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return true;
  fs::create_directories(dir, ec);
  if (ec) {
    error = "cannot create the data directory " + dir + ": " + ec.message();
    return false;
  }
  if (!fs::is_directory(dir, ec)) {
    error = "the data directory " + dir + " is not a directory";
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
  if (prefPath) SDL_free(prefPath);
  if (!warning.empty()) std::fprintf(stderr, "tiltwick: %s\n", warning.c_str());
  return EnsureDataDir(dir, error);
}

}  // namespace tw
