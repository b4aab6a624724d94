#include "storage/slot_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "storage/os_error.h"

namespace mirubo {
namespace {

Status Errno(FileOperation operation, const std::filesystem::path& path) {
  if (errno == ENOENT) return Status::NotFound(path.filename().string() + " がありません");
  return OsError(operation, path);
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
      return Errno(FileOperation::kWrite, path);
    }
    data += n;
    size -= static_cast<size_t>(n);
    offset += static_cast<uint64_t>(n);
  }
  return Status::Ok();
}

Status TooLarge(const std::filesystem::path& path, size_t limit) {
  return Status::Corrupt(path.filename().string() + " が大きすぎます (" + std::to_string(limit) +
                         " バイトまで)。壊れている可能性があります");
}

// Opens a data file for reading. Only a regular file is taken, and the open never waits (a FIFO
// opened without delay is then seen for what it is): a FIFO or a device in a file's place is
// reported as what it is, and so is a link, which is never followed, so that nothing outside the
// data folder is read in a data file's name. *size is the file's size.
Status OpenRegularFile(const std::filesystem::path& path, int* out, uint64_t* size) {
  const std::string name = path.filename().string();
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW));
  if (fd.get() < 0) {
    const int e = errno;
    struct stat link {};
    if ((e == ELOOP || e == ENOENT) && ::lstat(path.c_str(), &link) == 0 &&
        S_ISLNK(link.st_mode)) {
      return Status::IoError(name + " は通常のファイルではありません (リンク)");
    }
    errno = e;
    return Errno(FileOperation::kOpen, path);
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return Errno(FileOperation::kStat, path);
  if (!S_ISREG(st.st_mode)) {
    return Status::IoError(name + " は通常のファイルではありません (" + FileKindText(st.st_mode) + ")");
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

// Reads out.size() bytes at `offset` of an open file into `out`; see ReadAt. The read overwrites
// `out`, and only what the file does not hold is zeroed.
Status ReadOpenFileAt(int fd, const std::filesystem::path& path, uint64_t offset,
                      std::span<uint8_t> out, size_t* got) {
  const size_t size = out.size();
  size_t done = 0;
  while (done < size) {
    const ssize_t n =
        ::pread(fd, out.data() + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return Errno(FileOperation::kRead, path);
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(done), out.end(), 0);
  if (got) *got = done;
  return Status::Ok();
}

// Flushes the directory holding `path`, so that a file just created or renamed there stays.
Status SyncParent(const std::filesystem::path& path) {
  std::filesystem::path parent = path.parent_path();
  if (parent.empty()) parent = ".";
  Fd fd(::open(parent.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY));
  if (fd.get() < 0) return Errno(FileOperation::kOpen, parent);
  if (::fsync(fd.get()) != 0) return Errno(FileOperation::kSync, parent);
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
      return Errno(FileOperation::kRead, path);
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

Status ReadAt(const std::filesystem::path& path, uint64_t offset, std::span<uint8_t> out,
              size_t* got, size_t limit) {
  ReadableFile file;
  if (Status s = file.Open(path); !s.ok()) return s;
  return file.ReadAt(offset, out, got, limit);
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
  // A buffer reused at this size is not cleared: the read overwrites it.
  bytes->resize(size);
  return ReadAt(offset, *bytes, got, limit);
}

Status ReadableFile::ReadAt(uint64_t offset, std::span<uint8_t> out, size_t* got,
                            size_t limit) const {
  if (fd_ < 0) return Status::IoError(path_.filename().string() + " は開かれていません");
  if (size_ > limit) return TooLarge(path_, limit);
  return ReadOpenFileAt(fd_, path_, offset, out, got);
}

Status WriteExportFile(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  return WriteExportFileInPieces(path, [bytes](const PieceWriter& put) {
    return put(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  });
}

Status WriteExportFileInPieces(const std::filesystem::path& path,
                               const std::function<Status(const PieceWriter&)>& produce) {
  struct stat target {};
  const bool replacing = ::lstat(path.c_str(), &target) == 0;
  if (replacing && S_ISDIR(target.st_mode)) {
    errno = EISDIR;
    return Errno(FileOperation::kWrite, path);
  }
  // A file written over keeps its mode; a new one is private.
  const mode_t mode =
      replacing && S_ISREG(target.st_mode) ? (target.st_mode & 07777) : kPrivateFileMode;
  std::filesystem::path temp = path;
  temp += ".tmp";
  // Whatever stands under the temporary name (a file left by a stopped write, or a link placed
  // there) is removed, never written through.
  if (::unlink(temp.c_str()) != 0 && errno != ENOENT) return Errno(FileOperation::kRemove, temp);
  {
    Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode));
    if (fd.get() < 0) return Errno(FileOperation::kCreate, temp);
    uint64_t written = 0;
    Status s = produce([&](std::string_view piece) {
      const Status w = WriteAll(fd.get(), reinterpret_cast<const uint8_t*>(piece.data()),
                                piece.size(), written, temp);
      written += piece.size();
      return w;
    });
    if (s.ok() && ::fchmod(fd.get(), mode) != 0) s = Errno(FileOperation::kWrite, temp);
    if (s.ok() && replacing && S_ISREG(target.st_mode) &&
        ::fchown(fd.get(), target.st_uid, target.st_gid) != 0 && errno != EPERM) {
      s = Errno(FileOperation::kWrite, temp);
    }
    if (s.ok() && ::fsync(fd.get()) != 0) s = Errno(FileOperation::kSync, temp);
    if (s.ok() && ::close(fd.release()) != 0) s = Errno(FileOperation::kWrite, temp);
    if (!s.ok()) {
      ::unlink(temp.c_str());
      return s;
    }
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    Status s = Errno(FileOperation::kRename, path);
    ::unlink(temp.c_str());
    return s;
  }
  return SyncParent(path);
}

}  // namespace mirubo
