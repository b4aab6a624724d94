#include "app/data_dir_open.h"

#include <cstdint>
#include <span>

#include "app/conflict_copies.h"
#include "app/data_dir_lock.h"
#include "app/manifest_check.h"
#include "app/new_installation.h"
#include "app/program_name.h"
#include "app/required_files.h"
#include "session/dialogs.h"
#include "storage/journal.h"
#include "storage/manifest.h"
#include "storage/master_file.h"

namespace mirubo {
namespace {

// The steps after the lock is held.
Status RecoverAndCheck(const std::filesystem::path& dir, const Date& today) {
  PosixFileWriter disk;
  JournalRecovery recovered = JournalRecovery::kNone;
  if (Status status = RecoverJournal(dir, disk, &recovered); !status.ok()) {
    return status.Prefixed("前回の書きかけの変更を書き終えられません: ");
  }
  if (IsNewInstallation(dir)) return CreateNewInstallation(dir, today);
  return CheckRequiredFiles(dir);
}

// The same, letting the lock go again on a refusal, so that a refused start leaves the lock file
// as it found it.
Status OpenLocked(const std::filesystem::path& dir, const Date& today, DataDirLock* lock) {
  Status status = RecoverAndCheck(dir, today);
  if (!status.ok()) lock->Release();
  return status;
}

// Lists the conflict copies in `dir`, if any, and lets the user move them aside, open read-only
// (*readOnlyReason set) or quit (Refused).
Status SettleConflictCopies(const std::filesystem::path& dir, Dialogs& dialogs,
                            std::string* readOnlyReason) {
  const std::vector<ConflictCopy> copies = FindConflictCopies(dir);
  if (copies.empty()) return Status::Ok();
  const int answer = dialogs.ThreeButtonPrompt(
      kProgramTitle,
      "同期ツールが作った競合コピーがあります。\n" + ConflictCopiesText(copies) +
          "どれを残すか決めるまで、読み取り専用で開きます。「" + kMoveConflictCopiesButton +
          "」で " + kConflictFolderName + " フォルダへ移すと、そのまま使えます。",
      kMoveConflictCopiesButton, kOpenReadOnlyButton, kQuitButton);
  if (answer == 0) {
    std::filesystem::path folder;
    if (Status s = MoveConflictCopiesAside(dir, copies, &folder); !s.ok()) return s;
    dialogs.Message("競合コピーを " + folder.string() + " へ移しました。", "",
                    Dialogs::Buttons::kOk, Dialogs::Icon::kInformation);
    return Status::Ok();
  }
  if (answer != 1) return Status::Refused("競合コピーがあるため終了しました。");
  *readOnlyReason = "競合コピーがあります: " + copies.front().name +
                    (copies.size() > 1 ? " ほか " + std::to_string(copies.size() - 1) + " 件" : "");
  return Status::Ok();
}

// Compares the data files with the manifest and, when some come from another save, names them and
// lets the user take them as they are (the manifest is written anew), open read-only
// (*readOnlyReason set) or quit (Refused). Files that all changed after the manifest are what the
// Windows program leaves, and the question says so.
Status SettleOtherSave(const std::filesystem::path& dir, Dialogs& dialogs,
                       std::string* readOnlyReason) {
  ManifestCheck check;
  if (Status s = CheckManifest(dir, &check); !s.ok()) return s;
  if (check.otherSave.empty()) return Status::Ok();
  // The names are the household's own as far as the master file can be read.
  MasterRecord master;
  static_cast<void>(LoadMasterRecord(dir, &master));
  const std::string question =
      check.allWrittenAfter
          ? "ミルボが最後に保存した後に、次のファイルが書き換えられています。\n" +
                OtherSaveText(master, check) + "ミルボ for win95 で使った後でしたら「" +
                kAcceptFilesButton + "」で、このまま使えます。"
          : "データファイルが、ひとつの保存のものとして揃っていません。\n" +
                OtherSaveText(master, check) + "同期が終わるまで、読み取り専用で開きます。「" +
                kAcceptFilesButton + "」を選ぶと、今あるファイルをそのまま使います。";
  const int answer = dialogs.ThreeButtonPrompt(kProgramTitle, question, kAcceptFilesButton,
                                               kOpenReadOnlyButton, kQuitButton);
  if (answer == 0) return AcceptFilesAsTheyAre(dir);
  const std::string first = check.damaged ? kManifestFileName : check.otherSave.front();
  if (answer != 1) return Status::Refused(first + " が別の保存のものであるため終了しました。");
  *readOnlyReason =
      "別の保存のファイルがあります: " + first +
      (check.otherSave.size() > 1 ? " ほか " + std::to_string(check.otherSave.size() - 1) + " 件"
                                  : "");
  return Status::Ok();
}

// A read-only start: the files start-up reads are checked, nothing is written.
Status OpenReadOnly(const std::filesystem::path& dir) {
  if (IsNewInstallation(dir)) {
    return Status::Refused(dir.string() + " にはまだデータがありません。読み取り専用では開けません。");
  }
  return CheckRequiredFiles(dir);
}

// Whether the folder takes a new file: the file a single-file commit writes first is made and
// removed again. The lock is held, so no commit of this folder is under way; a read-only mount,
// a folder without write permission or a full disk fail here.
Status ProbeWritable(const std::filesystem::path& dir, FileWriter& writer) {
  const std::filesystem::path probe = dir / kReplacementFileName;
  const uint8_t byte = 0;
  const Status written = writer.WriteAt(probe, 0, std::span<const uint8_t>(&byte, 1));
  const Status removed = writer.Remove(probe);
  return written.ok() ? removed : written;
}

// A folder this program cannot write opens read-only, with one message saying why.
Status OpenUnwritable(const std::filesystem::path& dir, const Status& cause, Dialogs& dialogs,
                      std::string* readOnlyReason) {
  *readOnlyReason = kUnwritableReason;
  dialogs.Message(std::string(kUnwritableReason) + "。読み取り専用で開きます。\n" + dir.string() +
                      "\n(" + cause.message() + ")",
                  "", Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
  return OpenReadOnly(dir);
}

// The lock is held: the folder must take new files, conflict copies are settled, then the folder
// opened and its files compared with the manifest.
Status OpenHeld(const std::filesystem::path& dir, const Date& today, DataDirLock* lock,
                const OpenDataDirOptions& options, std::string* readOnlyReason) {
  Dialogs& dialogs = *options.dialogs;
  PosixFileWriter disk;
  if (Status s = ProbeWritable(dir, options.writer ? *options.writer : disk); !s.ok()) {
    lock->Release();
    return OpenUnwritable(dir, s, dialogs, readOnlyReason);
  }
  if (Status s = SettleConflictCopies(dir, dialogs, readOnlyReason); !s.ok()) {
    lock->Release();
    return s;
  }
  if (!readOnlyReason->empty()) {
    lock->Release();
    return OpenReadOnly(dir);
  }
  if (Status s = OpenLocked(dir, today, lock); !s.ok()) return s;
  // After the journal is finished: the files then stand as the last commit left them.
  if (Status s = SettleOtherSave(dir, dialogs, readOnlyReason); !s.ok()) {
    lock->Release();
    return s;
  }
  if (!readOnlyReason->empty()) lock->Release();
  return Status::Ok();
}

}  // namespace

Status OpenDataDir(const std::filesystem::path& dir, const Date& today, DataDirLock* lock) {
  Status status = MakeDataFolder(dir);
  if (!status.ok()) return status;
  status = lock->Acquire(dir);
  if (!status.ok()) return status;
  return OpenLocked(dir, today, lock);
}

std::string InUseText(const LockOwner& holder) { return "使用中 (" + LockOwnerText(holder) + ")"; }

Status OpenDataDir(const std::filesystem::path& dir, const Date& today, DataDirLock* lock,
                   const OpenDataDirOptions& options, std::string* readOnlyReason) {
  readOnlyReason->clear();
  if (options.dialogs == nullptr) return OpenDataDir(dir, today, lock);
  Status status = MakeDataFolder(dir);
  if (!status.ok()) return status;
  LockState state = LockState::kHeld;
  LockOwner holder;
  if (status = lock->Try(dir, options.me, false, &state, &holder); !status.ok()) {
    // The lock file cannot be written: a read-only mount, or a folder of another user.
    if (status.code() != Status::Code::kIoError) return status;
    return OpenUnwritable(dir, status, *options.dialogs, readOnlyReason);
  }
  if (state == LockState::kInUseHere) return lock->Acquire(dir);  // refused, in its words
  if (state != LockState::kHeld) {
    const bool stale = state == LockState::kStaleElsewhere;
    const std::string question =
        InUseText(holder) + "\n" + dir.string() +
        (stale ? "\n1日以上前から使用中のままです。そのコンピュータで終了していなければ、"
                 "引き継いで開くと両方から書き込まれます。"
               : "");
    // The third button, which Esc and closing the prompt answer, quits.
    const int answer = options.dialogs->ThreeButtonPrompt(
        kProgramTitle, question, stale ? kTakeOverButton : "", kOpenReadOnlyButton, kQuitButton);
    if (stale && answer == 0) {
      if (status = lock->Try(dir, options.me, true, &state, &holder); !status.ok()) return status;
      if (state != LockState::kHeld) return lock->Acquire(dir);
      return OpenHeld(dir, today, lock, options, readOnlyReason);
    }
    if (answer != 1) return Status::Refused(InUseText(holder) + " のため終了しました。");
    *readOnlyReason = "別のコンピュータ (" + holder.host + ") が使用中です";
    return OpenReadOnly(dir);
  }
  return OpenHeld(dir, today, lock, options, readOnlyReason);
}

}  // namespace mirubo
