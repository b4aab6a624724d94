#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "storage/status.h"

// Whole-slot access to the fixed-slot data files. Every call opens the file, reads or writes, and
// closes it again; no file stays open between operations.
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

// Writes `bytes` at `offset`, creating the file when missing and leaving the rest of it as it is.
// A file shorter than offset is extended with NUL bytes. The file is flushed to the disk, and its
// folder too when the file was created. Bytes the file already holds there are not written again.
Status WriteAt(const std::filesystem::path& path, uint64_t offset, const std::vector<uint8_t>& bytes);

// Replaces the file's contents with `bytes` (writes a temporary file beside it, flushes it, renames
// it, then flushes the folder). A file that already holds exactly `bytes` is left as it is.
Status ReplaceFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace mirubo
