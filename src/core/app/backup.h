#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "storage/date.h"
#include "storage/journal.h"
#include "storage/status.h"

// Daily copies of the whole data set inside the data directory: "backup/YYYY-MM-DD/" holds every
// data file as it stood before the first write of that day's start-up.
namespace mirubo {

inline constexpr const char* kBackupFolderName = "backup";
inline constexpr int kBackupsKept = 10;

// "YYYY-MM-DD"
std::string BackupName(const Date& day);

// Whether `name` names a backup `restore` can put back: a day's ("YYYY-MM-DD") or the data a
// restore replaced ("YYYY-MM-DD-before-restore", "…-before-restore-N").
bool IsBackupName(const std::string& name);

// Copies every data file of `dir` into backup/<today> unless that backup exists, then removes all
// but the newest kBackupsKept day backups. A file unchanged since the newest earlier backup is a
// hard link to it where the file system allows. The copy is made in a temporary private folder,
// its new files flushed together once all are written, and renamed into place, so a backup folder
// is always a whole snapshot; copies keep their originals' modes. On failure nothing of the new backup is left and the data
// files are untouched. A link or file in the place of the backup folder is refused.
Status BackUpDataDir(const std::filesystem::path& dir, const Date& today);

// The backups of `dir` that restore can put back, oldest first.
std::vector<std::string> ListBackups(const std::filesystem::path& dir);

// The last start the backup's master record holds: the day whose data the backup keeps (a day's
// backup is made at that day's first start, before anything is written, so it holds the data as
// the start before it left them).
std::optional<Date> BackupLastStart(const std::filesystem::path& dir, const std::string& name);

// Puts backup/<name> back whole. First a journal a stopped program left is finished (when whole)
// or dropped (*pending tells which), so it is never applied over the restored files; then the
// data files that stand now are kept as a backup of their own (backup/<today>-before-restore[-N],
// its name in *keptAs; restorable, sharing unchanged files with the newest backup, the newest
// kBackupsKept kept); then the backup's files replace them and those it lacks are removed, all in
// one change that is written all or nothing through `writer` (the disk when not given). NotFound
// when there is no such backup. The caller holds the data directory's lock.
Status RestoreBackup(const std::filesystem::path& dir, const std::string& name, const Date& today,
                     std::string* keptAs, JournalRecovery* pending = nullptr,
                     FileWriter* writer = nullptr);

}  // namespace mirubo
