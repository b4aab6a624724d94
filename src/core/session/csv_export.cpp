/*
 * Runs the save dialog for a CSV export and writes the file in the encoding named by the chosen
 * file type. The table overload wraps its rows in a writer callback and goes through the callback
 * overload.
 */
#include "session/csv_export.h"

#include <optional>

#include "session/dialogs.h"

namespace mirubo {

Status SaveCsvExport(Dialogs& dialogs, const std::vector<CsvRow>& table,
                     const std::string& suggestedName) {
  // The lambda holds the table by reference; it is used only during this call.
  return SaveCsvExport(
      dialogs, [&table](CsvPieceWriter* writer) { return WriteCsvRows(table, writer); },
      suggestedName);
}

Status SaveCsvExport(Dialogs& dialogs, const std::function<Status(CsvPieceWriter*)>& write,
                     const std::string& suggestedName) {
  const std::optional<Dialogs::SavedFile> saved =
      dialogs.SaveFileAs(kCsvExportTitle, {kCsvUtf8Filter, kCsvCp932Filter}, 0, "csv",
                         suggestedName);
  // An empty path counts as cancelled too; no message is shown for either.
  if (!saved || saved->path.empty()) return Status::Refused("cancelled");
  // Index 1 is the Shift-JIS entry in the list above. Any other index gives UTF-8 with a BOM,
  // including 0, which a port without a type choice reports.
  const CsvEncoding encoding = saved->filter == 1 ? CsvEncoding::kCp932 : CsvEncoding::kUtf8Bom;
  const Status status = WriteCsvFile(saved->path, encoding, write);
  if (!status.ok()) {
    dialogs.Message("ファイルに書き込めませんでした。\n" + status.message(), "",
                    Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
  }
  return status;
}

}  // namespace mirubo
