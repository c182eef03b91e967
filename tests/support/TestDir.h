// A folder of its own for the running test, under the system's temp folder. The process id
// keeps two runs of the suite at once (two checkouts on one machine, or ctest running the
// cases of one suite side by side) out of each other's files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace tw {

inline std::filesystem::path TestDir(const std::string& prefix) {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()) + "-" +
                                                   info->test_suite_name() + "-" + info->name());
}

}  // namespace tw
