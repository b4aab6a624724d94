/*
 * Runs OpenDataDir on temporary directories: a first start makes a new installation, a start with
 * one account file gone is refused without changing the directory, and a second lock holder is
 * turned away.
 */
#include "app/data_dir_open.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "app/data_dir_lock.h"
#include "storage/master_file.h"
#include "storage/temp_dir_for_test.h"

namespace mirubo {
namespace {

namespace fs = std::filesystem;

TEST(OpenDataDirTest, MakesANewInstallationInAMissingDirectory) {
  TempDir temp;
  const fs::path dir = temp.path() / "家計簿";
  DataDirLock lock;
  ASSERT_TRUE(OpenDataDir(dir, Date{2024, 4, 1}, &lock).ok());
  EXPECT_TRUE(lock.held());
  EXPECT_TRUE(fs::exists(dir / kMasterFileName));
  EXPECT_TRUE(fs::exists(dir / "kouza15.dat"));
  EXPECT_TRUE(fs::exists(dir / "card15.dat"));
}

TEST(OpenDataDirTest, AMissingAccountFileIsNamedAndNothingIsWritten) {
  TempDir temp;
  {
    DataDirLock lock;
    ASSERT_TRUE(OpenDataDir(temp.path(), Date{2024, 4, 1}, &lock).ok());
  }
  // With one account file gone the directory is no longer a new one, so the start must name that
  // file and refuse.
  fs::remove(temp.path() / "kouza7.dat");
  const auto before = DirectoryFiles(temp.path());

  DataDirLock lock;
  Status status = OpenDataDir(temp.path(), Date{2024, 4, 2}, &lock);
  EXPECT_FALSE(status.ok());
  EXPECT_NE(status.message().find("kouza7.dat"), std::string::npos) << status.message();
  EXPECT_EQ(DirectoryFiles(temp.path()), before);
}

TEST(OpenDataDirTest, ASecondHolderIsRefused) {
  TempDir temp;
  // first stays in scope and keeps the lock while the second start tries, which is what makes that
  // start kRefused.
  DataDirLock first;
  ASSERT_TRUE(OpenDataDir(temp.path(), Date{2024, 4, 1}, &first).ok());
  DataDirLock second;
  EXPECT_EQ(OpenDataDir(temp.path(), Date{2024, 4, 1}, &second).code(), Status::Code::kRefused);
  EXPECT_FALSE(second.held());
}

}  // namespace
}  // namespace mirubo
