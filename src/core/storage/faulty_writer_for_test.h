#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "storage/journal.h"
#include "storage/temp_dir_for_test.h"

// Test support: file-system calls that fail, or stop the process, at a chosen call, so that a
// test can run an operation once per call and see what each interruption leaves behind.
namespace mirubo {

// Thrown where the process would have been killed.
struct Killed {};

// Passes every call to the disk but the `stopAt`-th (1-based; 0 never), which fails or, like a
// kill, stops after writing half of its bytes. A write within one 512-byte sector is not torn:
// the kernel copies it in one piece and the disk writes a sector whole, so a kill leaves it
// written whole.
class FaultyWriter : public FileWriter {
 public:
  enum class Fault { kFail, kKill };
  FaultyWriter(int stopAt, Fault fault) : stop_at_(stopAt), fault_(fault) {}
  int calls() const { return calls_; }

  Status WriteAt(const std::filesystem::path& path, uint64_t offset,
                 std::span<const uint8_t> bytes) override {
    if (Hit()) {
      if (fault_ == Fault::kFail) return Status::IoError("no space left on device");
      const bool one_sector = !bytes.empty() && offset / 512 == (offset + bytes.size() - 1) / 512;
      static_cast<void>(
          disk_.WriteAt(path, offset, one_sector ? bytes : bytes.first(bytes.size() / 2)));
      throw Killed{};
    }
    return disk_.WriteAt(path, offset, bytes);
  }
  Status Resize(const std::filesystem::path& path, uint64_t size) override {
    return Hit() ? Stop() : disk_.Resize(path, size);
  }
  Status Remove(const std::filesystem::path& path) override {
    return Hit() ? Stop() : disk_.Remove(path);
  }
  // No power is lost in these tests, so flushing is counted but skipped: it only costs time.
  Status Sync(const std::filesystem::path&) override { return Hit() ? Stop() : Status::Ok(); }
  Status Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return Hit() ? Stop() : disk_.Rename(from, to);
  }

 private:
  bool Hit() { return ++calls_ == stop_at_; }
  Status Stop() {
    if (fault_ == Fault::kKill) throw Killed{};
    return Status::IoError("input/output error");
  }

  int stop_at_;
  Fault fault_;
  int calls_ = 0;
  PosixFileWriter disk_;
};

// The files of `dir` without the journal (which a failed removal leaves empty, never applied).
inline std::map<std::string, std::vector<uint8_t>> FilesBesideJournal(
    const std::filesystem::path& dir) {
  auto files = DirectoryFiles(dir);
  files.erase(kJournalFileName);
  return files;
}

// Runs `operation` on the files `setUp` makes in a fresh directory, once per file-system call of
// an uninterrupted run, that call failing (then, in a second round, stopping the process). The
// operation writes through the writer it is given and returns the failure the user was shown
// ("" for none). After each run, and a start's recovery of the journal, the files must be those
// before or after the uninterrupted run, byte for byte; a failure that left them as before must
// name every file in `unwritten`.
template <typename SetUp, typename Operation>
void ExpectAllOrNothing(SetUp setUp, Operation operation,
                        const std::vector<std::string>& unwritten) {
  TempDir reference;
  setUp(reference.path());
  const auto before = FilesBesideJournal(reference.path());
  FaultyWriter counting(0, FaultyWriter::Fault::kFail);
  ASSERT_EQ(operation(reference.path(), counting), "");
  const auto after = FilesBesideJournal(reference.path());
  ASSERT_NE(before, after);
  for (const auto fault : {FaultyWriter::Fault::kFail, FaultyWriter::Fault::kKill}) {
    for (int n = 1; n <= counting.calls(); ++n) {
      SCOPED_TRACE(testing::Message()
                   << (fault == FaultyWriter::Fault::kKill ? "killed at call " : "failed call ")
                   << n << " of " << counting.calls());
      TempDir dir;
      setUp(dir.path());
      FaultyWriter faulty(n, fault);
      if (fault == FaultyWriter::Fault::kFail) {
        const std::string message = operation(dir.path(), faulty);
        const auto now = FilesBesideJournal(dir.path());
        if (message.empty()) {
          EXPECT_EQ(now, after);
        } else if (now == before) {
          for (const std::string& name : unwritten) {
            EXPECT_NE(message.find(name), std::string::npos) << message;
          }
        }
      } else {
        EXPECT_THROW(static_cast<void>(operation(dir.path(), faulty)), Killed);
      }
      PosixFileWriter disk;
      JournalRecovery what = JournalRecovery::kNone;
      ASSERT_TRUE(RecoverJournal(dir.path(), disk, &what).ok());
      const auto now = DirectoryFiles(dir.path());
      EXPECT_TRUE(now == before || now == after);
    }
  }
}

}  // namespace mirubo
