#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "accounts/ledger_csv.h"
#include "storage/csv_file.h"
#include "storage/date.h"
#include "storage/records.h"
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

// An option's date text as YYYY-MM-DD into *date (nothing given leaves it empty);
// InvalidArgument naming the option otherwise.
Status ParseDateOption(const char* name, const std::optional<std::string>& text,
                       std::optional<Date>* date);

// What a command that only reads the ledgers needs of the data directory `dir`: its master record
// and the entry counts of the account files and, when `cardCounts` is given, of the card files
// (a missing file counts none). NotFound when `dir` is not a directory.
Status ReadLedgerCounts(const std::filesystem::path& dir, MasterRecord* master,
                        std::array<int16_t, kAccountCount>* accountCounts,
                        std::array<int16_t, kCardCount>* cardCounts = nullptr);

// The CSV file of the data directory `dir`: the cash ledger and the 15 account ledgers in the
// range (an account file that is missing is an empty ledger), encoded as chosen, handed to `put`
// piece by piece as the rows are made (LedgerCsvWriter). Reads only; nothing is created. Any file
// that cannot be read fails the export; the files are opened before the first piece.
Status WriteDataDirCsv(const std::filesystem::path& dir, const CsvExportOptions& options,
                       const Date& today, const PieceWriter& put);

// The same file whole in *bytes (left empty on failure).
Status DataDirCsvBytes(const std::filesystem::path& dir, const CsvExportOptions& options,
                       const Date& today, std::string* bytes);

}  // namespace mirubo
