#include "app/data_dir_open.h"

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
        "", question, stale ? kTakeOverButton : "", kOpenReadOnlyButton, kQuitButton);
    if (stale && answer == 0) {
      if (status = lock->Try(dir, options.me, true, &state, &holder); !status.ok()) return status;
      if (state != LockState::kHeld) return lock->Acquire(dir);
      return OpenLocked(dir, today, lock);
    }
    if (answer != 1) return Status::Refused(InUseText(holder) + " のため終了しました。");
    *readOnlyReason = "別のコンピュータ (" + holder.host + ") が使用中です";
    if (IsNewInstallation(dir)) {
      return Status::Refused(dir.string() + " にはまだデータがありません。読み取り専用では開けません。");
    }
    return CheckRequiredFiles(dir);
  }
  return OpenLocked(dir, today, lock);
}

}  // namespace mirubo
