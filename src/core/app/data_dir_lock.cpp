/*
 * Keeps a data directory to one program at a time, using an exclusive non-blocking flock() on the
 * lock file together with a text record of the holder written into that file. Try opens or creates
 * the file and takes the flock where the file system offers it. It then reads any record and
 * judges, from host, pid and start time, whether the holder is this program, a live program here,
 * a recent one elsewhere or a stale one elsewhere. Only a kHeld result writes its own record and
 * keeps the descriptor. Acquire turns the other results into messages, and Release truncates the
 * record before closing.
 */
#include "app/data_dir_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <sstream>
#include <string>
#include <utility>

namespace mirubo {
namespace {

// Every record must start with this line. DecodeLockOwner rejects any text without it, so an empty
// or foreign file counts as having no holder.
constexpr const char* kLockRecordMark = "mirubo-lock 1";

// kill with signal 0 only checks that the process exists. EPERM means it exists under another
// user, so it still counts as alive. Ids outside 1..INT_MAX are never alive, which keeps zero and
// negative values away from kill, where they mean process groups.
bool ProcessIsAlive(int64_t pid) {
  if (pid <= 0 || pid > INT_MAX) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Reads from offset 0 with pread, so the descriptor's file position is left alone, and retries on
// EINTR. Reading stops at end of file or once more than 4096 bytes are held.
Status ReadAll(int fd, const std::filesystem::path& path, std::string* text) {
  text->clear();
  char buffer[512];
  for (off_t offset = 0;;) {
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Status::IoError(path.string() + " を読めません: " + std::strerror(errno));
    if (n == 0 || text->size() > 4096) return Status::Ok();
    text->append(buffer, static_cast<size_t>(n));
    offset += n;
  }
}

// Truncates first so that a shorter record leaves no tail of the old one. Then it writes at offset
// 0 and syncs. A short write counts as a failure.
Status WriteRecord(int fd, const std::filesystem::path& path, const std::string& text) {
  if (::ftruncate(fd, 0) != 0 ||
      ::pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()) ||
      ::fsync(fd) != 0) {
    return Status::IoError(path.string() + " に使用中の記録を書けません: " + std::strerror(errno));
  }
  return Status::Ok();
}

}  // namespace

LockOwner ThisProgram() {
  LockOwner me;
  char host[256] = {};
  // One byte is held back so the zero-filled buffer stays terminated even when the name is cut
  // short.
  if (::gethostname(host, sizeof host - 1) == 0) me.host = host;
  // An empty name becomes localhost, because DecodeLockOwner refuses a record with an empty host.
  if (me.host.empty()) me.host = "localhost";
  me.pid = ::getpid();
  me.started = static_cast<int64_t>(std::time(nullptr));
  return me;
}

std::string LockOwnerText(const LockOwner& owner) {
  const std::time_t t = static_cast<std::time_t>(owner.started);
  std::tm local{};
  char when[32] = "?";
  // If the time cannot be converted, the text shows ? in place of the date.
  if (::localtime_r(&t, &local) != nullptr) std::strftime(when, sizeof when, "%Y/%m/%d %H:%M", &local);
  return owner.host + ", 開始 " + when;
}

std::string EncodeLockOwner(const LockOwner& owner) {
  return std::string(kLockRecordMark) + "\nhost=" + owner.host + "\npid=" + std::to_string(owner.pid) +
         "\nstarted=" + std::to_string(owner.started) + "\n";
}

// Lines without = are skipped and unknown keys are ignored. A pid or started value that stoll
// cannot parse throws and fails the whole decode. *owner is written only when all three keys were
// found.
bool DecodeLockOwner(const std::string& text, LockOwner* owner) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kLockRecordMark) return false;
  LockOwner read;
  bool host = false, pid = false, started = false;
  while (std::getline(in, line)) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    try {
      if (key == "host") {
        read.host = value;
        host = !value.empty();
      } else if (key == "pid") {
        read.pid = std::stoll(value);
        pid = true;
      } else if (key == "started") {
        read.started = std::stoll(value);
        started = true;
      }
    } catch (const std::exception&) {
      return false;
    }
  }
  if (!host || !pid || !started) return false;
  *owner = std::move(read);
  return true;
}

DataDirLock::~DataDirLock() { Release(); }

// The moved-from object gets -1, so its destructor releases nothing and only the new object holds
// the lock.
DataDirLock::DataDirLock(DataDirLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
  if (this != &other) {
    // Any lock this object already held is let go before it takes over the other object's
    // descriptor.
    Release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

// Acquire never takes over a stale lock. A holder on this computer is not named in the refusal,
// while a holder elsewhere is named through LockOwnerText.
Status DataDirLock::Acquire(const std::filesystem::path& dir) {
  LockState state = LockState::kHeld;
  LockOwner holder;
  if (Status s = Try(dir, ThisProgram(), false, &state, &holder); !s.ok()) return s;
  switch (state) {
    case LockState::kHeld:
      return Status::Ok();
    case LockState::kInUseHere:
      return Status::Refused("データフォルダ " + dir.string() +
                             " は別のミルボが使用中です。そちらを終了してから起動して下さい。");
    case LockState::kInUseElsewhere:
    case LockState::kStaleElsewhere:
      break;
  }
  return Status::Refused("データフォルダ " + dir.string() + " は使用中です (" +
                         LockOwnerText(holder) + ")。そちらを終了してから起動して下さい。");
}

Status DataDirLock::Try(const std::filesystem::path& dir, const LockOwner& me, bool takeOverStale,
                        LockState* state, LockOwner* holder, bool useFlock) {
  // Release comes first, so a repeated Try on the same object never keeps two descriptors and
  // clears its own old record.
  Release();
  const std::filesystem::path path = dir / kLockFileName;
  // Because O_CREAT makes the file, an ENOENT here means the directory itself is missing.
  // O_NOFOLLOW refuses a symbolic link standing in the file's place.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    const int e = errno;
    if (e == ENOENT) return Status::NotFound(dir.string() + " がありません");
    return Status::IoError(path.string() + " を開けません: " + std::strerror(e));
  }
  // flock() answers for every program on this computer. Where the file system has none (ENOLCK
  // from NFS without its lock service, EOPNOTSUPP, EINVAL), the written holder decides alone.
  bool flocked = false;
  if (useFlock) {
    int rc;
    do {
      rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    // errno is saved at once, before close or any other call can change it.
    const int e = rc == 0 ? 0 : errno;
    if (rc == 0) {
      flocked = true;
    } else if (e == EWOULDBLOCK) {
      LockOwner other;
      std::string text;
      // When the flock is taken and the record cannot be read or decoded, the result is
      // kInUseHere.
      const bool known = ReadAll(fd, path, &text).ok() && DecodeLockOwner(text, &other);
      ::close(fd);
      // A holder from another computer that flock() still reports (NFS with its lock service)
      // is running there.
      *state = known && other.host != me.host ? LockState::kInUseElsewhere : LockState::kInUseHere;
      // *holder gets a default LockOwner when no record could be decoded.
      if (holder) *holder = other;
      return Status::Ok();
    } else if (e != ENOLCK && e != EOPNOTSUPP && e != EINVAL) {
      ::close(fd);
      return Status::IoError(path.string() + " をロックできません: " + std::strerror(e));
    }
  }
  std::string text;
  if (Status s = ReadAll(fd, path, &text); !s.ok()) {
    ::close(fd);
    return s;
  }
  LockOwner other;
  // A record carrying this host and this very pid is written over as if the lock were free.
  if (DecodeLockOwner(text, &other) && !(other.host == me.host && other.pid == me.pid)) {
    LockState found = LockState::kHeld;
    if (other.host == me.host) {
      // On this computer: with flock() the holder is gone (its lock would still stand); without
      // it, the process tells.
      if (!flocked && ProcessIsAlive(other.pid)) found = LockState::kInUseHere;
    } else if (me.started - other.started >= kStaleLockSeconds) {
      found = takeOverStale ? LockState::kHeld : LockState::kStaleElsewhere;
    } else {
      found = LockState::kInUseElsewhere;
    }
    if (found != LockState::kHeld) {
      ::close(fd);
      *state = found;
      if (holder) *holder = other;
      return Status::Ok();
    }
  }
  // The record is written only after every check has passed, so a refused Try leaves the other
  // holder's record untouched.
  if (Status s = WriteRecord(fd, path, EncodeLockOwner(me)); !s.ok()) {
    ::close(fd);
    return s;
  }
  // The descriptor stays open to keep the flock until Release or destruction closes it.
  fd_ = fd;
  *state = LockState::kHeld;
  return Status::Ok();
}

void DataDirLock::Release() {
  if (fd_ >= 0) {
    // The record goes first, while the lock still stands; a failure leaves a record of this
    // computer, which the next start here takes over.
    if (::ftruncate(fd_, 0) == 0) static_cast<void>(::fsync(fd_));
    ::close(fd_);  // closing the only descriptor drops the flock()
    fd_ = -1;
  }
}

}  // namespace mirubo
