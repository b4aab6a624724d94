#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "storage/status.h"

namespace mirubo {

// Writes `record` over the first bytes of the file at `path` (slot 1 of a one-record file), keeping
// whatever the file holds beyond it. The merged contents replace the file in one rename, so a
// failure never leaves it half written. A missing file becomes just the record.
Status WriteLeadingRecord(const std::filesystem::path& path, const std::vector<uint8_t>& record);

}  // namespace mirubo
