#include "storage/journal.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "storage/temp_dir_for_test.h"

namespace mirubo {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Writes to the disk and counts the calls by kind and file.
class CountingWriter : public FileWriter {
 public:
  Status WriteAt(const fs::path& path, uint64_t offset, std::span<const uint8_t> bytes) override {
    ++writes[path.filename().string()];
    return disk_.WriteAt(path, offset, bytes);
  }
  Status Resize(const fs::path& path, uint64_t size) override { return disk_.Resize(path, size); }
  Status Remove(const fs::path& path) override { return disk_.Remove(path); }
  Status Sync(const fs::path& path) override {
    ++syncs[path.filename().string()];
    return disk_.Sync(path);
  }
  int calls() const {
    int n = 0;
    for (const auto& [name, count] : writes) n += count;
    for (const auto& [name, count] : syncs) n += count;
    return n;
  }

  std::map<std::string, int> writes;
  std::map<std::string, int> syncs;

 private:
  PosixFileWriter disk_;
};

FileChange TwoFileChange(const fs::path& dir) {
  FileChange change(dir);
  change.WriteAt("a.dat", 4, RawBytes("AAAA"));
  change.WriteAt("b.dat", 0, RawBytes("BB"));
  change.WriteAt("a.dat", 6, RawBytes("xy"));
  return change;
}

TEST(FileChangeTest, ReadsSeeTheChangesOwnWritesOverTheDisk) {
  TempDir dir;
  WriteFileBytes(dir / "a.dat", RawBytes("0123456789"));
  const FileChange change = TwoFileChange(dir.path());
  Bytes bytes;
  size_t got = 0;
  ASSERT_TRUE(change.ReadAt("a.dat", 2, 10, &bytes, &got).ok());
  EXPECT_EQ(bytes, RawBytes(std::string("23AAxy89\0\0", 10)));
  EXPECT_EQ(got, 8u);
  uint64_t size = 0;
  ASSERT_TRUE(change.FileSize("b.dat", &size).ok());
  EXPECT_EQ(size, 2u);
  EXPECT_EQ(change.FileSize("c.dat", &size).code(), Status::Code::kNotFound);
}

TEST(JournalTest, OnlyAWholeJournalWithItsMarkAndChecksumDecodes) {
  TempDir dir;
  const Bytes journal = EncodeJournal(TwoFileChange(dir.path()));
  FileChange decoded(dir.path());
  ASSERT_TRUE(DecodeJournal(journal, &decoded).ok());
  ASSERT_EQ(decoded.writes().size(), 3u);
  EXPECT_EQ(decoded.writes()[2].name, "a.dat");
  EXPECT_EQ(decoded.writes()[2].offset, 6u);
  EXPECT_EQ(decoded.writes()[2].bytes, RawBytes("xy"));

  for (size_t length = 0; length < journal.size(); ++length) {
    SCOPED_TRACE(length);
    EXPECT_FALSE(DecodeJournal(std::span(journal).first(length), &decoded).ok());
  }
  Bytes flipped = journal;
  flipped[20] ^= 1;
  EXPECT_FALSE(DecodeJournal(flipped, &decoded).ok());

  FileChange outside(dir.path());
  outside.WriteAt("../escape", 0, RawBytes("x"));
  EXPECT_FALSE(DecodeJournal(EncodeJournal(outside), &decoded).ok());
}

TEST(JournalTest, AStartAppliesACompleteJournalAndDropsAnIncompleteOne) {
  TempDir dir;
  WriteFileBytes(dir / "a.dat", RawBytes("0123456789"));
  const Bytes journal = EncodeJournal(TwoFileChange(dir.path()));
  PosixFileWriter disk;
  JournalRecovery what = JournalRecovery::kNone;

  WriteFileBytes(dir / kJournalFileName, Bytes(journal.begin(), journal.end() - 1));
  ASSERT_TRUE(RecoverJournal(dir.path(), disk, &what).ok());
  EXPECT_EQ(what, JournalRecovery::kDiscarded);
  EXPECT_EQ(FileBytes(dir / "a.dat"), RawBytes("0123456789"));
  EXPECT_FALSE(fs::exists(dir / "b.dat"));
  EXPECT_FALSE(fs::exists(dir / kJournalFileName));

  for (int time = 1; time <= 2; ++time) {  // applying twice gives the same files
    WriteFileBytes(dir / kJournalFileName, journal);
    ASSERT_TRUE(RecoverJournal(dir.path(), disk, &what).ok());
    EXPECT_EQ(what, JournalRecovery::kApplied);
    EXPECT_EQ(FileBytes(dir / "a.dat"), RawBytes("0123AAxy89"));
    EXPECT_EQ(FileBytes(dir / "b.dat"), RawBytes("BB"));
    EXPECT_FALSE(fs::exists(dir / kJournalFileName));
  }
}

TEST(JournalTest, ACommitFlushesEachFileOnceAndWritesNothingWhenNothingChanged) {
  TempDir dir;
  WriteFileBytes(dir / "a.dat", RawBytes("0123456789"));
  CountingWriter writer;
  ASSERT_TRUE(CommitFileChange(TwoFileChange(dir.path()), writer).ok());
  EXPECT_EQ(FileBytes(dir / "a.dat"), RawBytes("0123AAxy89"));
  EXPECT_EQ(FileBytes(dir / "b.dat"), RawBytes("BB"));
  EXPECT_FALSE(fs::exists(dir / kJournalFileName));
  EXPECT_EQ(writer.syncs["a.dat"], 1);
  EXPECT_EQ(writer.syncs["b.dat"], 1);
  EXPECT_EQ(writer.syncs[kJournalFileName], 1);
  EXPECT_EQ(writer.writes["a.dat"], 1);  // the two overlapping writes go as one

  // Shut-down saving what is already there writes nothing.
  FileChange same(dir.path());
  same.WriteAt("a.dat", 0, RawBytes("0123AA"));
  same.WriteAt("b.dat", 0, RawBytes("BB"));
  CountingWriter again;
  ASSERT_TRUE(CommitFileChange(same, again).ok());
  EXPECT_EQ(again.calls(), 0);
}

}  // namespace
}  // namespace mirubo
