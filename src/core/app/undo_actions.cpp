/*
 * Walks the undo history one step at a time in either direction and applies the chosen step's
 * reversal as one session change. Before the reversal is added, the master record held in memory
 * is laid over the master file, so the step is checked and applied against the master the session
 * actually holds. Steps that a stopped run already applied but never marked are found by comparing
 * files, and are marked before the real step is taken. After the commit, the master is decoded
 * back into the session and the ledger counts are read again from the files. Listing reads each
 * step's number, state, time, name and file names without changing anything.
 */
#include "app/undo_actions.h"

#include <algorithm>

#include "accounts/account_file.h"
#include "cards/card_file.h"
#include "storage/data_folder.h"
#include "storage/master_file.h"

namespace mirubo {
namespace {

namespace fs = std::filesystem;

// The master file as the session has it: the file with the record in memory laid over slot 1.
void LayMaster(const MasterRecord& master, FileChange* change) {
  // Writes the encoded record at offset 0, so only the record's bytes are replaced and whatever
  // follows them in the file stays as on disk.
  change->WriteAt(kMasterFileName, 0, EncodeMasterRecord(master));
}

// True when any file diff of the step names the master file; a step with no file diffs gives
// false.
bool TouchesMaster(const UndoStep& step) {
  return std::any_of(step.files.begin(), step.files.end(),
                     [](const UndoFileDiff& f) { return f.name == kMasterFileName; });
}

}  // namespace

Status StepThroughHistory(Session* session, UndoDirection direction, std::string* name) {
  UndoHistory history;
  if (Status s = UndoHistory::Open(session->dataDir, &history); !s.ok()) return s;
  // view is only read and never committed: the matching checks compare against it, with the
  // session's master in place of the one on disk when that file exists.
  FileChange view(session->dataDir);
  if (view.Exists(kMasterFileName)) LayMaster(session->master, &view);
  const UndoDirection other =
      direction == UndoDirection::kUndo ? UndoDirection::kRedo : UndoDirection::kUndo;
  UndoStep step;
  // Ends either with a step to take or with NotFound. It relies on MarkUndone changing what
  // LastDone or FirstUndone gives next; otherwise the same stale step would be loaded again.
  for (;;) {
    const std::optional<uint64_t> number =
        direction == UndoDirection::kUndo ? history.LastDone() : history.FirstUndone();
    if (!number) {
      return Status::NotFound(direction == UndoDirection::kUndo ? "元に戻せる操作はありません"
                                                                : "やり直せる操作はありません");
    }
    if (Status s = history.Load(*number, &step); !s.ok()) return s;
    // A step whose files already stand as it would leave them was taken back (or done again) by a
    // run stopped before it could note so: noted now, and the next one is taken.
    if (!StepMatches(step, direction, view) && StepMatches(step, other, view)) {
      if (Status s = history.MarkUndone(*number, direction == UndoDirection::kUndo); !s.ok()) {
        return s;
      }
      continue;
    }
    break;
  }
  *name = step.name;
  FileChange change(session->dataDir);
  // The master is laid into the change only when the step has a master diff and the file exists;
  // in every other case session->master is left untouched.
  const bool master = TouchesMaster(step) && view.Exists(kMasterFileName);
  if (master) LayMaster(session->master, &change);
  if (Status s = AddStepReversal(step, direction, &change); !s.ok()) return s;
  bool written = false;
  // On an error the function returns before the history is marked, so the step is still the one to
  // take next time.
  if (Status s = CommitSessionChange(*session, change, &written); !s.ok()) return s;
  if (master) {
    const std::vector<uint8_t>* bytes = nullptr;
    // Reads the master back from the committed change, so the session holds what the step left,
    // such as the remaining debit count put back in the start-up test. A view shorter than a
    // record leaves the session's master as it was.
    if (change.View(kMasterFileName, &bytes).ok() && bytes->size() >= kMasterRecordSize) {
      session->master = DecodeMasterRecord(*bytes);
    }
  }
  // The mark and the count reload both run even when one fails. A failed mark is reported first,
  // with a prefix saying the files were already changed; otherwise the reload's status is
  // returned.
  Status marked = history.MarkUndone(step.number, direction == UndoDirection::kUndo);
  Status counts = ReloadLedgerCounts(session);
  if (!marked.ok()) {
    return marked.Prefixed(
        std::string(direction == UndoDirection::kUndo ? "元に戻しましたが" : "やり直しましたが") +
        "、その記録を残せませんでした: ");
  }
  return counts;
}

Status ReloadLedgerCounts(Session* session) {
  std::vector<uint8_t> scratch;
  // Slot numbers start at 1 and go to index n - 1 of the session arrays. The first failing scan
  // stops the reload, and counts updated before it stay updated.
  for (int n = 1; n <= kAccountCount; ++n) {
    SlotScan scan;
    if (Status s = ScanAccountCount(session->dataDir, n, &scan, &scratch); !s.ok()) return s;
    session->accountCounts[n - 1] = static_cast<int16_t>(scan.count);
  }
  for (int n = 1; n <= kCardCount; ++n) {
    SlotScan scan;
    if (Status s = ScanCardCount(session->dataDir, n, &scan, &scratch); !s.ok()) return s;
    session->cardCounts[n - 1] = static_cast<int16_t>(scan.count);
  }
  return Status::Ok();
}

Status ListUndoSteps(const fs::path& dataDir, std::vector<UndoListEntry>* steps) {
  UndoHistory history;
  if (Status s = UndoHistory::Open(dataDir, &history); !s.ok()) return s;
  steps->clear();
  // Steps come in the order history.entries() gives them. A step that fails to load ends the
  // listing with that error and leaves steps partly filled.
  for (const UndoHistory::Entry& entry : history.entries()) {
    UndoStep step;
    if (Status s = history.Load(entry.number, &step); !s.ok()) return s;
    // files starts empty and is filled next with the names of the files the step touches, in the
    // step's order.
    UndoListEntry listed{entry.number, entry.undone, step.madeAt, step.name, {}};
    for (const UndoFileDiff& file : step.files) listed.files.push_back(file.name);
    steps->push_back(std::move(listed));
  }
  return Status::Ok();
}

}  // namespace mirubo
