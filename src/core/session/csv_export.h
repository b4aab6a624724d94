#pragma once

#include <functional>
#include <string>
#include <vector>

#include "storage/csv_file.h"
#include "storage/status.h"

// The file step shared by the screens that export a CSV table ("CSV出力").
namespace mirubo {

class Dialogs;

inline constexpr const char* kCsvExportTitle = "CSV出力";
// The save dialog's file types; the chosen one is the encoding, UTF-8 with a byte-order mark
// unless the user picks Shift-JIS.
inline constexpr const char* kCsvUtf8Filter = "CSV UTF-8 BOM付き (*.csv)";
inline constexpr const char* kCsvCp932Filter = "CSV Shift-JIS (*.csv)";

// Asks for a file name (`suggestedName` offered, ".csv" added when left out) and the encoding,
// and writes the table there whole. A cancelled dialog writes nothing and is Refused; a failed
// write is shown to the user and returned.
Status SaveCsvExport(Dialogs& dialogs, const std::vector<CsvRow>& table,
                     const std::string& suggestedName);
// The same for a table `write` makes row by row into the writer it is given (and finishes).
Status SaveCsvExport(Dialogs& dialogs, const std::function<Status(CsvPieceWriter*)>& write,
                     const std::string& suggestedName);

}  // namespace mirubo
