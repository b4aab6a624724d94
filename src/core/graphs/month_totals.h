#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "storage/calendar.h"
#include "storage/records.h"

// The expense totals of the graph window's shown accounting month and of the month before it,
// per major and middle item, with the running account sums of the shown month by day.
namespace mirubo {

class LedgerSource;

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

// Which major and middle items an entry is, by names compared as SameName does over 12
// characters; every name is brought to its compared form once, and every text an entry holds
// is matched once: a chart over years meets the same few names tens of thousands of times. One
// matcher serves one computation on one thread.
class CategoryMatcher {
 public:
  explicit CategoryMatcher(const MasterRecord& master);

  // The majors 0..18 the entry's major item names, in index order (normally one, or none).
  const std::vector<int>& MajorsOf(std::string_view majorItem) const;
  // The first middle item 0..18 of major m that the middle item names; -1 when none does.
  int MiddleOf(int major, std::string_view middleItem) const;

 private:
  // Looked up by the entry's text as it stands, without a copy.
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  template <typename Value>
  using TextMap = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;

  std::unordered_map<std::string, std::vector<int>> majors_;
  std::array<std::unordered_map<std::string, int>, kMajorCount> middles_;
  mutable TextMap<const std::vector<int>*> majorsMet_;
  mutable std::array<TextMap<int>, kMajorCount> middlesMet_;
};

// A name as SameName compares it over `n` characters: cut at its first NUL, else after n
// characters, trailing blanks removed.
std::string ComparedName(std::string_view name, int n = 12);

// What a cash line adds to the income and expense series of the running and per-month charts:
// its income when that is 1 or more, else its expense. A line normally carries one side only;
// one holding both (older data folders can have them) counts its income alone, and a negative
// income (a correction) counts its expense side instead.
std::array<int64_t, 2> ChartedSides(const CashEntry& entry);

// The shown month (year, label month) under the closing day, and the month before it.
LedgerMonth ShownLedgerMonth(const MasterRecord& master, int year, int month);
LedgerMonth PreviousLedgerMonth(const MasterRecord& master, int year, int month);

// The totals of the shown month (year, month) and of the month before it. Each month file and
// each account file is read at most once, through `source`.
MonthExpenseTotals ComputeMonthTotals(LedgerSource& source, const MasterRecord& master, int year,
                                      int month);

}  // namespace mirubo
