#include "storage/journal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "storage/faulty_writer_for_test.h"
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
  Status Rename(const fs::path& from, const fs::path& to) override {
    return disk_.Rename(from, to);
  }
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

TEST(FileChangeTest, ANewSizeCutsWhatLiesBeyondItForLaterReads) {
  TempDir dir;
  WriteFileBytes(dir / "a.dat", RawBytes("0123456789"));
  FileChange change(dir.path());
  change.Replace("a.dat", RawBytes("abc"));
  change.WriteAt("a.dat", 5, RawBytes("Z"));
  Bytes bytes;
  size_t got = 0;
  ASSERT_TRUE(change.ReadAt("a.dat", 0, 8, &bytes, &got).ok());
  EXPECT_EQ(bytes, RawBytes(std::string("abc\0\0Z\0\0", 8)));
  EXPECT_EQ(got, 6u);
  // The same through a journal: the new size is an entry of its own.
  FileChange decoded(dir.path());
  ASSERT_TRUE(DecodeJournal(EncodeJournal(change), &decoded).ok());
  ASSERT_EQ(decoded.writes().size(), 3u);
  EXPECT_TRUE(decoded.writes()[1].resize);
  EXPECT_EQ(decoded.writes()[1].offset, 3u);
  ASSERT_TRUE(CommitFileChange(change).ok());
  EXPECT_EQ(FileBytes(dir / "a.dat"), RawBytes(std::string("abc\0\0Z", 6)));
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

  // The checksum is the common CRC-32 of everything before it, as journals written earlier hold
  // it: worked out here bit by bit, over a journal long enough for every step of the fast one.
  FileChange long_change(dir.path());
  long_change.WriteAt("c.dat", 0, RawBytes("The quick brown fox jumps over the lazy dog!"));
  for (const Bytes& bytes : {journal, EncodeJournal(long_change)}) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i + 4 < bytes.size(); ++i) {
      crc ^= bytes[i];
      for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    crc ^= 0xFFFFFFFFu;
    const size_t at = bytes.size() - 4;
    EXPECT_EQ(uint32_t{bytes[at]} | (uint32_t{bytes[at + 1]} << 8) |
                  (uint32_t{bytes[at + 2]} << 16) | (uint32_t{bytes[at + 3]} << 24),
              crc);
  }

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
  // One flush of the directory, for the new b.dat and the journal's removal together.
  EXPECT_EQ(writer.syncs[dir.path().filename().string()], 1);
  EXPECT_EQ(writer.syncs.size(), 4u);

  // Shut-down saving what is already there writes nothing.
  FileChange same(dir.path());
  same.WriteAt("a.dat", 0, RawBytes("0123AA"));
  same.WriteAt("b.dat", 0, RawBytes("BB"));
  CountingWriter again;
  ASSERT_TRUE(CommitFileChange(same, again).ok());
  EXPECT_EQ(again.calls(), 0);
}

// A change that replaces one file by shorter contents, writes into another and creates a third:
// whichever call fails, or stops the process, the files end as before or as after it, byte for
// byte, once a start has dealt with the journal; a failure reported says which.
TEST(JournalTest, EveryInterruptedCommitEndsWithTheFilesBeforeOrAfterIt) {
  const auto set_up = [](const fs::path& dir) {
    WriteFileBytes(dir / "a.dat", RawBytes("0123456789"));
    WriteFileBytes(dir / "b.dat", RawBytes("bbbb"));
    WriteFileBytes(dir / "d.dat", RawBytes("gone"));
  };
  const auto change_in = [](const fs::path& dir) {
    FileChange change(dir);
    change.Replace("a.dat", RawBytes("new"));
    change.WriteAt("b.dat", 2, RawBytes("XYZ"));
    change.WriteAt("c.dat", 1, RawBytes("c"));
    change.Remove("d.dat");
    return change;
  };
  TempDir reference;
  set_up(reference.path());
  const auto before = DirectoryFiles(reference.path());
  FaultyWriter counting(0, FaultyWriter::Fault::kFail);
  ASSERT_TRUE(CommitFileChange(change_in(reference.path()), counting).ok());
  const auto after = DirectoryFiles(reference.path());
  EXPECT_EQ(after.at("a.dat"), RawBytes("new"));
  EXPECT_EQ(after.at("b.dat"), RawBytes("bbXYZ"));
  EXPECT_EQ(after.at("c.dat"), RawBytes(std::string("\0c", 2)));
  EXPECT_FALSE(after.contains("d.dat"));

  for (const auto fault : {FaultyWriter::Fault::kFail, FaultyWriter::Fault::kKill}) {
    for (int n = 1; n <= counting.calls(); ++n) {
      SCOPED_TRACE(testing::Message()
                   << (fault == FaultyWriter::Fault::kKill ? "kill " : "fail ") << n);
      TempDir dir;
      set_up(dir.path());
      FaultyWriter faulty(n, fault);
      bool written = false;
      if (fault == FaultyWriter::Fault::kFail) {
        const Status s = CommitFileChange(change_in(dir.path()), faulty, &written);
        if (!written) {
          // A journal that could not be removed is left empty: incomplete, so never applied.
          auto now = DirectoryFiles(dir.path());
          if (now.contains(kJournalFileName)) {
            EXPECT_EQ(now.extract(kJournalFileName).mapped(), Bytes{});
          }
          EXPECT_EQ(now, before) << s.message();
        }
      } else {
        EXPECT_THROW(static_cast<void>(CommitFileChange(change_in(dir.path()), faulty)), Killed);
      }
      PosixFileWriter disk;
      JournalRecovery what = JournalRecovery::kNone;
      ASSERT_TRUE(RecoverJournal(dir.path(), disk, &what).ok());
      const auto now = DirectoryFiles(dir.path());
      EXPECT_TRUE(now == before || now == after);
      if (written) {
        EXPECT_EQ(now, after);
      }
    }
  }
}

// A change that leaves one file different goes through a new file renamed over it: two flushes,
// no journal; whichever call fails or stops the process, the file is the old one or the new one,
// and what a stop left behind is gone once a start has run. A file with a second name keeps it:
// such a file goes through the journal.
TEST(JournalTest, AOneFileChangeReplacesTheFileWholeAtEveryMoment) {
  const Bytes old_bytes = RawBytes("0123456789");
  const auto change_in = [](const fs::path& dir) {
    FileChange change(dir);
    change.WriteAt("a.dat", 2, RawBytes("XY"));
    change.WriteAt("a.dat", 12, RawBytes("z"));
    return change;
  };
  const Bytes new_bytes = RawBytes(std::string("01XY456789\0\0z", 13));
  {
    TempDir dir;
    WriteFileBytes(dir / "a.dat", old_bytes);
    CountingWriter writer;
    ASSERT_TRUE(CommitFileChange(change_in(dir.path()), writer).ok());
    EXPECT_EQ(DirectoryFiles(dir.path()), (std::map<std::string, Bytes>{{"a.dat", new_bytes}}));
    EXPECT_EQ(writer.syncs, (std::map<std::string, int>{{kReplacementFileName, 1},
                                                        {dir.path().filename().string(), 1}}));
  }
  {
    TempDir dir;
    WriteFileBytes(dir / "a.dat", old_bytes);
    fs::create_hard_link(dir / "a.dat", dir / "link.dat");
    CountingWriter writer;
    ASSERT_TRUE(CommitFileChange(change_in(dir.path()), writer).ok());
    EXPECT_EQ(FileBytes(dir / "link.dat"), new_bytes);
    EXPECT_EQ(writer.syncs[kJournalFileName], 1);
  }
  ExpectAllOrNothing([&](const fs::path& dir) { WriteFileBytes(dir / "a.dat", old_bytes); },
                     [&](const fs::path& dir, FileWriter& writer) {
                       return CommitFileChange(change_in(dir), writer).message();
                     },
                     {});
}

// A change of a few bytes within one sector of a file, its size kept (every start-up's new
// last-start date), is written there in place with one flush: the same file, no new name, no
// flush of the directory. Bytes that reach into a second sector, or a file that grows, go
// through a new file. Interrupted anywhere, the file is the old one or the new one.
TEST(JournalTest, AFewBytesWithinOneSectorAreWrittenInPlace) {
  const Bytes old_bytes(2000, '.');
  const auto change_in = [](const fs::path& dir, uint64_t offset, size_t size) {
    FileChange change(dir);
    // The whole file rewritten, as a record's save does; only `size` bytes at `offset` differ.
    Bytes bytes(2000, '.');
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), size, 'x');
    change.WriteAt("a.dat", 0, bytes);
    return change;
  };
  struct Case {
    uint64_t offset;
    size_t size;
    bool in_place;
  };
  for (const Case& c : {Case{1030, 6, true}, Case{1024, 512, true}, Case{1020, 6, false},
                        Case{0, 1, true}, Case{511, 2, false}}) {
    SCOPED_TRACE(testing::Message() << c.offset << "+" << c.size);
    TempDir dir;
    WriteFileBytes(dir / "a.dat", old_bytes);
    struct stat before {};
    ASSERT_EQ(::stat((dir / "a.dat").c_str(), &before), 0);
    CountingWriter writer;
    ASSERT_TRUE(CommitFileChange(change_in(dir.path(), c.offset, c.size), writer).ok());
    EXPECT_EQ(FileBytes(dir / "a.dat"), change_in(dir.path(), c.offset, c.size).writes()[0].bytes);
    struct stat after {};
    ASSERT_EQ(::stat((dir / "a.dat").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino == before.st_ino, c.in_place);
    if (c.in_place) {
      EXPECT_EQ(writer.syncs, (std::map<std::string, int>{{"a.dat", 1}}));
      EXPECT_EQ(writer.writes, (std::map<std::string, int>{{"a.dat", 1}}));
    }
  }
  {
    // Growing the file, even within the sector its end lies in, is no in-place write.
    TempDir dir;
    WriteFileBytes(dir / "a.dat", RawBytes("0123"));
    CountingWriter writer;
    FileChange change(dir.path());
    change.WriteAt("a.dat", 3, RawBytes("xy"));
    ASSERT_TRUE(CommitFileChange(change, writer).ok());
    EXPECT_EQ(FileBytes(dir / "a.dat"), RawBytes("012xy"));
    EXPECT_EQ(writer.syncs[kReplacementFileName], 1);
  }
  ExpectAllOrNothing([&](const fs::path& dir) { WriteFileBytes(dir / "a.dat", old_bytes); },
                     [&](const fs::path& dir, FileWriter& writer) {
                       return CommitFileChange(change_in(dir, 1030, 6), writer).message();
                     },
                     {});
}


// What the program writes stays as private as the household keeps it: a replaced file keeps its
// mode whichever way it is written, and a new file takes the master file's (0600 without one).
TEST(JournalTest, ReplacedFilesKeepTheirModeAndNewFilesFollowTheMasterFile) {
  const auto mode_of = [](const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
  };
  TempDir dir;
  const ::mode_t mask = ::umask(022);
  FileChange first(dir.path());
  first.WriteAt("a.dat", 0, RawBytes("new"));
  ASSERT_TRUE(CommitFileChange(first).ok());
  EXPECT_EQ(mode_of(dir / "a.dat"), 0600u);

  WriteFileBytes(dir / "mirubo.dat", RawBytes("master"));
  WriteFileBytes(dir / "b.dat", RawBytes("0123456789"));
  ASSERT_EQ(::chmod((dir / "mirubo.dat").c_str(), 0640), 0);
  ASSERT_EQ(::chmod((dir / "a.dat").c_str(), 0600), 0);
  ASSERT_EQ(::chmod((dir / "b.dat").c_str(), 0604), 0);
  // One file replaced whole by a rename, then two files through the journal with a new one.
  FileChange one(dir.path());
  one.Replace("a.dat", RawBytes("replaced"));
  ASSERT_TRUE(CommitFileChange(one).ok());
  FileChange two(dir.path());
  two.WriteAt("a.dat", 0, RawBytes("A"));
  two.WriteAt("b.dat", 0, RawBytes("B"));
  two.WriteAt("c.dat", 0, RawBytes("C"));
  ASSERT_TRUE(CommitFileChange(two).ok());
  ::umask(mask);
  EXPECT_EQ(FileBytes(dir / "a.dat"), RawBytes("Aeplaced"));
  EXPECT_EQ(mode_of(dir / "a.dat"), 0600u);
  EXPECT_EQ(mode_of(dir / "b.dat"), 0604u);
  EXPECT_EQ(mode_of(dir / "c.dat"), 0640u);
}

// A link, a FIFO or a folder in a data file's place is refused by name and kind, whichever way
// the change would be written, and nothing is written through it.
TEST(JournalTest, OnlyRegularFilesInsideTheFolderAreWritten) {
  TempDir outside;
  WriteFileBytes(outside / "target", RawBytes("outside"));
  const struct {
    const char* kind;
    std::function<void(const fs::path&)> make;
  } kinds[] = {
      {"リンク", [&](const fs::path& p) { fs::create_symlink(outside / "target", p); }},
      {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"フォルダ", [](const fs::path& p) { fs::create_directory(p); }},
  };
  for (const auto& k : kinds) {
    for (const bool alone : {true, false}) {
      SCOPED_TRACE(std::string(k.kind) + (alone ? ", one file" : ", with another file"));
      TempDir dir;
      WriteFileBytes(dir / "b.dat", RawBytes("bbbb"));
      k.make(dir / "kouza1.dat");
      FileChange change(dir.path());
      change.WriteAt("kouza1.dat", 0, RawBytes("posted"));
      if (!alone) change.WriteAt("b.dat", 0, RawBytes("BB"));
      const Status s = CommitFileChange(change);
      EXPECT_FALSE(s.ok());
      EXPECT_NE(s.message().find("kouza1.dat"), std::string::npos) << s.message();
      EXPECT_NE(s.message().find(k.kind), std::string::npos) << s.message();
      EXPECT_EQ(FileBytes(dir / "b.dat"), RawBytes("bbbb"));
      EXPECT_EQ(FileBytes(outside / "target"), RawBytes("outside"));
    }
  }
}

}  // namespace
}  // namespace mirubo
