/*
 * Tests the undo log in a temporary folder: encoding a step, reading it back and applying it in
 * both directions; refusal when a file has changed since; rejection of damaged step files; and the
 * history's numbering, limit, undone marks and reopening. In the helpers, nullopt stands for a
 * missing file on both the reading and the writing side.
 */
#include "storage/undo_log.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "storage/journal.h"
#include "storage/temp_dir_for_test.h"

namespace mirubo {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// One file of a step, before and after (nullopt: missing).
struct FileCase {
  const char* label;
  std::optional<Bytes> before;
  std::optional<Bytes> after;
};

// A missing file reads as nullopt, the same form the cases use for "missing".
std::optional<Bytes> OnDisk(const std::filesystem::path& path) {
  if (!std::filesystem::exists(path)) return std::nullopt;
  return FileBytes(path);
}

// nullopt removes the file, so each case can put a file into any of its before or after states.
void Put(const std::filesystem::path& path, const std::optional<Bytes>& bytes) {
  if (bytes) {
    WriteFileBytes(path, *bytes);
  } else {
    std::filesystem::remove(path);
  }
}

// All bytes are 'x' except a 'y' at each listed offset; changes at 3 and 10 lie within the join
// gap and share one range, while 40, 2000 and 3999 each get their own.
Bytes Scattered(size_t size, std::initializer_list<size_t> changed) {
  Bytes b(size, 'x');
  for (size_t at : changed) b[at] = 'y';
  return b;
}

// A step kept as its file and read back takes the files back to their bytes before, and does it
// again to their bytes after, exactly, whatever the change did to their size or existence.
TEST(UndoLogTest, AStepKeptAndReadBackTakesEachFileBackAndForthByteForByte) {
  const FileCase cases[] = {
      {"same size, one byte", Text("abcdef"), Text("abXdef")},
      {"scattered changes", Scattered(4000, {}), Scattered(4000, {3, 10, 40, 2000, 3999})},
      {"grows", Text("abc"), Text("abcdefgh")},
      {"shrinks", Text("abcdefgh"), Text("abZ")},
      {"made", std::nullopt, Text("new file")},
      {"made empty", std::nullopt, Bytes{}},
      {"removed", Text("old file"), std::nullopt},
      {"grows with zeros", Text("ab"), Bytes{'a', 'b', 0, 0, 0}},
  };
  TempDir dir;
  UndoStep step;
  step.name = "3月5日 現金の記入";
  // Files are named f0, f1 and so on in case order, and each is left in its after state, which is
  // where taking the step back starts.
  for (const FileCase& c : cases) {
    const std::string name = std::string("f") + std::to_string(step.files.size());
    step.files.push_back(
        DiffFile(name, c.before ? &*c.before : nullptr, c.after ? &*c.after : nullptr));
    Put(dir.path() / name, c.after);
  }
  UndoStep read;
  // The reversal runs on the decoded step, so the encoding is tested together with the applying.
  ASSERT_TRUE(DecodeUndoStep(EncodeUndoStep(step), &read).ok());
  EXPECT_EQ(read.name, step.name);

  // Undo runs first and redo second, so the redo check starts from exactly the bytes the undo
  // left.
  for (const UndoDirection direction : {UndoDirection::kUndo, UndoDirection::kRedo}) {
    FileChange change(dir.path());
    ASSERT_TRUE(AddStepReversal(read, direction, &change).ok());
    ASSERT_TRUE(CommitFileChange(change).ok());
    for (size_t k = 0; k < std::size(cases); ++k) {
      SCOPED_TRACE(cases[k].label);
      const FileCase& c = cases[k];
      EXPECT_EQ(OnDisk(dir.path() / ("f" + std::to_string(k))),
                direction == UndoDirection::kUndo ? c.before : c.after);
    }
  }
}

TEST(UndoLogTest, AStepIsRefusedWhenAFileNoLongerHoldsWhatItExpects) {
  TempDir dir;
  const Bytes before = Text("line one;line two;");
  // The two texts differ only at bytes 14..16, so the step holds the single range {14, "two",
  // "TWO"}.
  const Bytes after = Text("line one;LINE TWO;");
  UndoStep step;
  step.files.push_back(DiffFile("a.dat", &before, &after));
  // b.dat is made by the step, so taking it back expects b.dat to be present with these bytes.
  step.files.push_back(DiffFile("b.dat", nullptr, &after));
  WriteFileBytes(dir.path() / "a.dat", after);
  WriteFileBytes(dir.path() / "b.dat", after);

  // Another change within the bytes the step wrote, then one beside them, then one of the size.
  const struct {
    const char* label;
    Bytes a;
    bool refused;
  } cases[] = {
      {"written over", Text("line one;LINE 2WO;"), true},
      {"beside the step's bytes", Text("LINE ONE;LINE TWO;"), false},
      {"made longer", Text("line one;LINE TWO;three"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    WriteFileBytes(dir.path() / "a.dat", c.a);
    FileChange change(dir.path());
    const Status s = AddStepReversal(step, UndoDirection::kUndo, &change);
    EXPECT_EQ(!s.ok(), c.refused) << s.message();
    if (c.refused) {
      EXPECT_EQ(s.code(), Status::Code::kRefused);
      EXPECT_NE(s.message().find("a.dat"), std::string::npos) << s.message();
      EXPECT_TRUE(change.empty());
    }
  }
  // A file the step made that is gone again is not the step's to remove.
  WriteFileBytes(dir.path() / "a.dat", after);
  // With b.dat gone, the expected file is missing, so the check fails and the refusal names b.dat.
  std::filesystem::remove(dir.path() / "b.dat");
  FileChange change(dir.path());
  const Status s = AddStepReversal(step, UndoDirection::kUndo, &change);
  EXPECT_NE(s.message().find("b.dat"), std::string::npos) << s.message();
}

TEST(UndoLogTest, DamagedStepFilesAreNotBelieved) {
  UndoStep step;
  const Bytes before = Text("abc");
  const Bytes after = Text("abd");
  step.files.push_back(DiffFile("a.dat", &before, &after));
  const Bytes good = EncodeUndoStep(step);
  UndoStep read;
  ASSERT_TRUE(DecodeUndoStep(good, &read).ok());

  // Cutting five bytes moves the last four onto the wrong place, and flipping one bit changes the
  // body; both break the CRC check.
  Bytes cut(good.begin(), good.end() - 5);
  Bytes flipped = good;
  flipped[20] ^= 1;
  UndoStep outside = step;
  // A name reaching outside the folder still encodes, but decoding rejects it.
  outside.files[0].name = "../mirubo.dat";
  for (const Bytes& bad : {cut, flipped, EncodeUndoStep(outside)}) {
    EXPECT_EQ(DecodeUndoStep(bad, &read).code(), Status::Code::kCorrupt);
  }
}

TEST(UndoLogTest, TheHistoryKeepsTheNewestStepsAndDropsWhatCouldBeRedoneOnANewStep) {
  TempDir dir;
  UndoHistory history;
  ASSERT_TRUE(UndoHistory::Open(dir.path(), &history).ok());
  EXPECT_FALSE(history.LastDone());
  for (int k = 1; k <= kUndoStepLimit + 5; ++k) {
    UndoStep step;
    step.name = "step " + std::to_string(k);
    ASSERT_TRUE(history.Record(&step).ok());
    EXPECT_EQ(step.number, static_cast<uint64_t>(k));
  }
  ASSERT_EQ(history.entries().size(), static_cast<size_t>(kUndoStepLimit));
  // Step 1..5 were dropped as the oldest beyond the limit, so step 6 is now the front.
  EXPECT_EQ(history.entries().front().number, 6u);

  // Steps are taken back newest first, 105 before 104, the way Ctrl+Z walks the history.
  ASSERT_TRUE(history.MarkUndone(105, true).ok());
  ASSERT_TRUE(history.MarkUndone(104, true).ok());
  EXPECT_EQ(history.LastDone(), 103u);
  EXPECT_EQ(history.FirstUndone(), 104u);

  // What the folder holds is what the history says, read again as a new run reads it.
  UndoHistory reopened;
  ASSERT_TRUE(UndoHistory::Open(dir.path(), &reopened).ok());
  EXPECT_EQ(reopened.FirstUndone(), 104u);
  UndoStep loaded;
  ASSERT_TRUE(reopened.Load(104, &loaded).ok());
  EXPECT_EQ(loaded.name, "step 104");
  EXPECT_TRUE(loaded.undone);

  UndoStep fresh;
  fresh.name = "after an undo";
  // Recording after reopening drops 104 and 105, yet the new number is 106 because numbering
  // continues past the removed steps.
  ASSERT_TRUE(reopened.Record(&fresh).ok());
  EXPECT_EQ(fresh.number, 106u);
  EXPECT_FALSE(reopened.FirstUndone());
  const auto files = DirectoryFiles(reopened.folder());
  // Done steps 6..103 (98 of them) plus the new 106 make 99 files, one fewer than the limit.
  EXPECT_EQ(files.size(), static_cast<size_t>(kUndoStepLimit - 1));
  EXPECT_EQ(files.count("00000104.undone"), 0u);
  EXPECT_EQ(files.count("00000106.step"), 1u);
  // The folder that the first Record created is open to its owner only.
  EXPECT_EQ(std::filesystem::status(reopened.folder()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace mirubo
