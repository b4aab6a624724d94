#pragma once

#include <filesystem>

#include "storage/status.h"

namespace mirubo {

inline constexpr const char* kLockFileName = "mirubo.lock";

// Keeps one program at a time on a data directory: an exclusive flock() on "mirubo.lock" in the
// directory, held while this object lives. The system drops it when the process ends, however it
// ends, so a crash never leaves the directory locked.
class DataDirLock {
 public:
  DataDirLock() = default;
  ~DataDirLock();
  DataDirLock(DataDirLock&& other) noexcept;
  DataDirLock& operator=(DataDirLock&& other) noexcept;
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  // Takes the lock of `dir`, which must exist; the lock file is created when missing and never
  // removed. Refused, with a message naming the directory, while another holder has it.
  Status Acquire(const std::filesystem::path& dir);
  void Release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace mirubo
