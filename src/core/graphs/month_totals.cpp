#include "graphs/month_totals.h"

#include "accounts/amount_entry.h"
#include "graphs/ledger_source.h"
#include "storage/ledger_date.h"
#include "storage/text_helpers.h"

namespace mirubo {

std::string ComparedName(std::string_view name, int n) {
  const size_t nul = name.find('\0');
  if (nul != std::string_view::npos) return TrimRight(name.substr(0, nul));
  return TrimRight(FirstChars(name, static_cast<size_t>(n)));
}

CategoryMatcher::CategoryMatcher(const MasterRecord& master) {
  for (int m = 0; m < kMajorCount; ++m) {
    majors_[ComparedName(master.majorNames[m])].push_back(m);
    for (int k = kMiddleCount - 1; k >= 0; --k) {
      // Walking backwards leaves the first of equal names in the map.
      middles_[m][ComparedName(master.middleNames[m][k])] = k;
    }
  }
}

const std::vector<int>& CategoryMatcher::MajorsOf(std::string_view majorItem) const {
  static const std::vector<int> kNone;
  if (auto met = majorsMet_.find(majorItem); met != majorsMet_.end()) return *met->second;
  auto it = majors_.find(ComparedName(majorItem));
  const std::vector<int>& majors = it == majors_.end() ? kNone : it->second;
  majorsMet_.emplace(std::string(majorItem), &majors);
  return majors;
}

int CategoryMatcher::MiddleOf(int major, std::string_view middleItem) const {
  auto& met = middlesMet_[major];
  if (auto seen = met.find(middleItem); seen != met.end()) return seen->second;
  const auto& names = middles_[major];
  auto it = names.find(ComparedName(middleItem));
  const int middle = it == names.end() ? -1 : it->second;
  met.emplace(std::string(middleItem), middle);
  return middle;
}

std::array<int64_t, 2> ChartedSides(const CashEntry& entry) {
  if (entry.income >= 1) return {entry.income, 0};
  return {0, entry.expense};
}

LedgerMonth ShownLedgerMonth(const MasterRecord& master, int year, int month) {
  return LedgerMonthLabelled(year, month, master.closingDay);
}

LedgerMonth PreviousLedgerMonth(const MasterRecord& master, int year, int month) {
  return month == 1 ? LedgerMonthLabelled(year - 1, 12, master.closingDay)
                    : LedgerMonthLabelled(year, month - 1, master.closingDay);
}

namespace {

void AddByCategory(const CategoryMatcher& matcher, std::string_view major, std::string_view middle,
                   int64_t expense, MajorAmounts& byMajor, MiddleAmounts& byMiddle) {
  for (int m : matcher.MajorsOf(major)) {
    byMajor[m] += expense;
    const int k = matcher.MiddleOf(m, middle);
    if (k >= 0) byMiddle[m][k] += expense;
  }
}

void AddCashMonth(LedgerSource& source, const CategoryMatcher& matcher, const LedgerMonth& month,
                  int closingDay, MajorAmounts& byMajor, MiddleAmounts& byMiddle) {
  for (const Date& date : LedgerMonthDays(month, closingDay)) {
    const DayRecord& day = source.Day(date);
    for (int i = 0; i < UsableDayCount(day); ++i) {
      const CashEntry& entry = day.entries[i];
      AddByCategory(matcher, entry.majorItem, entry.middleItem, entry.expense, byMajor, byMiddle);
    }
  }
}

}  // namespace

MonthExpenseTotals ComputeMonthTotals(LedgerSource& source, const MasterRecord& master, int year,
                                      int month) {
  MonthExpenseTotals totals;
  const CategoryMatcher matcher(master);
  const int closing_day = master.closingDay;
  const LedgerMonth shown = ShownLedgerMonth(master, year, month);
  const LedgerMonth previous = PreviousLedgerMonth(master, year, month);

  AddCashMonth(source, matcher, shown, closing_day, totals.cashExpense, totals.cashExpenseByMiddle);
  AddCashMonth(source, matcher, previous, closing_day, totals.prevCashExpense,
               totals.prevCashExpenseByMiddle);

  const int32_t shown_start = DateKey(shown.start);
  const int32_t shown_end = DateKey(shown.end);
  const int32_t previous_start = DateKey(previous.start);
  const int32_t previous_end = DateKey(previous.end);
  std::array<std::array<int64_t, 2>, 33> daily{};
  for (const DatedAccountEntry& e : source.AccountEntries()) {
    const AccountRecord& r = e.record;
    if (e.dateKey >= shown_start && e.dateKey <= shown_end) {
      if (!IsTransferItem(r.majorItem) && e.day >= 1 && e.day <= 32) {
        daily[e.day][0] += r.income;
        daily[e.day][1] += r.expense;
      }
      AddByCategory(matcher, r.majorItem, r.middleItem, r.expense, totals.accountExpense,
                    totals.accountExpenseByMiddle);
    } else if (e.dateKey >= previous_start && e.dateKey <= previous_end) {
      AddByCategory(matcher, r.majorItem, r.middleItem, r.expense, totals.prevAccountExpense,
                    totals.prevAccountExpenseByMiddle);
    }
  }

  std::array<int64_t, 2> running{};
  for (const Date& date : LedgerMonthDays(shown, closing_day)) {
    running[0] += daily[date.day][0];
    running[1] += daily[date.day][1];
    totals.accountRunning[date.day] = running;
  }
  return totals;
}

}  // namespace mirubo
