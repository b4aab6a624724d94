#pragma once

#include <array>
#include <cstddef>

#include "storage/formats/field_table.h"

// The automatic-debit table of the master record: 20 ScheduledDebit records of 56 bytes, the
// first debitCount of them in use.
namespace mirubo {

inline constexpr size_t kScheduledDebitSize = 56;
inline constexpr std::array<FieldSpec, 7> kScheduledDebitFields = {{
    {"引落日", "debit day", 0, 2, FieldKind::kInt16},
    {"大項目", "major item", 2, 12, FieldKind::kText},
    {"中項目", "middle item", 14, 12, FieldKind::kText},
    {"小項目", "minor item", 26, 12, FieldKind::kText},
    {"金額", "amount", 38, 4, FieldKind::kInt32},
    {"引落先", "destination", 42, 12, FieldKind::kText},
    {"回数", "remaining count", 54, 2, FieldKind::kInt16},
}};
static_assert(FieldsTile(kScheduledDebitFields, kScheduledDebitSize));

}  // namespace mirubo
