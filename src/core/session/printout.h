#pragma once

#include <functional>
#include <string>

#include "storage/status.h"

// The printer step shared by the screens that print a report. When no printer is usable the
// user is told "プリンタが異常です." and offered to keep the printout as a PDF file instead.
namespace mirubo {

class Dialogs;
class PrintJob;

inline constexpr char kPrinterFaultMessage[] = "プリンタが異常です.";

// Prints through `print` (which fills the job and returns what EndDocument reported) on the
// printer. Without a printer: asks whether to write a PDF file, asks for its name and prints into
// it. Every failure is shown to the user and returned (IoError); a declined or cancelled step is
// Refused and shows nothing more.
Status PrintWithPdfFallback(Dialogs& dialogs, const std::string& documentName,
                            const std::function<bool(PrintJob&)>& print);

}  // namespace mirubo
