#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "storage/file_change.h"
#include "storage/status.h"

// The undo history: every change the user makes is kept as a step in the folder "undo" of the
// data folder (private like the data; the old program never looks into it), the newest
// kUndoStepLimit of them. A step holds, for every file it touched, the ranges of bytes that
// differ between the file before and after it, with both versions, so it can be taken back or
// done again byte for byte. A step is taken back only where the files still hold what it wrote,
// and done again only where they still hold what it found.
//
//   Step file "undo/NNNNNNNN.step" (done) or "undo/NNNNNNNN.undone" (taken back, may be done
//   again); NNNNNNNN is the step's number, counting up.
//   0   magic "MIRUBOU1"
//   8   kind U8 (0 an edit, 1 the automatic debits posted at start-up)
//   9   made at U64 (seconds since 1970, UTC)
//   17  name length U16, the step's name (UTF-8)
//       file count U16, then for each file:
//         name length U16, name (a plain file name of the data folder)
//         existed before U8, size before U64, exists after U8, size after U64
//         range count U32, then for each range:
//           offset U64, length before U32, the bytes before, length after U32, the bytes after
//   then the CRC-32 of every byte before it (U32)
// Numbers are little-endian; a U64 is its high U32 then its low U32.
namespace mirubo {

inline constexpr const char* kUndoFolderName = "undo";
inline constexpr int kUndoStepLimit = 100;

enum class UndoStepKind : uint8_t { kEdit = 0, kStartUpPosting = 1 };

// How one file differs between before and after a step. A range covers bytes where the two
// differ; its bytes before (after) are those of the file before (after) within the range, fewer
// where that file ends inside it.
struct UndoFileDiff {
  struct Range {
    uint64_t offset = 0;
    std::vector<uint8_t> before;
    std::vector<uint8_t> after;
  };
  std::string name;
  bool existedBefore = false;
  uint64_t sizeBefore = 0;
  bool existsAfter = false;
  uint64_t sizeAfter = 0;
  std::vector<Range> ranges;

  bool Unchanged() const {
    return existedBefore == existsAfter && sizeBefore == sizeAfter && ranges.empty();
  }
};

struct UndoStep {
  uint64_t number = 0;  // from the file's name
  bool undone = false;  // from the file's name
  UndoStepKind kind = UndoStepKind::kEdit;
  int64_t madeAt = 0;
  std::string name;  // what the menus show after "元に戻す: "
  std::vector<UndoFileDiff> files;
};

// The difference of file `name` between `before` and `after` (nullptr: the file is missing).
UndoFileDiff DiffFile(const std::string& name, const std::vector<uint8_t>* before,
                      const std::vector<uint8_t>* after);

std::vector<uint8_t> EncodeUndoStep(const UndoStep& step);
// Corrupt when the bytes are cut short, sealed wrongly or name a file outside the folder.
Status DecodeUndoStep(std::span<const uint8_t> bytes, UndoStep* step);

enum class UndoDirection { kUndo, kRedo };

// Adds to `change` the writes that take `step` back (kUndo) or do it again (kRedo), reading the
// files as `change` shows them. Refused, naming the file and writing nothing into `change`, when a
// file no longer holds what the step left (for kUndo) or what it found (for kRedo).
Status AddStepReversal(const UndoStep& step, UndoDirection direction, FileChange* change);

// Whether every file the step touched holds what the step left (`direction` kUndo) or what it
// found (kRedo), as `view` shows the files. *file names the first file that does not.
bool StepMatches(const UndoStep& step, UndoDirection direction, const FileChange& view,
                 std::string* file = nullptr);

// The steps kept in a data folder's history, oldest first. The history is read whole at Open and
// changed only through its own calls, each one change of the folder committed all or nothing.
class UndoHistory {
 public:
  struct Entry {
    uint64_t number = 0;
    bool undone = false;
  };

  // Reads the list of steps in `dataDir`'s history, finishing a history change a stop cut short.
  // A missing folder is an empty history.
  static Status Open(const std::filesystem::path& dataDir, UndoHistory* history);

  const std::vector<Entry>& entries() const { return entries_; }
  std::filesystem::path folder() const { return dataDir_ / kUndoFolderName; }
  // The step Ctrl+Z takes back and the one Ctrl+Y does again.
  std::optional<uint64_t> LastDone() const;
  std::optional<uint64_t> FirstUndone() const;

  Status Load(uint64_t number, UndoStep* step) const;

  // Keeps `step` as the newest, done: the steps that could have been done again go, and the oldest
  // beyond kUndoStepLimit. Its number is set here.
  Status Record(UndoStep* step);
  // Marks a step taken back, or done again.
  Status MarkUndone(uint64_t number, bool undone);

 private:
  static std::string FileName(uint64_t number, bool undone);
  Status Commit(const FileChange& change);

  std::filesystem::path dataDir_;
  std::vector<Entry> entries_;
};

}  // namespace mirubo
