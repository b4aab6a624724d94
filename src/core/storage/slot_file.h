#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "storage/status.h"

// Whole-slot access to the fixed-slot data files. Every call opens the file, reads or writes, and
// closes it again; only a ReadableFile stays open, for as long as its holder keeps it.
namespace mirubo {

// Every reader opens only a regular file and never waits on it: a FIFO, a device or a folder in a
// file's place, and a link that points nowhere, are IoError naming what they are.

// A size no data file of this program reaches; readers pass their format's own size, so that a
// larger file is reported as damaged rather than read.
inline constexpr size_t kAnyFileSizeLimit = size_t{64} << 20;

// Reads the whole file, at most `limit` bytes (Corrupt when it holds more). A missing file is
// NotFound.
Status ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>* bytes,
                     size_t limit = kAnyFileSizeLimit);

// Reads `size` bytes at `offset` of a file that may hold at most `limit` bytes (its format's
// size; Corrupt, reading nothing, when it holds more). *got tells how many bytes the file had
// there (fewer at its end); the rest of *bytes is zero.
Status ReadAt(const std::filesystem::path& path, uint64_t offset, size_t size,
              std::vector<uint8_t>* bytes, size_t* got, size_t limit = kAnyFileSizeLimit);

// A data file held open for reading, so that a set of files can be checked before anything is
// written and each then read once. Opened as every reader opens; closed when destroyed.
class ReadableFile {
 public:
  ReadableFile() = default;
  ~ReadableFile();
  ReadableFile(ReadableFile&& other) noexcept;
  ReadableFile& operator=(ReadableFile&& other) noexcept;
  ReadableFile(const ReadableFile&) = delete;
  ReadableFile& operator=(const ReadableFile&) = delete;

  // NotFound for a missing file; IoError for anything not a regular file, or one that cannot be
  // opened. Its size is not limited here but at each read.
  Status Open(const std::filesystem::path& path);
  void Close();
  bool is_open() const { return fd_ >= 0; }
  const std::filesystem::path& path() const { return path_; }
  uint64_t size() const { return size_; }  // as it was when opened

  // As the ReadAt below, from the open file, whose size was taken when it was opened.
  Status ReadAt(uint64_t offset, size_t size, std::vector<uint8_t>* bytes, size_t* got,
                size_t limit = kAnyFileSizeLimit) const;

 private:
  int fd_ = -1;
  uint64_t size_ = 0;
  std::filesystem::path path_;
};

// Writes `bytes` at `offset`, creating the file when missing and leaving the rest of it as it is.
// A file shorter than offset is extended with NUL bytes. The file is flushed to the disk, and its
// folder too when the file was created. Bytes the file already holds there are not written again.
Status WriteAt(const std::filesystem::path& path, uint64_t offset,
               const std::vector<uint8_t>& bytes);

// Replaces the file's contents with `bytes` (writes a temporary file beside it, flushes it, renames
// it, then flushes the folder). A file that already holds exactly `bytes` is left as it is.
Status ReplaceFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace mirubo
