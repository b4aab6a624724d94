#pragma once

#include <filesystem>
#include <string>

#include "app/data_dir_lock.h"
#include "storage/date.h"
#include "storage/status.h"

namespace mirubo {

class Dialogs;
class FileWriter;

// Start-up's first steps on the data directory, before any data is read: creates the directory
// when missing, takes its lock into *lock, finishes or drops a change an earlier run left in the
// journal (RecoverJournal), then makes a new installation (made on `today`) when the directory
// holds none, else checks that every file start-up needs is there. A refusal
// (directory in use, a missing account or card file) writes nothing to the data files.
Status OpenDataDir(const std::filesystem::path& dir, const Date& today, DataDirLock* lock);

// How a start with a window settles a lock another computer holds.
struct OpenDataDirOptions {
  // Asks the user; without it such a lock refuses the start.
  Dialogs* dialogs = nullptr;
  // This program as the lock records it.
  LockOwner me = ThisProgram();
  // The file-system calls of the look whether the folder takes new files; the disk when not set.
  FileWriter* writer = nullptr;
};

// A folder that takes no new file (a read-only mount, no write permission, a full disk) opens
// read-only with this reason in the title, after one message with the cause.
inline constexpr const char* kUnwritableReason = "データフォルダに書き込めません";

inline constexpr const char* kOpenReadOnlyButton = "読み取り専用で開く";
inline constexpr const char* kQuitButton = "終了";
inline constexpr const char* kTakeOverButton = "引き継いで開く";
inline constexpr const char* kMoveConflictCopiesButton = "競合コピーを移す";
inline constexpr const char* kAcceptFilesButton = "このまま使う";

// "使用中 (HOST, 開始 TIME)": the question about another computer's lock begins so.
std::string InUseText(const LockOwner& holder);

// OpenDataDir, asking about another computer's lock: a live one offers "読み取り専用で開く" and
// "終了", one a day old or more "引き継いで開く" as well. Then conflict copies a synchronisation
// tool left beside the data files (FindConflictCopies) are listed, offering "競合コピーを移す"
// (into the conflicts folder, after which the folder opens as usual), "読み取り専用で開く" and
// "終了". Then data files from another save than the manifest's (CheckManifest) are named,
// offering "このまま使う" (AcceptFilesAsTheyAre), "読み取り専用で開く" and "終了"; files that
// all changed after the manifest are asked about as the Windows program's work.
// A folder that takes no new file opens read-only (kUnwritableReason) after one message.
// Read-only, *readOnlyReason says why (else it is empty) and the lock is not held; nothing is
// written (no installation made, no journal finished) but for files from another save, which are
// compared once the journal is finished. Refused when the user chose 終了.
Status OpenDataDir(const std::filesystem::path& dir, const Date& today, DataDirLock* lock,
                   const OpenDataDirOptions& options, std::string* readOnlyReason);

}  // namespace mirubo
