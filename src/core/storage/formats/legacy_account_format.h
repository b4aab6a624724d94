#pragma once

#include <array>
#include <cstddef>

#include "storage/formats/field_table.h"

// The legacy account files "ginkou1.dat" to "ginkou15.dat" of data sets older than version 900:
// 72-byte records in slots of 72 or 132 bytes, the end marker's item "EOF".
namespace mirubo {

inline constexpr size_t kLegacyRecordSize = 72;
inline constexpr size_t kLegacyWideSlotSize = 132;
inline constexpr std::array<FieldSpec, 7> kLegacyAccountFields = {{
    {"date", "date", 0, 16, FieldKind::kDate},
    {"item", "item", 16, 4, FieldKind::kText},
    {"middle", "middle item", 20, 20, FieldKind::kText},
    {"minorItem", "minor item", 40, 20, FieldKind::kText},
    {"income", "income", 60, 4, FieldKind::kInt32},
    {"expense", "expense", 64, 4, FieldKind::kInt32},
    {"balance", "balance", 68, 4, FieldKind::kInt32},
}};
static_assert(FieldsTile(kLegacyAccountFields, kLegacyRecordSize));

}  // namespace mirubo
