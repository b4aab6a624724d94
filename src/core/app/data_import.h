#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "storage/date.h"
#include "storage/status.h"

// "mirubo-data import": a bank or card statement into one ledger of a data directory, without a
// window.
namespace mirubo {

struct ImportCommand {
  std::filesystem::path file;
  std::string into;    // "cash", "kouzaN", "cardN"; empty: the one the preset names
  std::string preset;  // empty: found from the file's header
  bool dryRun = false;
  bool statementDebitDates = false;  // card purchases take the statement's debit dates
};

struct ImportCommandResult {
  std::string preview;  // the preview as text
  int imported = 0;
  std::vector<std::string> refused;  // rows that did not fit, by row
};

// Reads the statement, makes the preview of the rows into the target and, unless it is a dry
// run, writes the ticked rows as one change, holding the directory's lock (a change left half
// written by an earlier run is finished first). A dry run reads only. Every refusal is one line
// for the user: a file that is no statement, a target that is not there, no row to import.
Status ImportIntoDataDir(const std::filesystem::path& dir, const ImportCommand& command,
                         const Date& today, ImportCommandResult* result);

}  // namespace mirubo
