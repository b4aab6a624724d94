#pragma once

#include <string>

#include "storage/records.h"
#include "storage/status.h"

namespace mirubo {

class Dialogs;
struct Session;

// The message shown when the master file cannot be written.
inline constexpr const char* kMasterWriteFailedText = "設定をファイルに書き込めませんでした。";

// Writes the session's master record to the master file at once (the settings dialogs that save
// on confirming). A failure is shown to the user and returned; the record in memory keeps the
// change, so shut-down tries the write again. With a `stepName` the write is kept as one undo
// step, `before` being the record as it stood before the screen changed it.
Status WriteMasterNow(Session& session, Dialogs& dialogs, const std::string& stepName = {},
                      const MasterRecord* before = nullptr);

}  // namespace mirubo
