#pragma once

#include <array>
#include <cstddef>

#include "storage/formats/field_table.h"
#include "storage/formats/month_format.h"
#include "storage/records.h"

// "clicp.dat": slot 1 (11204 bytes) holds the ClipboardRecord, 6002 bytes: a count and 100 lines
// laid out as the lines of a cash day.
namespace mirubo {

inline constexpr const char* kClipboardFileName = "clicp.dat";
inline constexpr size_t kClipboardSlotSize = 11204;
inline constexpr size_t kClipboardRecordSize = 6002;
inline constexpr std::array<FieldSpec, 2> kClipboardFields = {{
    {"clipCount", "the entry count", 0, 2, FieldKind::kInt16},
    {"clipEntries", "entry", 2, kCashEntrySize, FieldKind::kRecords, kClipboardCapacity,
     kCashEntryFields, "clipCount"},
}};
static_assert(FieldsTile(kClipboardFields, kClipboardRecordSize));
inline constexpr FieldSpec kClipCount = FieldNamed(kClipboardFields, "clipCount");
inline constexpr FieldSpec kClipEntries = FieldNamed(kClipboardFields, "clipEntries");

}  // namespace mirubo
