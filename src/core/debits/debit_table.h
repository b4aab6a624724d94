#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/records.h"

// The automatic-debit table as "自動引落の設定" (Form11) edits it: a working copy of the debits
// in use, kept in the order of their days, stored back into the master record when the screen
// closes.
namespace mirubo {

inline constexpr const char* kDebitEditorCaption = "自動引落の設定";
inline constexpr const char* kDebitInputErrorMessage = "入力エラー!!";
// The destination of a debit taken from the cash ledger, the first item of List3.
inline constexpr const char* kCashDestination = "ミルボ";
// A remaining count of 99 never runs down.
inline constexpr int kUnlimitedCount = 99;

inline constexpr int kDebitGridColumns = 8;
inline constexpr std::array<const char*, kDebitGridColumns> kDebitGridHeaders = {
    "No.",          "引落日",     "　大　分　類", "　中　分　類",
    "　小　分　類", "　　金　額", "　引　落　先", "回数"};
inline constexpr std::array<int, kDebitGridColumns> kDebitColumnTwips = {500,  750,  1500, 1500,
                                                                         1500, 1375, 1500, 750};
inline constexpr int kDebitDayColumn = 1;
inline constexpr int kDebitMajorColumn = 2;
inline constexpr int kDebitMiddleColumn = 3;
inline constexpr int kDebitMinorColumn = 4;
inline constexpr int kDebitAmountColumn = 5;
inline constexpr int kDebitDestinationColumn = 6;
inline constexpr int kDebitCountColumn = 7;

// One row of the working copy.
struct DebitRow {
  int day = 0;
  std::string majorItem;
  std::string middleItem;
  std::string minorItem;
  int32_t amount = 0;
  std::string destination;
  std::optional<int> count;  // nothing: the count column is blank (a new debit)
};
using DebitRows = std::vector<DebitRow>;

// Slots 1..debitCount of the table.
DebitRows LoadDebitRows(const MasterRecord& master);

// The text of column 0..7 of row `row` (1-based) of the grid; blank beyond the debits.
std::string DebitCellText(const DebitRows& rows, int row, int column);

// The day box: 1..31. The count box: 0..99.
std::optional<int> ParseDebitDay(std::string_view text);
std::optional<int> ParseDebitCount(std::string_view text);

// "ミルボ" followed by the fifteen account names, blank ones included.
std::vector<std::string> DebitDestinations(const MasterRecord& master);

// Gives row `row` the day `day` and moves it, with its other fields, directly below the last row
// whose day is `day` or less (row 1 when there is none). A row beyond the debits is a new, empty
// debit. Returns its new row, or 0 (nothing added) when a new debit would be the 21st.
int PlaceDebitRow(DebitRows* rows, int row, int day);

// Removes rows first..last (1-based, last clipped to the debits); later rows move up.
void DeleteDebitRows(DebitRows* rows, int firstRow, int lastRow);

// Rebuilds slots 1..size of the table from the rows and sets debitCount; texts are cut to their
// 12-byte fields and a blank count is stored as 0.
void StoreDebitTable(const DebitRows& rows, MasterRecord* master);

}  // namespace mirubo
