#pragma once

#include <array>
#include <cstddef>

#include "storage/formats/field_table.h"

// Account files "kouza1.dat" to "kouza15.dat": 148-byte slots, the record in the first 80 bytes
// and the rest zero. Slots 1..count hold the entries; slot count + 1 holds the end marker
// (majorItem "EOF").
namespace mirubo {

inline constexpr size_t kAccountSlotSize = 148;
inline constexpr size_t kAccountRecordSize = 80;
inline constexpr std::array<FieldSpec, 7> kAccountEntryFields = {{
    {"date", "date", 0, 16, FieldKind::kDate},
    {"majorItem", "major item", 16, 12, FieldKind::kText},
    {"middleItem", "middle item", 28, 20, FieldKind::kText},
    {"minorItem", "minor item", 48, 20, FieldKind::kText},
    {"income", "income", 68, 4, FieldKind::kInt32},
    {"expense", "expense", 72, 4, FieldKind::kInt32},
    {"balance", "balance", 76, 4, FieldKind::kInt32},
}};
static_assert(FieldsTile(kAccountEntryFields, kAccountRecordSize));

}  // namespace mirubo
