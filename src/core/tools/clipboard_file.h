#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "storage/file_change.h"
#include "storage/formats/clipboard_format.h"
#include "storage/records.h"
#include "storage/status.h"

// Reading and writing "clicp.dat", laid out in storage/formats/clipboard_format.h.
namespace mirubo {

// A missing file reads as an empty clipboard; a short one as the whole entries it holds (the
// count cut to them); a count outside 0..100 reads as 0. Damage tolerated so is reported to
// `damage` when given, with its place.
Status LoadClipboard(const std::filesystem::path& dir, ClipboardRecord* clipboard,
                     std::vector<Damage>* damage = nullptr);
// The record's kClipboardRecordSize bytes.
std::vector<uint8_t> EncodeClipboardRecord(const ClipboardRecord& clipboard);
Status SaveClipboard(const std::filesystem::path& dir, const ClipboardRecord& clipboard);
// The same, gathered into `change`: lines the file holds unedited keep their stored bytes.
Status WriteClipboard(FileChange* change, const ClipboardRecord& clipboard);

}  // namespace mirubo
