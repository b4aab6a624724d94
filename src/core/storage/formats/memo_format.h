#pragma once

#include <array>
#include <cstddef>

#include "storage/formats/field_table.h"

// Memo files "memo." + last digit of the year + two-digit month: 31 slots of 500 bytes, the day's
// memo in CP932, blank-filled; a new file is 15500 blanks.
namespace mirubo {

inline constexpr size_t kMemoSlotSize = 500;
inline constexpr int kMemoSlots = 31;
inline constexpr size_t kMemoFileSize = kMemoSlots * kMemoSlotSize;  // a larger file is damaged
inline constexpr std::array<FieldSpec, 1> kMemoFields = {{
    {"memo", "the memo", 0, kMemoSlotSize, FieldKind::kText},
}};
static_assert(FieldsTile(kMemoFields, kMemoSlotSize));

}  // namespace mirubo
