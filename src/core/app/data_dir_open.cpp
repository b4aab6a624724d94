#include "app/data_dir_open.h"

#include "app/conflict_copies.h"
#include "app/data_dir_lock.h"
#include "app/new_installation.h"
#include "app/startup.h"
#include "session/dialogs.h"
#include "storage/journal.h"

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

// A read-only start: the files start-up reads are checked, nothing is written.
Status OpenReadOnly(const std::filesystem::path& dir) {
  if (IsNewInstallation(dir)) {
    return Status::Refused(dir.string() + " にはまだデータがありません。読み取り専用では開けません。");
  }
  return CheckRequiredFiles(dir);
}

// The lock is held: conflict copies are settled, then the folder opened.
Status OpenHeld(const std::filesystem::path& dir, const Date& today, DataDirLock* lock,
                Dialogs& dialogs, std::string* readOnlyReason) {
  if (Status s = SettleConflictCopies(dir, dialogs, readOnlyReason); !s.ok()) {
    lock->Release();
    return s;
  }
  if (!readOnlyReason->empty()) {
    lock->Release();
    return OpenReadOnly(dir);
  }
  return OpenLocked(dir, today, lock);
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
  if (status = lock->Try(dir, options.me, false, &state, &holder); !status.ok()) return status;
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
      return OpenHeld(dir, today, lock, *options.dialogs, readOnlyReason);
    }
    if (answer != 1) return Status::Refused(InUseText(holder) + " のため終了しました。");
    *readOnlyReason = "別のコンピュータ (" + holder.host + ") が使用中です";
    return OpenReadOnly(dir);
  }
  return OpenHeld(dir, today, lock, *options.dialogs, readOnlyReason);
}

}  // namespace mirubo
