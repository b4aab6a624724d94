#pragma once

#include <filesystem>
#include <string>

#include "storage/date.h"
#include "storage/status.h"

// Daily copies of the whole data set inside the data directory: "backup/YYYY-MM-DD/" holds every
// data file as it stood before the first write of that day's start-up.
namespace mirubo {

inline constexpr const char* kBackupFolderName = "backup";
inline constexpr int kBackupsKept = 10;

// "YYYY-MM-DD"
std::string BackupName(const Date& day);

// Copies every data file of `dir` into backup/<today> unless that backup exists, then removes all
// but the newest kBackupsKept day backups. A file unchanged since the newest earlier backup is a
// hard link to it where the file system allows. The copy is made in a temporary folder and renamed
// into place, so a backup folder is always a whole snapshot. On failure nothing of the new backup
// is left and the data files are untouched.
Status BackUpDataDir(const std::filesystem::path& dir, const Date& today);

// Puts backup/<name> back whole: the data files that stand now are first kept as a backup of
// their own (backup/<name of today>-before-restore[-N]; its name in *keptAs), then every data
// file is replaced by the backup's and those the backup lacks are removed. NotFound when there is
// no such backup. The caller holds the data directory's lock.
Status RestoreBackup(const std::filesystem::path& dir, const std::string& name, const Date& today,
                     std::string* keptAs);

}  // namespace mirubo
