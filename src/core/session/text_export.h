#pragma once

#include <string>
#include <vector>

#include "storage/status.h"

// The file step shared by the screens that export a report as text ("ﾌｧｲﾙ出力").
namespace mirubo {

class Dialogs;

// Asks for a file name ("ファイル出力", text files offered first) and writes `lines` there whole
// as a CP932 text file. A cancelled dialog writes nothing and is Refused; a failed write is shown
// to the user and returned.
Status SaveTextExport(Dialogs& dialogs, const std::vector<std::string>& lines);

}  // namespace mirubo
