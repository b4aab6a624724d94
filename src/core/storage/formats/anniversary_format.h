#pragma once

#include <array>
#include <cstddef>

#include "storage/formats/field_table.h"

// The three anniversary tables of the master record (今日は何の日), 101 slots each: by day of
// the month, by month and day, by weekday. 今日は何の日実装MAX[0..2] tells how many are in use.
namespace mirubo {

inline constexpr size_t kDayAnniversarySize = 32;
inline constexpr std::array<FieldSpec, 2> kDayAnniversaryFields = {{
    {"日", "day", 0, 2, FieldKind::kInt16},
    {"日_Data", "text", 2, 30, FieldKind::kText},
}};
static_assert(FieldsTile(kDayAnniversaryFields, kDayAnniversarySize));

inline constexpr size_t kMonthDayAnniversarySize = 38;
inline constexpr std::array<FieldSpec, 2> kMonthDayAnniversaryFields = {{
    {"月日", "month and day", 0, 8, FieldKind::kText},
    {"月日_Data", "text", 8, 30, FieldKind::kText},
}};
static_assert(FieldsTile(kMonthDayAnniversaryFields, kMonthDayAnniversarySize));

inline constexpr size_t kWeekdayAnniversarySize = 32;
inline constexpr std::array<FieldSpec, 2> kWeekdayAnniversaryFields = {{
    {"曜日", "weekday", 0, 2, FieldKind::kText},
    {"曜日_Data", "text", 2, 30, FieldKind::kText},
}};
static_assert(FieldsTile(kWeekdayAnniversaryFields, kWeekdayAnniversarySize));

}  // namespace mirubo
