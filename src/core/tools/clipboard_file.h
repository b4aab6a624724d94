#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "storage/file_change.h"
#include "storage/records.h"
#include "storage/status.h"

// "clicp.dat": slot 1 (11204 bytes) holds clipCount (I2) and 100 CashEntry records, 6002 bytes.
namespace mirubo {

inline constexpr const char* kClipboardFileName = "clicp.dat";
inline constexpr size_t kClipboardSlotSize = 11204;
inline constexpr size_t kClipboardRecordSize = 6002;

// A missing file reads as an empty clipboard; a short one as the whole entries it holds (the
// count cut to them); a count outside 0..100 reads as 0.
Status LoadClipboard(const std::filesystem::path& dir, ClipboardRecord* clipboard);
// The record's kClipboardRecordSize bytes.
std::vector<uint8_t> EncodeClipboardRecord(const ClipboardRecord& clipboard);
Status SaveClipboard(const std::filesystem::path& dir, const ClipboardRecord& clipboard);
// The same, gathered into `change`: lines the file holds unedited keep their stored bytes.
Status WriteClipboard(FileChange* change, const ClipboardRecord& clipboard);

}  // namespace mirubo
