#pragma once

#include <array>
#include <cstddef>

#include "storage/formats/field_table.h"
#include "storage/records.h"

// Cash month files: "mirubo." + last digit of the year + two-digit month (March 1997 and March
// 2007 share mirubo.703). 31 slots of 1802 bytes; slot d holds the DayRecord of day d, and the
// lines of a day are CashEntry records (the clipboard holds the same records).
namespace mirubo {

inline constexpr size_t kCashEntrySize = 60;
inline constexpr std::array<FieldSpec, 5> kCashEntryFields = {{
    {"majorItem", "major item", 0, 12, FieldKind::kText},
    {"middleItem", "middle item", 12, 20, FieldKind::kText},
    {"minorItem", "minor item", 32, 20, FieldKind::kText},
    {"income", "income", 52, 4, FieldKind::kInt32},
    {"expense", "expense", 56, 4, FieldKind::kInt32},
}};
static_assert(FieldsTile(kCashEntryFields, kCashEntrySize));

inline constexpr size_t kDayRecordSize = 1802;
inline constexpr std::array<FieldSpec, 2> kDayRecordFields = {{
    {"entryCount", "entry count", 0, 2, FieldKind::kInt16},
    {"entries", "entry", 2, kCashEntrySize, FieldKind::kRecords, kMaxDayEntries, kCashEntryFields,
     "entryCount"},
}};
static_assert(FieldsTile(kDayRecordFields, kDayRecordSize));
inline constexpr FieldSpec kDayEntryCount = FieldNamed(kDayRecordFields, "entryCount");
inline constexpr FieldSpec kDayEntries = FieldNamed(kDayRecordFields, "entries");

inline constexpr int kMonthFileSlots = 31;
// A month file holds 31 slots and no more; a larger one is damaged.
inline constexpr size_t kMonthFileSize = kMonthFileSlots * kDayRecordSize;

}  // namespace mirubo
