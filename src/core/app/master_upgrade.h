#pragma once

#include <filesystem>

#include "storage/records.h"
#include "storage/status.h"

namespace mirubo {

// Brings a record of an older data version up to 1080, converting the legacy account files of
// `dir` where its steps call for it. A record at 1080 or above is left alone and no file is
// opened.
Status UpgradeMasterRecord(const std::filesystem::path& dir, MasterRecord* record);

// Whether UpgradeMasterRecord would change `record` (and write files).
bool NeedsUpgrade(const MasterRecord& record);

// Replaces the window settings that old records hold as text bytes (Memo_Top 29570 with
// Memo_Left 30850) by the defaults.
void RepairWindowSettings(MasterRecord* record);

}  // namespace mirubo
