/*
 * Gives each test its own directory under the system temp directory, named from the suite, the
 * test and the process id. It is created on construction and deleted with everything inside on
 * destruction.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace mirubo {

// A fresh, empty data directory for one test, removed afterwards.
class TempDataDir {
 public:
  TempDataDir() {
    // The name comes from the running test, so this must be constructed inside a test body.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() /
            (std::string("mirubo-") + test->test_suite_name() + "-" + test->name() + "-" +
             std::to_string(::getpid()));
    // Removes anything left under the same name by an earlier run.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDataDir() { std::filesystem::remove_all(path_); }
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace mirubo
