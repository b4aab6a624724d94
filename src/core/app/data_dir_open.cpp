#include "app/data_dir_open.h"

#include "app/data_dir_lock.h"
#include "app/new_installation.h"
#include "app/startup.h"
#include "storage/journal.h"

namespace mirubo {

Status OpenDataDir(const std::filesystem::path& dir, const Date& today, DataDirLock* lock) {
  Status status = MakeDataFolder(dir);
  if (!status.ok()) return status;
  status = lock->Acquire(dir);
  if (!status.ok()) return status;
  PosixFileWriter disk;
  JournalRecovery recovered = JournalRecovery::kNone;
  if (status = RecoverJournal(dir, disk, &recovered); !status.ok()) {
    return status.Prefixed("前回の書きかけの変更を書き終えられません: ");
  }
  if (IsNewInstallation(dir)) return CreateNewInstallation(dir, today);
  return CheckRequiredFiles(dir);
}

}  // namespace mirubo
