#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "graphs/ledger_source.h"
#include "storage/calendar.h"
#include "storage/records.h"

// The expense totals of the graph window's shown accounting month and of the month before it,
// per major and middle item, with the running account sums of the shown month by day.
namespace mirubo {

using MajorAmounts = std::array<int64_t, kMajorCount>;
using MiddleAmounts = std::array<std::array<int64_t, kMiddleCount>, kMajorCount>;

struct MonthExpenseTotals {
  MajorAmounts cashExpense{};
  MajorAmounts prevCashExpense{};
  MajorAmounts accountExpense{};
  MajorAmounts prevAccountExpense{};
  MiddleAmounts cashExpenseByMiddle{};
  MiddleAmounts prevCashExpenseByMiddle{};
  MiddleAmounts accountExpenseByMiddle{};
  MiddleAmounts prevAccountExpenseByMiddle{};
  // accountRunning[slot][0] income, [1] expense: running sums of the shown month's non-transfer
  // account entries up to the day of calendar month `slot` (1 to 32), in date order.
  std::array<std::array<int64_t, 2>, 33> accountRunning{};
};

// What the charts need to know of a line's major item.
struct MajorItemFacts {
  // The majors 0..18 it names, compared as SameName does over 12 characters, in index order
  // (normally one, or none).
  std::vector<int> majors;
  bool transfer = false;  // a transfer (IsTransferItem): counted in no income or expense series
};

// Which items a stored line is. Every name is brought to its compared form once, and each
// distinct item text of the source's lines is matched once: a chart over years meets the same few
// items tens of thousands of times. One matcher serves one computation on one thread.
class ItemMatcher {
 public:
  ItemMatcher(const MasterRecord& master, const LedgerSource& source);
  ItemMatcher(const ItemMatcher&) = delete;
  ItemMatcher& operator=(const ItemMatcher&) = delete;

  // The facts of the line's major item; they hold until the next call.
  const MajorItemFacts& MajorOf(const StoredLine& line) { return majorFacts_(line.majorItem); }
  // The first middle item 0..18 of major m that the line's middle item names; -1 when none does.
  int MiddleOf(int major, const StoredLine& line) { return middlesOf_(line.middleItem)[major]; }

 private:
  MajorItemFacts MajorFacts(const std::string& majorItem) const;
  std::array<int8_t, kMajorCount> Middles(const std::string& middleItem);

  const MasterRecord& master_;
  std::unordered_map<std::string, std::vector<int>> majors_;
  // The middle names by major item, brought to their compared form when first needed: most
  // charts look at major items only.
  std::array<std::unordered_map<std::string, int>, kMajorCount> middles_;
  bool middlesNamed_ = false;
  ItemMemo<MajorItemFacts> majorFacts_;
  ItemMemo<std::array<int8_t, kMajorCount>> middlesOf_;  // per major
};

// A name as SameName compares it over `n` characters: cut at its first NUL, else after n
// characters, trailing blanks removed.
std::string ComparedName(std::string_view name, int n = 12);

// What a cash line adds to the income and expense series of the running and per-month charts:
// its income when that is 1 or more, else its expense. A line normally carries one side only;
// one holding both (older data folders can have them) counts its income alone, and a negative
// income (a correction) counts its expense side instead.
std::array<int64_t, 2> ChartedSides(const StoredLine& line);

// The shown month (year, label month) under the closing day, and the month before it.
LedgerMonth ShownLedgerMonth(const MasterRecord& master, int year, int month);
LedgerMonth PreviousLedgerMonth(const MasterRecord& master, int year, int month);

// The totals of the shown month (year, month) and of the month before it. Each month file and
// each account file is read at most once, through `source`.
MonthExpenseTotals ComputeMonthTotals(LedgerSource& source, const MasterRecord& master, int year,
                                      int month);

}  // namespace mirubo
