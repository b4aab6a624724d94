#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "storage/status.h"

namespace mirubo {

inline constexpr const char* kLockFileName = "mirubo.lock";

// A lock older than this, left by another computer, is offered for taking over.
inline constexpr int64_t kStaleLockSeconds = 24 * 60 * 60;

// Who holds, or wants, a data directory: the computer's host name, the process and when it
// started (seconds since 1970, UTC).
struct LockOwner {
  std::string host;
  int64_t pid = 0;
  int64_t started = 0;
};

// This program, as the lock records it: gethostname, getpid and the time now.
LockOwner ThisProgram();

// "HOST, 開始 YYYY/MM/DD HH:MM" in local time: the holder as the user is shown it.
std::string LockOwnerText(const LockOwner& owner);

// What trying the lock found.
enum class LockState {
  kHeld,            // this program holds it
  kInUseHere,       // a live program on this computer holds it
  kInUseElsewhere,  // another computer's program holds it, started less than a day ago
  kStaleElsewhere,  // another computer's lock, a day old or more: it may have been left behind
};

// Keeps one program at a time on a data directory. Two things make the lock:
//
// - An exclusive flock() on "mirubo.lock", held while this object lives. The system drops it
//   when the process ends, however it ends, so a crash never leaves the directory locked on this
//   computer.
// - The holder written into the same file (host name, process, start time), and cleared again
//   when the lock is let go. flock() does not reach across computers everywhere a household keeps
//   its folder: an SMB (cifs) mount keeps flock() on the client, NFS without its lock service
//   refuses it (ENOLCK), and a folder a synchronisation tool copies between computers is a
//   different file on each. There the lock relies on the written holder alone: another
//   computer's holder is taken to be running (the user may open the folder read-only or quit)
//   until its record is a day old, when the user may take it over. A holder on this computer
//   whose process is gone is taken over; where flock() works this is known from the flock()
//   itself, where it does not from the process id.
class DataDirLock {
 public:
  DataDirLock() = default;
  ~DataDirLock();
  DataDirLock(DataDirLock&& other) noexcept;
  DataDirLock& operator=(DataDirLock&& other) noexcept;
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  // Takes the lock of `dir`, which must exist, as ThisProgram(); the lock file is created when
  // missing and never removed. Refused, with a message naming the directory (and the other
  // computer), while another holder has it.
  Status Acquire(const std::filesystem::path& dir);

  // Tries the lock of `dir` for `me`. *state tells what was found; *holder (when given) is the
  // other holder for every state but kHeld. With `takeOverStale`, a kStaleElsewhere lock is
  // taken over (the user has confirmed). `useFlock` false stands for a file system where
  // flock() is not available, so that the written holder alone decides.
  Status Try(const std::filesystem::path& dir, const LockOwner& me, bool takeOverStale,
             LockState* state, LockOwner* holder = nullptr, bool useFlock = true);

  // Lets the lock go and clears the holder written in the file.
  void Release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// The holder's record as written in the lock file, and read back; a file that is empty or not a
// record gives false.
std::string EncodeLockOwner(const LockOwner& owner);
bool DecodeLockOwner(const std::string& text, LockOwner* owner);

}  // namespace mirubo
