#pragma once

#include <filesystem>

#include "storage/date.h"
#include "storage/status.h"

namespace mirubo {

class DataDirLock;

// Start-up's first steps on the data directory, before any data is read: creates the directory
// when missing, takes its lock into *lock, finishes or drops a change an earlier run left in the
// journal (RecoverJournal), then makes a new installation (made on `today`) when the directory
// holds none, else checks that every file start-up needs is there. A refusal
// (directory in use, a missing account or card file) writes nothing to the data files.
Status OpenDataDir(const std::filesystem::path& dir, const Date& today, DataDirLock* lock);

}  // namespace mirubo
