#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "accounts/ledger_csv.h"
#include "storage/csv_file.h"
#include "storage/date.h"
#include "storage/status.h"

// "mirubo-data export-csv": every ledger of a data directory as one CSV table, without a window.
namespace mirubo {

struct CsvExportOptions {
  LedgerRange range;
  CsvEncoding encoding = CsvEncoding::kUtf8Bom;
};

// The option texts as given on the command line (nothing for an option not given): dates as
// YYYY-MM-DD, the encoding "utf-8" or "cp932". InvalidArgument, with a one-line message, for a
// date that is not a date, a start after the end or an unknown encoding.
Status ParseCsvExportOptions(const std::optional<std::string>& from,
                             const std::optional<std::string>& to,
                             const std::optional<std::string>& encoding,
                             CsvExportOptions* options);

// The whole CSV file of the data directory `dir`: the cash ledger and the 15 account ledgers in
// the range (an account file that is missing is an empty ledger), encoded as chosen. Reads only;
// nothing is created. Any file that cannot be read fails the export.
Status DataDirCsvBytes(const std::filesystem::path& dir, const CsvExportOptions& options,
                       const Date& today, std::string* bytes);

}  // namespace mirubo
