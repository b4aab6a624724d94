/*
 * Lays out the MasterRecord as one flat table in byte order, naming every byte from 0 to
 * kMasterRecordSize, unused spans included, so the coders, the dump and the data check all read
 * their offsets from one place. Each kRecords entry points at an element table: the card and
 * budget-row tables here, and the debit and anniversary tables. Where only some elements are in
 * use, countedBy names the field that counts them, and the three anniversary areas take elements
 * 0, 1 and 2 of one five-element count. A static_assert on FieldsTile follows each table, and
 * MasterField looks names up at compile time. A shifted offset or a misspelt name therefore stops
 * the build instead of misreading data.
 */
#pragma once

#include <array>
#include <cstddef>

#include "storage/formats/anniversary_format.h"
#include "storage/formats/debit_format.h"
#include "storage/formats/field_table.h"
#include "storage/records.h"

// "mirubo.dat": slot 1 (32000 bytes) holds the MasterRecord, 18670 bytes. Areas the program does
// not use are listed too, so that the table accounts for every byte of the record; texts are
// S12 names unless the table says otherwise.
namespace mirubo {

inline constexpr size_t kMasterSlotSize = 32000;
// Equals the end of the last field, consumptionTaxRate at 18666 plus 4 bytes; the bytes after it,
// up to kMasterSlotSize, are not in the table.
inline constexpr size_t kMasterRecordSize = 18670;

// One credit card: 15 in use from 18028 on, and 5 of the old card table kept as they are.
inline constexpr size_t kCardDefinitionSize = 26;
// Shared by legacyCards and cards, so both areas decode with one layout: name at bytes 0 to 11,
// debit day at 12 to 13, and account name at 14 to 25.
inline constexpr std::array<FieldSpec, 3> kCardDefinitionFields = {{
    {"カード名", "name", 0, 12, FieldKind::kText},
    {"引落日", "debit day", 12, 2, FieldKind::kInt16},
    {"口座名", "account name", 14, 12, FieldKind::kText},
}};
// Holds only if the three fields run 0 to 12, 12 to 14 and 14 to 26 with the I2 two bytes wide, so
// widening a name without moving the rest fails to compile.
static_assert(FieldsTile(kCardDefinitionFields, kCardDefinitionSize));

inline constexpr size_t kBudgetRowSize = 16;
// Used by budgetRows, whose rows in use are counted by element 0 of 予算データ実装MAX, because
// countedByIndex is left at 0.
inline constexpr std::array<FieldSpec, 2> kBudgetRowFields = {{
    {"予算_大項目", "major item", 0, 12, FieldKind::kText},
    {"予算_金額", "amount", 12, 4, FieldKind::kInt32},
}};
static_assert(FieldsTile(kBudgetRowFields, kBudgetRowSize));

// In the order of the bytes, which is the order the dump shows them in.
inline constexpr FieldSpec kMasterFields[] = {
    {"majorNames", "major item name", 0, 12, FieldKind::kText, kCategorySlots},
    // Middle item j of major item i at element i + 20 * j.
    {.name = "middleNames",
     .words = "middle item name",
     .offset = 240,
     .size = 12,
     .kind = FieldKind::kText,
     .count = kCategorySlots * kCategorySlots,
     .rows = kCategorySlots},
    {"月度締切日", "the closing day", 5040, 2, FieldKind::kInt16},
    {"unused5042", "", 5042, 2, FieldKind::kUnused, 5},
    {"legacyAccountNames", "old account name", 5052, 12, FieldKind::kText, 5},
    {"debitCount", "debitCount", 5112, 2, FieldKind::kInt16},
    {"debits", "automatic debit", 5114, kScheduledDebitSize, FieldKind::kRecords, kDebitSlots,
     kScheduledDebitFields, "debitCount"},
    {"前回起動年", "the last start year", 6234, 2, FieldKind::kInt16},
    {"前回起動月", "the last start month", 6236, 2, FieldKind::kInt16},
    {"前回起動日", "the last start day", 6238, 2, FieldKind::kInt16},
    {"cardCount", "cardCount", 6240, 2, FieldKind::kInt16},
    {"legacyCards", "old card", 6242, kCardDefinitionSize, FieldKind::kRecords, 5,
     kCardDefinitionFields},
    {"unused6372", "", 6372, 10, FieldKind::kUnused},
    {"incomeFlags", "income flag", 6382, 1, FieldKind::kText, kCategorySlots},
    {"Windows_Top", "Windows_Top", 6402, 4, FieldKind::kInt32},
    {"Windows_Left", "Windows_Left", 6406, 4, FieldKind::kInt32},
    {"メモフォーム表示有無", "メモフォーム表示有無", 6410, 2, FieldKind::kInt16},
    {"Memo_Top", "Memo_Top", 6412, 2, FieldKind::kInt16},
    {"Memo_Left", "Memo_Left", 6414, 2, FieldKind::kInt16},
    {"Memo_Width", "Memo_Width", 6416, 2, FieldKind::kInt16},
    {"Memo_Height", "Memo_Height", 6418, 2, FieldKind::kInt16},
    {"Dentaku_Top", "Dentaku_Top", 6420, 2, FieldKind::kInt16},
    {"Dentaku_Left", "Dentaku_Left", 6422, 2, FieldKind::kInt16},
    {"unused6424", "", 6424, 22, FieldKind::kUnused},  // I2, then S20
    {"初期表示画面", "初期表示画面", 6446, 2, FieldKind::kInt16},
    {"円グラフデータ表示タイプ", "円グラフデータ表示タイプ", 6448, 2, FieldKind::kInt16},
    {"棒グラフデータ表示タイプ", "棒グラフデータ表示タイプ", 6450, 2, FieldKind::kInt16},
    {"予算データ実装MAX", "the budget row count", 6452, 2, FieldKind::kInt16},
    {"今日は何の日実装MAX", "anniversary count", 6454, 2, FieldKind::kInt16, 5},
    {"表示有無", "表示有無", 6464, 2, FieldKind::kInt16},
    {"Version", "Version", 6466, 2, FieldKind::kInt16},
    {"Clip_Top", "Clip_Top", 6468, 2, FieldKind::kInt16},
    {"Clip_Left", "Clip_Left", 6470, 2, FieldKind::kInt16},
    {"cardDebitMonths", "months until debit", 6472, 2, FieldKind::kInt16, kCardCount},
    {"複数月指定（開始年）", "複数月指定（開始年）", 6502, 2, FieldKind::kInt16},
    {"複数月指定（終了年）", "複数月指定（終了年）", 6504, 2, FieldKind::kInt16},
    {"複数月指定（開始月）", "複数月指定（開始月）", 6506, 2, FieldKind::kInt16},
    {"複数月指定（終了月）", "複数月指定（終了月）", 6508, 2, FieldKind::kInt16},
    {"グラフ目盛り", "グラフ目盛り", 6510, 2, FieldKind::kInt16},
    {"Icon", "Icon", 6512, 2, FieldKind::kInt16},
    {"unused6514", "", 6514, 2, FieldKind::kUnused},
    {"graphSettingsTop", "graphSettingsTop", 6516, 2, FieldKind::kInt16},
    {"graphSettingsLeft", "graphSettingsLeft", 6518, 2, FieldKind::kInt16},
    {"calculatorEntry", "calculatorEntry", 6520, 2, FieldKind::kInt16},
    // Cleared by the data upgrade; read and written, never shown.
    {.name = "unusedAfterCalculatorEntry",
     .words = "",
     .offset = 6522,
     .size = 2,
     .kind = FieldKind::kInt16,
     .count = 44,
     .dumped = false},
    {"budgetRows", "budget row", 6610, kBudgetRowSize, FieldKind::kRecords, kBudgetRows,
     kBudgetRowFields, "予算データ実装MAX"},
    {"dayAnniversaries", "day anniversary", 6930, kDayAnniversarySize, FieldKind::kRecords,
     kAnniversarySlots, kDayAnniversaryFields, "今日は何の日実装MAX", 0},
    {"monthDayAnniversaries", "month-day anniversary", 10162, kMonthDayAnniversarySize,
     FieldKind::kRecords, kAnniversarySlots, kMonthDayAnniversaryFields, "今日は何の日実装MAX", 1},
    {"weekdayAnniversaries", "weekday anniversary", 14000, kWeekdayAnniversarySize,
     FieldKind::kRecords, kAnniversarySlots, kWeekdayAnniversaryFields, "今日は何の日実装MAX", 2},
    {"予算_表示有無", "予算_表示有無", 17232, 2, FieldKind::kInt16, kBudgetRows},
    {"unused17272", "", 17272, 12, FieldKind::kUnused, 63},
    {"cards", "card", 18028, kCardDefinitionSize, FieldKind::kRecords, kCardCount,
     kCardDefinitionFields},
    {"accountNames", "account name", 18418, 12, FieldKind::kText, kAccountCount},
    {"大項目の割合（複数月）表示対象有無", "大項目の割合（複数月）表示対象有無", 18598, 1,
     FieldKind::kText, kCategorySlots},
    {"unused18618", "", 18618, 48, FieldKind::kUnused},
    {"consumptionTaxRate", "consumptionTaxRate", 18666, 4, FieldKind::kFloat32},
};
// Walks every entry and, recursively, each element table. It requires each offset to start where
// the one before ends, no zero count, two-byte I2, four-byte I4 and F4, and a final end at 18670.
// For example, 月度締切日 ends at 5042, five unused I2 end at 5052, and five 12-byte names end at 5112,
// where debitCount begins. Only the layout is checked: countedBy names and rows are not looked at
// here.
static_assert(FieldsTile(kMasterFields, kMasterRecordSize));

// A field of the master record by its name, for the coders that fill a MasterRecord.
consteval FieldSpec MasterField(std::string_view name) { return FieldNamed(kMasterFields, name); }

}  // namespace mirubo
