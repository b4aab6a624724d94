/*
 * Guards every save of the data folder for a running session. A read-only session lets a change
 * through only if it would leave the files as they are. A change that touches a file replaced on
 * disk since the session last read or wrote it is refused. Any other change is committed through
 * the session's writer or straight to disk. After a successful commit the session's manifest notes
 * what was written, so the next comparison starts from the new contents. LeaveOutReplacedFiles
 * takes the replaced files out of a change instead of refusing the whole change.
 */
#include "session/session.h"

#include <algorithm>
#include <string>
#include <vector>

#include "session/data_file_words.h"
#include "storage/journal.h"
#include "storage/text_field.h"

namespace mirubo {

std::optional<LedgerPlace> TakePlaceToOpen(Session& session, LedgerKind kind) {
  std::optional<LedgerPlace> place;
  // The reset runs whether or not the kind matched, so a place meant for the cash editor is lost
  // if an account editor opens first.
  if (session.placeToOpen && session.placeToOpen->kind == kind) place = session.placeToOpen;
  session.placeToOpen.reset();
  return place;
}

namespace {

// Whether writing `change` would leave any file other than the disk holds it now (a file that
// cannot be read counts as changed).
bool AltersFiles(const FileChange& change) {
  // `disk` has no writes queued, so asking it about a file compares with what the folder holds
  // now.
  const FileChange disk(change.dir());
  for (const std::string& name : change.FileNames()) {
    // A file the change would create or remove counts as altered; one absent both before and after
    // is skipped next.
    if (change.Exists(name) != disk.Exists(name)) return true;
    if (!change.Exists(name)) continue;
    const std::vector<uint8_t>* after = nullptr;
    const std::vector<uint8_t>* before = nullptr;
    // A failed read on either side counts as altered, so a read-only save passes only when every
    // byte compared equal.
    if (!change.View(name, &after).ok() || !disk.View(name, &before).ok() || *after != *before) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::string ReadOnlyRefusal(const Session& session) {
  return "読み取り専用で開いているため保存できません (" + session.readOnlyReason + ")";
}

std::string ReplacedFilesText(const Session& session, const std::vector<std::string>& replaced) {
  return DataFilesWords(session.master, replaced) + kReplacedFileText +
         "\n新しい方を上書きしないよう、";
}

Status LeaveOutReplacedFiles(const Session& session, FileChange* change,
                             std::vector<std::string>* replaced) {
  replaced->clear();
  // Without a manifest nothing can be judged replaced, so the change stays whole.
  if (!session.seenFiles) return Status::Ok();
  if (Status s = FilesChangedSince(*change, *session.seenFiles, replaced); !s.ok()) return s;
  if (replaced->empty()) return Status::Ok();
  // The kept change is rebuilt write by write in the same order, skipping every write to a
  // replaced file; a resize carries its new length in `offset`.
  FileChange kept(change->dir());
  for (size_t i = 0; i < change->writes().size(); ++i) {
    const FileChange::Write& write = change->writes()[i];
    if (std::find(replaced->begin(), replaced->end(), write.name) != replaced->end()) continue;
    if (write.remove) {
      kept.Remove(write.name);
    } else if (write.resize) {
      kept.Resize(write.name, write.offset);
    } else {
      // The bytes are moved out of the original change, which is replaced wholesale just after, so
      // nothing reads them again.
      kept.WriteAt(write.name, write.offset, change->TakeBytes(i));
    }
  }
  *change = std::move(kept);
  return Status::Ok();
}

Status CommitSessionChange(const Session& session, const FileChange& change, bool* written) {
  // Read-only, a save that would leave every file as it is (a screen saving what it showed) is
  // no write and passes; any other is refused.
  if (!session.readOnlyReason.empty()) {
    *written = !AltersFiles(change);
    return *written ? Status::Ok() : Status::Refused(ReadOnlyRefusal(session));
  }
  // Checked before anything is written, so a missing converter fails the save with every file
  // untouched.
  if (Status ready = Cp932ConvertersReady(); !ready.ok()) {
    *written = false;
    return ready;
  }
  if (session.seenFiles) {
    std::vector<std::string> replaced;
    if (Status s = FilesChangedSince(change, *session.seenFiles, &replaced); !s.ok()) {
      *written = false;
      return s.Prefixed("何も書き込んでいません: ");
    }
    if (!replaced.empty()) {
      *written = false;
      return Status::Refused(ReplacedFilesText(session, replaced) +
                             "保存しませんでした (何も書き込んでいません)。入力した内容は画面に"
                             "残っています。ミルボを開き直すと新しい内容を読み込みます。");
    }
  }
  Status status = session.writer ? CommitFileChange(change, *session.writer, written)
                                 : CommitFileChange(change, written);
  if (status.ok()) {
    // The manifest takes the new contents only after a successful write; a failed commit leaves it
    // as it was.
    if (session.seenFiles) status = NoteWrittenFiles(change, session.seenFiles.get());
    return status;
  }
  // A failure's message starts with the touched files joined by ", ", e.g. "kouza3.dat,
  // mirubo.dat: …".
  std::string names;
  for (const std::string& name : change.FileNames()) {
    names += (names.empty() ? "" : ", ") + name;
  }
  return status.Prefixed(names + ": ");
}

}  // namespace mirubo
