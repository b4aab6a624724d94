/*
 * Totals one accounting month's expenses and the previous month's, per major and middle item, for
 * both cash and account lines. It also builds the day-by-day running income and expense of the
 * shown month's account lines. ItemMatcher turns a line's item texts into master indices,
 * comparing names through ComparedName. Its results are memoized through ItemMemo objects built on
 * the source. ComputeMonthTotals walks the cash days of both months, then makes a single pass over
 * the account lines, bucketing each by its date key.
 */
#include "graphs/month_totals.h"

#include "accounts/cash_amount_entry.h"
#include "storage/ledger_date.h"
#include "storage/text_helpers.h"

namespace mirubo {

std::string ComparedName(std::string_view name, int n) {
  // Example: a stored name that reads "食費" followed by a NUL and more bytes compares as "食費".
  const size_t nul = name.find('\0');
  if (nul != std::string_view::npos) return TrimRight(name.substr(0, nul));
  return TrimRight(FirstChars(name, static_cast<size_t>(n)));
}

ItemMatcher::ItemMatcher(const MasterRecord& master, const LedgerSource& source)
    : master_(master),
      majorFacts_(source, [this](const std::string& item) { return MajorFacts(item); }),
      middlesOf_(source, [this](const std::string& item) { return Middles(item); }) {
  // A name maps to every major index that bears it. A line whose major item matches duplicate
  // names therefore counts toward each of them.
  for (int m = 0; m < kMajorCount; ++m) majors_[ComparedName(master.majorNames[m])].push_back(m);
}

MajorItemFacts ItemMatcher::MajorFacts(const std::string& majorItem) const {
  MajorItemFacts facts;
  if (auto it = majors_.find(ComparedName(majorItem)); it != majors_.end()) {
    facts.majors = it->second;
  }
  facts.transfer = IsTransferItem(majorItem);
  return facts;
}

std::array<int8_t, kMajorCount> ItemMatcher::Middles(const std::string& middleItem) {
  // The middle-name maps are built on the first lookup only.
  if (!middlesNamed_) {
    middlesNamed_ = true;
    for (int m = 0; m < kMajorCount; ++m) {
      for (int k = kMiddleCount - 1; k >= 0; --k) {
        // Walking backwards leaves the first of equal names in the map.
        middles_[m][ComparedName(master_.middleNames[m][k])] = k;
      }
    }
  }
  const std::string name = ComparedName(middleItem);
  std::array<int8_t, kMajorCount> middles{};
  for (int m = 0; m < kMajorCount; ++m) {
    auto it = middles_[m].find(name);
    // -1 means no middle item of that major bears the name.
    middles[m] = static_cast<int8_t>(it == middles_[m].end() ? -1 : it->second);
  }
  return middles;
}

std::array<int64_t, 2> ChartedSides(const StoredLine& line) {
  if (const int64_t income = line.Income(); income >= 1) return {income, 0};
  return {0, line.Expense()};
}

LedgerMonth ShownLedgerMonth(const MasterRecord& master, int year, int month) {
  return LedgerMonthLabelled(year, month, master.closingDay);
}

LedgerMonth PreviousLedgerMonth(const MasterRecord& master, int year, int month) {
  // January steps back to December of the previous year.
  return month == 1 ? LedgerMonthLabelled(year - 1, 12, master.closingDay)
                    : LedgerMonthLabelled(year, month - 1, master.closingDay);
}

namespace {

void AddByCategory(ItemMatcher& matcher, const StoredLine& line, MajorAmounts& byMajor,
                   MiddleAmounts& byMiddle) {
  const int64_t expense = line.Expense();
  // The expense, which may be negative, goes to every matching major. It goes to a middle item
  // only when one matches under that major.
  for (int m : matcher.MajorOf(line).majors) {
    byMajor[m] += expense;
    const int k = matcher.MiddleOf(m, line);
    if (k >= 0) byMiddle[m][k] += expense;
  }
}

void AddCashMonth(LedgerSource& source, ItemMatcher& matcher, const LedgerMonth& month,
                  int closingDay, MajorAmounts& byMajor, MiddleAmounts& byMiddle) {
  for (const Date& date : LedgerMonthDays(month, closingDay)) {
    source.VisitCashLines(
        date, [&](const StoredLine& line) { AddByCategory(matcher, line, byMajor, byMiddle); });
  }
}

}  // namespace

MonthExpenseTotals ComputeMonthTotals(LedgerSource& source, const MasterRecord& master, int year,
                                      int month) {
  MonthExpenseTotals totals;
  ItemMatcher matcher(master, source);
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
  for (const DatedAccountLine& e : source.AccountLines()) {
    if (e.dateKey >= shown_start && e.dateKey <= shown_end) {
      // Transfers stay out of the running sums but are still added by category below.
      if (!matcher.MajorOf(e.line).transfer && e.day >= 1 && e.day <= 32) {
        daily[e.day][0] += e.line.Income();
        daily[e.day][1] += e.line.Expense();
      }
      AddByCategory(matcher, e.line, totals.accountExpense, totals.accountExpenseByMiddle);
    } else if (e.dateKey >= previous_start && e.dateKey <= previous_end) {
      AddByCategory(matcher, e.line, totals.prevAccountExpense, totals.prevAccountExpenseByMiddle);
    }
  }

  std::array<int64_t, 2> running{};
  // Sums run in date order and are stored at each calendar day slot. Example: closing day 24 in
  // January 1998 with 5000 spent on 1 January leaves slot 31, which is 31 December, at 0, and
  // slots 1 to 24 at 5000.
  for (const Date& date : LedgerMonthDays(shown, closing_day)) {
    running[0] += daily[date.day][0];
    running[1] += daily[date.day][1];
    totals.accountRunning[date.day] = running;
  }
  return totals;
}

}  // namespace mirubo
