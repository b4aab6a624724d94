/*
 * Builds undo steps around commits of the data folder. A StepRecorder is made before a change is
 * committed and reads each file the change will touch. Once CommitSessionChange has written the
 * change, Record compares those bytes with the change's contents. It keeps only the files that
 * differ and adds them to the folder's undo history as one named step. SettingsStep snapshots the
 * master record and the newest history number before a dialog, so Finish writes the record only
 * when it changed and no other step was kept meanwhile.
 */
#include "session/undo.h"

#include <algorithm>
#include <chrono>

#include "storage/data_folder.h"
#include "storage/master_file.h"
#include "storage/slot_file.h"
#include "storage/text_field.h"

namespace mirubo {
namespace {

namespace fs = std::filesystem;

// Seconds since the system clock's epoch, stored as the step's time.
int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

std::string DayStepName(const Date& date, const std::string& what) {
  return std::to_string(date.month) + "月" + std::to_string(date.day) + "日 " + what;
}

std::string AccountStepName(const MasterRecord& master, int account, const std::string& what) {
  // Out-of-range numbers and names with no visible text fall back to the number, e.g. account 3
  // gives "口座 口座3 食費".
  std::string name = account >= 1 && account <= kAccountCount
                         ? VisibleText(master.accountNames[account - 1])
                         : std::string();
  if (name.empty()) name = "口座" + std::to_string(account);
  return "口座 " + name + " " + what;
}

std::string CardStepName(const MasterRecord& master, int card, const std::string& what) {
  std::string name =
      card >= 1 && card <= kCardCount ? VisibleText(master.cards[card - 1].name) : std::string();
  if (name.empty()) name = "カード" + std::to_string(card);
  return "カード " + name + " " + what;
}

StepRecorder::StepRecorder(const FileChange& change, std::string name,
                           const MasterRecord* masterBefore, UndoStepKind kind)
    : dir_(change.dir()), name_(std::move(name)), kind_(kind) {
  // Must run before the commit: it reads the files as the disk still holds them.
  for (const std::string& file : change.FileNames()) {
    Before before;
    before.name = file;
    const Status s = ReadWholeFile(dir_ / file, &before.bytes);
    before.exists = s.ok();
    // A missing file is noted as absent; the first other read failure is kept and makes Record
    // fail, since the step could not be taken back exactly.
    if (!s.ok() && s.code() != Status::Code::kNotFound && read_.ok()) read_ = s;
    // The record in memory may run ahead of the file, so its encoding overwrites the file's
    // leading bytes; a shorter file is zero-padded to the record's size first, and bytes past the
    // record stay as read.
    if (file == kMasterFileName && masterBefore != nullptr && before.exists) {
      const std::vector<uint8_t> record = EncodeMasterRecord(*masterBefore);
      if (before.bytes.size() < record.size()) before.bytes.resize(record.size(), 0);
      std::copy(record.begin(), record.end(), before.bytes.begin());
    }
    before_.push_back(std::move(before));
  }
}

Status StepRecorder::Record(const FileChange& written) const {
  const std::string lost = "変更は保存しましたが、元に戻せるように記録できませんでした: ";
  // The data is already written when Record runs, so every failure carries the message that only
  // the undo step was lost.
  if (!read_.ok()) return read_.Prefixed(lost);
  UndoStep step;
  step.kind = kind_;
  step.madeAt = Now();
  step.name = name_;
  for (const Before& before : before_) {
    const std::vector<uint8_t>* after = nullptr;
    // A file the change removes reads as not found and is diffed against nothing.
    const Status s = written.View(before.name, &after);
    if (!s.ok() && s.code() != Status::Code::kNotFound) return s.Prefixed(lost);
    UndoFileDiff diff =
        DiffFile(before.name, before.exists ? &before.bytes : nullptr, s.ok() ? after : nullptr);
    if (!diff.Unchanged()) step.files.push_back(std::move(diff));
  }
  if (step.files.empty()) return Status::Ok();  // nothing the user could take back
  UndoHistory history;
  Status s = UndoHistory::Open(dir_, &history);
  if (s.ok()) s = history.Record(&step);
  return s.ok() ? s : s.Prefixed(lost);
}

Status CommitSessionStep(const Session& session, const FileChange& change, const std::string& name,
                         bool* written, const MasterRecord* masterBefore) {
  // The recorder reads before CommitSessionChange writes; a failed commit returns before anything
  // is recorded, with *written as the commit set it.
  const StepRecorder recorder(change, name, masterBefore);
  if (Status s = CommitSessionChange(session, change, written); !s.ok()) return s;
  return recorder.Record(change);
}

Status CommitMasterStep(const Session& session, const MasterRecord& before,
                        const std::string& name) {
  FileChange change(session.dataDir);
  // The record written is the session's current one; `before` only supplies the step's earlier
  // state.
  SaveMasterRecord(&change, session.master);
  bool written = false;
  return CommitSessionStep(session, change, name, &written, &before);
}

namespace {

// The number of the newest step kept in the folder's history, 0 for none.
uint64_t NewestStep(const fs::path& dataDir) {
  UndoHistory history;
  // An unreadable history and an empty one both give 0.
  if (!UndoHistory::Open(dataDir, &history).ok() || history.entries().empty()) return 0;
  return history.entries().back().number;
}

}  // namespace

SettingsStep::SettingsStep(const Session& session)
    : before_(session.master), newest_(NewestStep(session.dataDir)) {}

Status SettingsStep::Finish(const Session& session, const std::string& name) const {
  // Compared by encoding, so only what the file stores counts as a change.
  if (EncodeMasterRecord(before_) == EncodeMasterRecord(session.master)) return Status::Ok();
  // A newer step means a step was kept since the dialog opened, such as one the dialog kept
  // itself, so nothing more is written.
  if (NewestStep(session.dataDir) != newest_) return Status::Ok();
  return CommitMasterStep(session, before_, name);
}

UndoMenuNames UndoNamesOf(const fs::path& dataDir) {
  UndoMenuNames names;
  UndoHistory history;
  if (!UndoHistory::Open(dataDir, &history).ok()) return names;
  UndoStep step;
  // The last done step names the undo item and the first undone step names the redo item; a step
  // that fails to load leaves its name unset.
  if (const auto last = history.LastDone(); last && history.Load(*last, &step).ok()) {
    names.undo = step.name;
    names.undoIsStartUpPosting = step.kind == UndoStepKind::kStartUpPosting;
  }
  if (const auto next = history.FirstUndone(); next && history.Load(*next, &step).ok()) {
    names.redo = step.name;
  }
  return names;
}

std::string UndoMenuText(const std::optional<std::string>& name) {
  return name ? "元に戻す: " + *name : "元に戻す";
}

std::string RedoMenuText(const std::optional<std::string>& name) {
  return name ? "やり直し: " + *name : "やり直し";
}

}  // namespace mirubo
