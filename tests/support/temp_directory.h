// A fresh directory per test, removed afterwards. CTest runs tests side by side in separate
// processes, so the name is made unique by mkdtemp rather than by the test's name alone.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace tintra {

class TempDirectory {
 public:
  TempDirectory() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string stem =
        test ? std::string(test->test_suite_name()) + "-" + test->name() : std::string("scratch");
    // Parameterised tests carry slashes in their names.
    std::replace(stem.begin(), stem.end(), '/', '-');
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("tintra-" + stem + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
      throw std::runtime_error("cannot make a scratch directory from " + pattern);
    path_ = pattern;
  }
  ~TempDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace tintra
