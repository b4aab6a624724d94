#pragma once

#include <filesystem>
#include <span>

#include "storage/journal.h"

// Test support: file-system calls that fail, or stop the process, at a chosen call, so that a
// test can run an operation once per call and see what each interruption leaves behind.
namespace mirubo {

// Thrown where the process would have been killed.
struct Killed {};

// Passes every call to the disk but the `stopAt`-th (1-based; 0 never), which fails or, like a
// kill, stops after writing half of its bytes.
class FaultyWriter : public FileWriter {
 public:
  enum class Fault { kFail, kKill };
  FaultyWriter(int stopAt, Fault fault) : stop_at_(stopAt), fault_(fault) {}
  int calls() const { return calls_; }

  Status WriteAt(const std::filesystem::path& path, uint64_t offset,
                 std::span<const uint8_t> bytes) override {
    if (Hit()) {
      if (fault_ == Fault::kFail) return Status::IoError("no space left on device");
      static_cast<void>(disk_.WriteAt(path, offset, bytes.first(bytes.size() / 2)));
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

}  // namespace mirubo
