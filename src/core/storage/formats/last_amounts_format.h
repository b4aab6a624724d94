#pragma once

#include <array>
#include <cstddef>

#include "storage/formats/field_table.h"
#include "storage/records.h"

// "money.dat": the amount last entered for each major and middle item pair, 400 x I4 with no
// other layout, element (i, j) at byte 4 * (i + 20 * j).
namespace mirubo {

inline constexpr const char* kLastAmountsFileName = "money.dat";
inline constexpr size_t kLastAmountsSize = 1600;
inline constexpr std::array<FieldSpec, 1> kLastAmountsFields = {{
    {.name = "lastAmounts",
     .words = "last amount",
     .offset = 0,
     .size = 4,
     .kind = FieldKind::kInt32,
     .count = kCategorySlots * kCategorySlots,
     .rows = kCategorySlots},
}};
static_assert(FieldsTile(kLastAmountsFields, kLastAmountsSize));

}  // namespace mirubo
