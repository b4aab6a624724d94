#include "storage/slot_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace mirubo {
namespace {

Status Errno(const std::string& what, const std::filesystem::path& path) {
  const int e = errno;
  if (e == ENOENT) return Status::NotFound(path.filename().string() + " がありません");
  return Status::IoError(what + " " + path.filename().string() + ": " + std::strerror(e));
}

// Closes the descriptor on every path out of a function.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

Status WriteAll(int fd, const uint8_t* data, size_t size, uint64_t offset,
                const std::filesystem::path& path) {
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, data, size, static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      return Errno("write", path);
    }
    data += n;
    size -= static_cast<size_t>(n);
    offset += static_cast<uint64_t>(n);
  }
  return Status::Ok();
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "フォルダ";
  if (S_ISFIFO(mode)) return "FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "デバイス";
  if (S_ISSOCK(mode)) return "ソケット";
  return "特殊なファイル";
}

Status TooLarge(const std::filesystem::path& path, size_t limit) {
  return Status::Corrupt(path.filename().string() + " が大きすぎます (" + std::to_string(limit) +
                         " バイトまで)。壊れている可能性があります");
}

// Opens a data file for reading. Only a regular file is taken, and the open never waits (a FIFO
// opened without delay is then seen for what it is): a FIFO or a device in a file's place is
// reported as what it is, and so is a link that points nowhere. *size is the file's size.
Status OpenRegularFile(const std::filesystem::path& path, int* out, uint64_t* size) {
  const std::string name = path.filename().string();
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) {
    const int e = errno;
    struct stat link {};
    if (e == ENOENT && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      return Status::IoError(name + " はリンク先のないリンクです");
    }
    errno = e;
    return Errno("open", path);
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return Errno("stat", path);
  if (!S_ISREG(st.st_mode)) {
    return Status::IoError(name + " は通常のファイルではありません (" + KindOf(st.st_mode) + ")");
  }
  *size = static_cast<uint64_t>(st.st_size);
  *out = fd.release();
  return Status::Ok();
}

// The same, refusing a file larger than `limit` as damaged.
Status OpenForReading(const std::filesystem::path& path, size_t limit, int* out, uint64_t* size) {
  int raw = -1;
  if (Status s = OpenRegularFile(path, &raw, size); !s.ok()) return s;
  Fd fd(raw);
  if (*size > limit) return TooLarge(path, limit);
  *out = fd.release();
  return Status::Ok();
}

// Reads `size` bytes at `offset` of an open file into *bytes; see ReadAt.
Status ReadOpenFileAt(int fd, const std::filesystem::path& path, uint64_t offset, size_t size,
                      std::vector<uint8_t>* bytes, size_t* got) {
  // A buffer reused at this size is not cleared: the read overwrites it, and only what the file
  // does not hold is zeroed.
  bytes->resize(size);
  size_t done = 0;
  while (done < size) {
    const ssize_t n =
        ::pread(fd, bytes->data() + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return Errno("read", path);
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  std::fill(bytes->begin() + static_cast<std::ptrdiff_t>(done), bytes->end(), 0);
  if (got) *got = done;
  return Status::Ok();
}

// Flushes the directory holding `path`, so that a file just created or renamed there stays.
Status SyncParent(const std::filesystem::path& path) {
  std::filesystem::path parent = path.parent_path();
  if (parent.empty()) parent = ".";
  Fd fd(::open(parent.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY));
  if (fd.get() < 0) return Errno("open", parent);
  if (::fsync(fd.get()) != 0) return Errno("sync", parent);
  return Status::Ok();
}

}  // namespace

Status ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>* bytes, size_t limit) {
  int raw = -1;
  uint64_t file_size = 0;
  if (Status s = OpenForReading(path, limit, &raw, &file_size); !s.ok()) return s;
  Fd fd(raw);
  // Read straight into *bytes, with room for the size the file has now and a little more: a file
  // that grows meanwhile still reads whole, up to the limit.
  const size_t expected = static_cast<size_t>(file_size);
  size_t done = 0;
  bytes->resize(std::min(limit, expected) + 1);
  for (;;) {
    if (done == bytes->size()) {
      if (done > limit) return TooLarge(path, limit);
      bytes->resize(std::min(limit + 1, done * 2 + 65536));
    }
    const ssize_t n = ::read(fd.get(), bytes->data() + done, bytes->size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Errno("read", path);
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  if (done > limit) return TooLarge(path, limit);
  bytes->resize(done);
  return Status::Ok();
}

Status ReadAt(const std::filesystem::path& path, uint64_t offset, size_t size,
              std::vector<uint8_t>* bytes, size_t* got, size_t limit) {
  ReadableFile file;
  if (Status s = file.Open(path); !s.ok()) return s;
  return file.ReadAt(offset, size, bytes, got, limit);
}

ReadableFile::~ReadableFile() { Close(); }

ReadableFile::ReadableFile(ReadableFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_), path_(std::move(other.path_)) {}

ReadableFile& ReadableFile::operator=(ReadableFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    size_ = other.size_;
    path_ = std::move(other.path_);
  }
  return *this;
}

void ReadableFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

Status ReadableFile::Open(const std::filesystem::path& path) {
  Close();
  path_ = path;
  return OpenRegularFile(path, &fd_, &size_);
}

Status ReadableFile::ReadAt(uint64_t offset, size_t size, std::vector<uint8_t>* bytes, size_t* got,
                            size_t limit) const {
  if (fd_ < 0) return Status::IoError(path_.filename().string() + " は開かれていません");
  if (size_ > limit) return TooLarge(path_, limit);
  return ReadOpenFileAt(fd_, path_, offset, size, bytes, got);
}

Status WriteAt(const std::filesystem::path& path, uint64_t offset,
               const std::vector<uint8_t>& bytes) {
  struct stat st {};
  const bool existed = ::stat(path.c_str(), &st) == 0;
  if (existed && !S_ISREG(st.st_mode)) {
    return Status::IoError(path.filename().string() + " は通常のファイルではありません (" +
                           KindOf(st.st_mode) + ")");
  }
  // Bytes already there are not written again: saving an unchanged day or entry costs a read,
  // not a write and a flush.
  if (existed && static_cast<uint64_t>(st.st_size) >= offset + bytes.size()) {
    std::vector<uint8_t> held;
    size_t got = 0;
    if (ReadAt(path, offset, bytes.size(), &held, &got).ok() && got == bytes.size() &&
        held == bytes) {
      return Status::Ok();
    }
  }
  Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644));
  if (fd.get() < 0) return Errno("open", path);
  Status s = WriteAll(fd.get(), bytes.data(), bytes.size(), offset, path);
  if (!s.ok()) return s;
  if (::fsync(fd.get()) != 0) return Errno("sync", path);
  if (::close(fd.release()) != 0) return Errno("close", path);
  return existed ? Status::Ok() : SyncParent(path);
}

namespace {

// Whether the regular file at `path` holds exactly `bytes`: a save of what is already there then
// writes and flushes nothing.
bool HoldsExactly(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<uint64_t>(st.st_size) != bytes.size()) {
    return false;
  }
  std::vector<uint8_t> held;
  size_t got = 0;
  return ReadAt(path, 0, bytes.size(), &held, &got).ok() && got == bytes.size() && held == bytes;
}

}  // namespace

Status ReplaceFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  if (HoldsExactly(path, bytes)) return Status::Ok();
  std::filesystem::path temp = path;
  temp += ".tmp";
  {
    Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0) return Errno("open", temp);
    Status s = WriteAll(fd.get(), bytes.data(), bytes.size(), 0, temp);
    if (s.ok() && ::fsync(fd.get()) != 0) s = Errno("sync", temp);
    if (!s.ok()) {
      ::unlink(temp.c_str());
      return s;
    }
    if (::close(fd.release()) != 0) return Errno("close", temp);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    Status s = Errno("rename", path);
    ::unlink(temp.c_str());
    return s;
  }
  return SyncParent(path);
}

}  // namespace mirubo
