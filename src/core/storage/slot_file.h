#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "storage/status.h"

// Whole-slot reads of the fixed-slot data files. Every call opens the file, reads and closes it
// again; only a ReadableFile stays open, for as long as its holder keeps it. Writes of the data
// folder go through storage/journal.h.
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
// The same into `out`, whose bytes need not be set beforehand: out.size() bytes are asked for,
// and what the file does not hold there is zeroed. For readers that keep many files' bytes and
// would otherwise clear each buffer only to read over it.
Status ReadAt(const std::filesystem::path& path, uint64_t offset, std::span<uint8_t> out,
              size_t* got, size_t limit = kAnyFileSizeLimit);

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

  // As the ReadAt functions above, from the open file, whose size was taken when it was opened.
  Status ReadAt(uint64_t offset, size_t size, std::vector<uint8_t>* bytes, size_t* got,
                size_t limit = kAnyFileSizeLimit) const;
  Status ReadAt(uint64_t offset, std::span<uint8_t> out, size_t* got,
                size_t limit = kAnyFileSizeLimit) const;

 private:
  int fd_ = -1;
  uint64_t size_ = 0;
  std::filesystem::path path_;
};

// Writes an export (a file the user chose, outside the data folder) whole: a temporary file beside
// it, flushed and renamed over it, so a failed write leaves an earlier file as it was and never
// half a file. A file written over keeps its mode and owner; a new one is private (0600). Nothing
// is written through a link standing at the temporary name.
Status WriteExportFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// Takes the next piece of a file or stream being written; a failure stops the writing.
using PieceWriter = std::function<Status(std::string_view piece)>;

// The same for an export made piece by piece: `produce` hands every piece, in order, to the
// writer it is given, so the whole file is never held at once. A failure of `produce` or of a
// write leaves an earlier file as it was.
Status WriteExportFileInPieces(const std::filesystem::path& path,
                               const std::function<Status(const PieceWriter&)>& produce);

}  // namespace mirubo
