/*
 * Moves scheduled debits between the master record and an editable list of rows, and formats and
 * parses the table's cells. LoadDebitRows reads the clamped number of slots into rows. Edits
 * through PlaceDebitRow and DeleteDebitRows keep the rows ordered by day. StoreDebitTable writes
 * the rows back, cutting the text fields to their byte width.
 */
#include "debits/debit_table.h"

#include <algorithm>
#include <utility>

#include "storage/master_file.h"
#include "storage/text_field.h"
#include "storage/text_helpers.h"

namespace mirubo {

namespace {

// The CP932 byte width that each text field is cut to when stored.
constexpr size_t kItemBytes = 12;
constexpr int kRowNumberWidth = 3;
constexpr int kDayWidth = 4;
constexpr int kAmountWidth = 12;
constexpr int kCountWidth = 4;

}  // namespace

DebitRows LoadDebitRows(const MasterRecord& master) {
  DebitRows rows;
  const int count = ClampedDebitCount(master);
  for (int i = 0; i < count; ++i) {
    const ScheduledDebit& debit = master.debits[i];
    rows.push_back({debit.debitDay, debit.majorItem, debit.middleItem, debit.minorItem,
                    debit.amount, debit.destination, debit.remainingCount});
  }
  return rows;
}

std::string DebitCellText(const DebitRows& rows, int row, int column) {
  // A row outside the list gives an empty cell instead of failing.
  if (row < 1 || row > static_cast<int>(rows.size())) return {};
  const DebitRow& debit = rows[row - 1];
  switch (column) {
    case 0:
      return PadLeft(std::to_string(row), kRowNumberWidth);
    case kDebitDayColumn:
      return PadLeft(std::to_string(debit.day), kDayWidth);
    case kDebitMajorColumn:
      return debit.majorItem;
    case kDebitMiddleColumn:
      return debit.middleItem;
    case kDebitMinorColumn:
      return debit.minorItem;
    case kDebitAmountColumn:
      // A zero amount shows as a blank cell.
      return debit.amount == 0 ? std::string() : PadLeft(AmountText(debit.amount), kAmountWidth);
    case kDebitDestinationColumn:
      return debit.destination;
    case kDebitCountColumn:
      // A row with no count shows a blank cell. StoreDebitTable stores it as 0.
      return debit.count ? PadLeft(std::to_string(*debit.count), kCountWidth) : std::string();
    default:
      return {};
  }
}

std::optional<int> ParseDebitDay(std::string_view text) { return ParseNumberInRange(text, 1, 31); }

std::optional<int> ParseDebitCount(std::string_view text) {
  return ParseNumberInRange(text, 0, kUnlimitedCount);
}

std::vector<std::string> DebitDestinations(const MasterRecord& master) {
  std::vector<std::string> items{kCashDestination};
  items.insert(items.end(), master.accountNames.begin(), master.accountNames.end());
  return items;
}

// Moves an existing row, or adds a new one if `row` is outside the list, and returns its 1-based
// position. Adding returns 0 when all kDebitSlots are used. The row goes after every row with the
// same or an earlier day. For example, with days [1,5,5,10], placing day 5 gives index 3 and
// returns 4.
int PlaceDebitRow(DebitRows* rows, int row, int day) {
  DebitRow debit;
  if (row >= 1 && row <= static_cast<int>(rows->size())) {
    debit = std::move((*rows)[row - 1]);
    rows->erase(rows->begin() + (row - 1));
  } else if (rows->size() >= static_cast<size_t>(kDebitSlots)) {
    return 0;
  }
  debit.day = day;
  size_t index = rows->size();
  while (index > 0 && (*rows)[index - 1].day > day) --index;
  rows->insert(rows->begin() + static_cast<std::ptrdiff_t>(index), std::move(debit));
  return static_cast<int>(index) + 1;
}

void DeleteDebitRows(DebitRows* rows, int firstRow, int lastRow) {
  // The 1-based, inclusive range is clamped to the rows that exist, so an empty or out-of-range
  // range removes nothing.
  const int first = std::max(firstRow, 1);
  const int last = std::min(lastRow, static_cast<int>(rows->size()));
  if (first > last) return;
  rows->erase(rows->begin() + (first - 1), rows->begin() + last);
}

void StoreDebitTable(const DebitRows& rows, MasterRecord* master) {
  // Rows beyond kDebitSlots are dropped. Slots past the new count keep their old contents, but
  // debitCount excludes them.
  const size_t count = std::min(rows.size(), static_cast<size_t>(kDebitSlots));
  for (size_t i = 0; i < count; ++i) {
    const DebitRow& row = rows[i];
    ScheduledDebit& debit = master->debits[i];
    debit.debitDay = static_cast<int16_t>(row.day);
    debit.majorItem = CutToCp932Width(row.majorItem, kItemBytes);
    debit.middleItem = CutToCp932Width(row.middleItem, kItemBytes);
    debit.minorItem = CutToCp932Width(row.minorItem, kItemBytes);
    debit.amount = row.amount;
    debit.destination = CutToCp932Width(row.destination, kItemBytes);
    debit.remainingCount = static_cast<int16_t>(row.count.value_or(0));
  }
  master->debitCount = static_cast<int16_t>(count);
}

}  // namespace mirubo
