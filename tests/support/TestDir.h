// SPDX-License-Identifier: MIT
// A folder of its own for the running test, under the system's temp folder. The process id
// keeps two runs of the suite at once (two checkouts on one machine, or ctest running the
// cases of one suite side by side) out of each other's files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace tw {

// Value-parameterised tests have a slash in their names (Suite/Case.Name/0): it becomes part
// of the one folder's name rather than a folder above it.
inline std::filesystem::path TestDir(const std::string& prefix) {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = prefix + "-" + std::to_string(::getpid()) + "-" + info->test_suite_name() +
                     "-" + info->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return std::filesystem::temp_directory_path() / name;
}

// A TestDir made empty for one test and removed, with all it holds, when the test is over.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& prefix) : path_(TestDir(prefix)) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// The whole of a file the test wrote (or the game did), as bytes; empty when it is missing.
inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace tw
