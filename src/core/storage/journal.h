#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "storage/file_change.h"
#include "storage/status.h"

// Changes that touch several files are written all or nothing through a journal file in the data
// directory: the whole change is written to the journal and flushed, then to the files, which are
// flushed, and the journal is removed and the directory flushed. A start finding a complete
// journal writes it again (every write lands at a fixed offset and every new size is absolute, so
// writing twice gives the same files); an incomplete journal means nothing of the change reached
// the files, and it is removed.
//
//   Journal file "mirubo.jnl"
//   0   magic "MIRUBOJ2"
//   8   entry count  U32
//   12  entries, each: kind U8 (1 bytes written, 2 new size, 3 file removed), name length U16,
//       name (bytes), offset (for a new size: the size; 0 for a removal) U32 high, U32 low,
//       length U32, the bytes (none for a new size or a removal)
//   then "DONE" and the CRC-32 of every byte before the CRC
//   A journal with magic "MIRUBOJ1" (left by an earlier version) has entries without the kind
//   byte, all of them bytes written.
namespace mirubo {

inline constexpr const char* kJournalFileName = "mirubo.jnl";
// A change of one file is written whole to this file, flushed and renamed over the file: the file
// is the old one or the new one at every moment, for two flushes instead of the journal's three.
// One left behind by a stopped write is removed by the next commit or start.
inline constexpr const char* kReplacementFileName = "mirubo.new";

// The file-system calls of writing a change. The real one works on the disk; tests put one in
// that fails, or stops the process, at a chosen call.
class FileWriter {
 public:
  virtual ~FileWriter() = default;
  // Writes at `offset`, creating the file when missing. Not flushed.
  virtual Status WriteAt(const std::filesystem::path& path, uint64_t offset,
                         std::span<const uint8_t> bytes) = 0;
  // Cuts or extends the file to `size`.
  virtual Status Resize(const std::filesystem::path& path, uint64_t size) = 0;
  // Removes the file; a missing file is Ok.
  virtual Status Remove(const std::filesystem::path& path) = 0;
  // Flushes a file's data, or a directory's entries, to the disk.
  virtual Status Sync(const std::filesystem::path& path) = 0;
  // Gives `from` the name `to` in one step, replacing the file `to` named before.
  virtual Status Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
};

// The permission bits a new file of the data folder `dir` gets: those of its master file, which
// shows how the household keeps the folder (never an execute bit), else private (0600).
mode_t NewDataFileMode(const std::filesystem::path& dir);

// The disk. Only regular files are written, never through a link; a new file gets
// NewDataFileMode, and a file put in another's place by Rename takes that one's mode and owner.
class PosixFileWriter : public FileWriter {
 public:
  Status WriteAt(const std::filesystem::path& path, uint64_t offset,
                 std::span<const uint8_t> bytes) override;
  Status Resize(const std::filesystem::path& path, uint64_t size) override;
  Status Remove(const std::filesystem::path& path) override;
  Status Sync(const std::filesystem::path& path) override;
  Status Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
};

std::vector<uint8_t> EncodeJournal(const FileChange& change);

// Reads a journal's bytes into *change (whose directory is kept). Corrupt when the journal is
// incomplete (cut short, no completion mark, a wrong checksum) or names a file outside the
// directory.
Status DecodeJournal(std::span<const uint8_t> bytes, FileChange* change);

// Writes `change` all or nothing: one flush per file written (the journal and each data file) and
// one for the directory, after the journal is removed. A change that leaves one file different
// goes through kReplacementFileName instead of the journal, and one that alters only bytes within
// one disk sector of a file, keeping its size, is written there in place. A journal
// left by an earlier change is dealt with first (RecoverJournal). On failure the message says what
// was written: nothing; or everything was put back as it was; or the change is complete in the
// journal and the next start finishes writing it; or it is written but the journal's removal
// could not be made to last. *written (when given) tells apart the first two, where the files are
// as before, from the last two, where they hold the change or will once the journal is finished.
Status CommitFileChange(const FileChange& change, FileWriter& writer, bool* written = nullptr);
// The same on the disk.
Status CommitFileChange(const FileChange& change, bool* written = nullptr);

// A change of one file of a data folder, given by its path, committed at once on the disk through
// CommitFileChange: `bytes` at `offset` (the file made when missing), or the file's whole
// contents. Bytes already there are not written again.
Status WriteAt(const std::filesystem::path& path, uint64_t offset,
               const std::vector<uint8_t>& bytes);
Status ReplaceFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// Builds a change of the data folder `dir` with `gather` (a callable taking FileChange* and giving
// a Status) and commits it at once on the disk: for a change made outside a session (start-up
// steps, the command-line tool). Nothing is written when gathering fails.
template <typename Gather>
Status CommitGathered(const std::filesystem::path& dir, Gather&& gather) {
  FileChange change(dir);
  if (Status s = gather(&change); !s.ok()) return s;
  return CommitFileChange(change);
}

enum class JournalRecovery { kNone, kApplied, kDiscarded };

// Deals with a journal left in `dir` by a change that did not finish: a complete one is written
// to the files again, an incomplete one removed. *what tells which happened.
Status RecoverJournal(const std::filesystem::path& dir, FileWriter& writer, JournalRecovery* what);

// Whether `dir` holds a journal, and whether it is complete (for the data check).
Status InspectJournal(const std::filesystem::path& dir, bool* present, bool* complete);

}  // namespace mirubo
