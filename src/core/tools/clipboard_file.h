#pragma once

#include <filesystem>

#include "storage/records.h"
#include "storage/status.h"

// "clicp.dat": slot 1 (11204 bytes) holds clipCount (I2) and 100 CashEntry records, 6002 bytes.
namespace mirubo {

inline constexpr const char* kClipboardFileName = "clicp.dat";
inline constexpr size_t kClipboardSlotSize = 11204;
inline constexpr size_t kClipboardRecordSize = 6002;

// A missing or short file reads as an empty clipboard; a count outside 0..100 reads as 0.
Status LoadClipboard(const std::filesystem::path& dir, ClipboardRecord* clipboard);
Status SaveClipboard(const std::filesystem::path& dir, const ClipboardRecord& clipboard);

}  // namespace mirubo
