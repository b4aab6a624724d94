/*
 * Asks for an export file name and writes the report lines there as CP932 text; a failed write is
 * shown in a message box and also returned.
 */
#include "session/text_export.h"

#include <optional>

#include "session/dialogs.h"
#include "storage/text_file.h"

namespace mirubo {

Status SaveTextExport(Dialogs& dialogs, const std::vector<std::string>& lines) {
  const std::optional<std::string> path =
      dialogs.SaveFileName("ファイル出力", {"All Files (*.*)", "Text File (*.TXT)"}, 1, "TXT");
  // An empty name counts the same as a cancelled dialog.
  if (!path || path->empty()) return Status::Refused("cancelled");
  const Status status = WriteCp932TextFile(*path, lines);
  if (!status.ok()) {
    dialogs.Message("ファイルに書き込めませんでした。\n" + status.message(), "",
                    Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
  }
  return status;
}

}  // namespace mirubo
