#pragma once

#include <array>
#include <cstddef>

#include "storage/formats/field_table.h"

// Card files "card1.dat" to "card15.dat": 72-byte slots, one purchase each. Slots 1..count hold
// the purchases; slot count + 1 holds the end marker (majorItem "EOF").
namespace mirubo {

inline constexpr size_t kCardSlotSize = 72;
inline constexpr std::array<FieldSpec, 6> kCardEntryFields = {{
    {"purchaseDate", "purchase date", 0, 16, FieldKind::kDate},
    {"majorItem", "major item", 16, 12, FieldKind::kText},
    {"middleItem", "middle item", 28, 12, FieldKind::kText},
    {"minorItem", "minor item", 40, 12, FieldKind::kText},
    {"amount", "amount", 52, 4, FieldKind::kInt32},
    {"debitDate", "debit date", 56, 16, FieldKind::kDate},
}};
static_assert(FieldsTile(kCardEntryFields, kCardSlotSize));

}  // namespace mirubo
