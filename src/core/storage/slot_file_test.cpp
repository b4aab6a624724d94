#include "storage/slot_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "storage/journal.h"
#include "storage/month_file.h"
#include "storage/temp_dir_for_test.h"

namespace mirubo {
namespace {

namespace fs = std::filesystem;

// Something other than a regular file in a data file's place is reported as what it is, at once:
// a reader never waits on a FIFO nobody writes to.
TEST(SlotFileTest, ReadersOpenOnlyRegularFilesAndNameWhatStandsInstead) {
  TempDir dir;
  const fs::path month = dir / MonthFileName(1997, 3);
  ASSERT_EQ(::mkfifo(month.c_str(), 0644), 0);
  std::vector<uint8_t> bytes;
  size_t got = 0;
  Status s = ReadWholeFile(month, &bytes);
  EXPECT_EQ(s.code(), Status::Code::kIoError);
  EXPECT_NE(s.message().find("FIFO"), std::string::npos) << s.message();
  EXPECT_EQ(ReadAt(month, 0, 10, &bytes, &got).code(), Status::Code::kIoError);
  DayRecord day;
  EXPECT_EQ(ReadDayRecord(dir.path(), Date{1997, 3, 5}, &day).code(), Status::Code::kIoError);
  EXPECT_EQ(WriteAt(month, 0, {1, 2}).code(), Status::Code::kIoError);

  fs::create_directory(dir / "kouza1.dat");
  s = ReadWholeFile(dir / "kouza1.dat", &bytes);
  EXPECT_NE(s.message().find("フォルダ"), std::string::npos) << s.message();

  fs::create_symlink(dir / "nowhere", dir / "card1.dat");
  s = ReadWholeFile(dir / "card1.dat", &bytes);
  EXPECT_EQ(s.code(), Status::Code::kIoError);
  // A link is never followed, whether it points somewhere or not.
  EXPECT_NE(s.message().find("(リンク)"), std::string::npos) << s.message();
  EXPECT_EQ(ReadWholeFile(dir / "missing.dat", &bytes).code(), Status::Code::kNotFound);
}

TEST(SlotFileTest, AWholeFileReadStopsAtTheLimitItIsGiven) {
  TempDir dir;
  WriteFileBytes(dir / "big.dat", std::vector<uint8_t>(100, 'x'));
  std::vector<uint8_t> bytes;
  EXPECT_EQ(ReadWholeFile(dir / "big.dat", &bytes, 99).code(), Status::Code::kCorrupt);
  ASSERT_TRUE(ReadWholeFile(dir / "big.dat", &bytes, 100).ok());
  EXPECT_EQ(bytes.size(), 100u);
}

// Saving what a file already holds neither writes nor replaces it; a change still does.
TEST(SlotFileTest, BytesAlreadyThereAreNotWrittenAgain) {
  TempDir dir;
  const std::filesystem::path file = dir / "mirubo.703";
  WriteFileBytes(file, RawBytes("0123456789"));
  const auto old_time = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  std::filesystem::last_write_time(file, old_time);
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);

  ASSERT_TRUE(WriteAt(file, 2, {'2', '3', '4'}).ok());
  ASSERT_TRUE(ReplaceFile(file, RawBytes("0123456789")).ok());
  struct stat after {};
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(std::filesystem::last_write_time(file), old_time);

  ASSERT_TRUE(WriteAt(file, 8, {'9', 'X'}).ok());
  EXPECT_EQ(FileBytes(file), RawBytes("012345679X"));
  ASSERT_TRUE(ReplaceFile(file, RawBytes("01")).ok());
  EXPECT_EQ(FileBytes(file), RawBytes("01"));
}

}  // namespace
}  // namespace mirubo
