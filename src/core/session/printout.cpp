/*
 * Tries the printer first. When no job starts, it asks whether to write a PDF file, asks for its
 * path and runs the same print callback into a PDF job. The returned status tells success, a
 * refusal by the user and an I/O failure apart.
 */
#include "session/printout.h"

#include <memory>
#include <optional>

#include "session/dialogs.h"

namespace mirubo {

Status PrintWithPdfFallback(Dialogs& dialogs, const std::string& documentName,
                            const std::function<bool(PrintJob&)>& print) {
  // A printer job that starts but whose print callback reports failure ends here with a message;
  // no PDF is offered in that case.
  if (std::unique_ptr<PrintJob> job = dialogs.StartPrintJob(documentName)) {
    if (print(*job)) return Status::Ok();
    dialogs.Message(kPrinterFaultMessage, "", Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
    return Status::IoError(kPrinterFaultMessage);
  }
  const Dialogs::Answer answer =
      dialogs.Message(std::string(kPrinterFaultMessage) + "\nPDFファイルに出力しますか？", "",
                      Dialogs::Buttons::kOkCancel, Dialogs::Icon::kExclamation);
  if (answer != Dialogs::Answer::kOk) return Status::Refused("cancelled");
  const std::optional<std::string> path =
      dialogs.SaveFileName("PDF出力", {"PDF File (*.PDF)"}, 0, "PDF");
  // An empty path is treated the same as a cancelled save dialog.
  if (!path || path->empty()) return Status::Refused("cancelled");
  std::unique_ptr<PrintJob> pdf = dialogs.StartPdfJob(documentName, *path);
  if (pdf && print(*pdf)) return Status::Ok();
  dialogs.Message("PDFファイルを作成できませんでした。\n" + *path, "", Dialogs::Buttons::kOk,
                  Dialogs::Icon::kExclamation);
  return Status::IoError("PDF file not written: " + *path);
}

}  // namespace mirubo
