#include "platform/DataFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#if __has_include(<unistd.h>)
#include <unistd.h>
#define TILTWICK_HAVE_FSYNC 1
#endif

namespace tw {

namespace fs = std::filesystem;

std::optional<std::string> ReadDataFile(const std::string& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WriteDataFileAtomically(const std::string& path, const std::string& text) {
  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  std::string tmp = path + ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = (std::fflush(f) == 0) && ok;
#ifdef TILTWICK_HAVE_FSYNC
  ok = (fsync(fileno(f)) == 0) && ok;  // on disk before the rename makes it the file
#endif
  ok = (std::fclose(f) == 0) && ok;
  if (ok) fs::rename(tmp, path, ec);
  if (!ok || ec) {
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

void KeepDamagedFileAside(const std::string& path) {
  std::error_code ec;
  std::string aside = path + ".corrupt";
  for (int n = 1; fs::exists(aside, ec); ++n) aside = path + ".corrupt." + std::to_string(n);
  fs::rename(path, aside, ec);
  std::fprintf(stderr, "tiltwick: %s could not be read; kept it as %s and started afresh\n",
               path.c_str(), aside.c_str());
}

}  // namespace tw
