#pragma once

#include <filesystem>
#include <string>

#include "storage/data_folder.h"
#include "storage/date.h"
#include "storage/records.h"
#include "storage/status.h"

// What a new installation starts with: the master record the program ships (categories, window
// places, settings) and empty account and card files.
namespace mirubo {

// The master record of a new installation made on `today`. Its last start lies in February 1996,
// so the first start posts nothing; the multi-month graph range covers today's calendar year.
MasterRecord NewInstallationMaster(const Date& today);

// The most bytes a data file called `name` may hold as its format has it (a larger one is
// damaged); for a name that is no data file, the general bound of every reader.
size_t DataFileSizeLimit(const std::string& name);

// Makes the data folder (private, 0700) when it is missing, with any folders above it.
Status MakeDataFolder(const std::filesystem::path& dir);

// True when `dir` is missing, or holds no master file and no data file with content (empty
// account and card files are what an interrupted installation leaves): start-up makes a new
// installation there. A directory with ledger data but no master file is not new.
bool IsNewInstallation(const std::filesystem::path& dir);

// Writes a new installation made on `today` into `dir`, creating the directory when missing.
// Refused when `dir` already holds ledger data (IsNewInstallation is false); no existing file is
// ever replaced. The master file appears last and whole, so an interrupted run leaves a
// directory that still counts as new.
Status CreateNewInstallation(const std::filesystem::path& dir, const Date& today);

}  // namespace mirubo
