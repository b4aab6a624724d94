/*
 * Computes carried-over balances. The cash book's per-day nets are cached in slots indexed by file
 * (year modulo ten, month) and day. Load fills them in one walk of the month files, and SetDay
 * overwrites one day. Holds and Through enumerate the same days through ForEachDayThrough, so a
 * balance is a sum over cached nets with no reading. Account balances are summed straight from a
 * ledger already loaded.
 */
#include "accounts/carried_balance.h"

#include <algorithm>

#include "accounts/ledger_csv.h"
#include "storage/calendar.h"
#include "storage/ledger_date.h"

namespace mirubo {
namespace {

constexpr int kMonthsInFiles = 120;

// Months counted from year 0: March 1997 is 1997 × 12 + 2 = 23966.
int MonthIndex(int year, int month) { return year * 12 + month - 1; }

// The file of a month: "mirubo.703" holds March 1997 and March 2007 alike.
int FileIndex(int year, int month) { return (year % 10) * 12 + month - 1; }

// The newest month the files are taken to hold.
int NewestMonth(const Date& day, const Date& today) {
  return std::max(MonthIndex(day.year, day.month), MonthIndex(today.year, today.month));
}

// Calls `visit` for every day the files hold up to `day`, included, oldest first.
template <typename Visit>
void ForEachDayThrough(const Date& day, const Date& today, Visit visit) {
  // With today 2027-01-10 and day no later, the window starts 119 months back, at February 2017; a
  // day before that window visits nothing, since last is then below oldest.
  const int oldest = std::max(NewestMonth(day, today) - (kMonthsInFiles - 1), MonthIndex(1, 1));
  const int last = MonthIndex(day.year, day.month);
  for (int m = oldest; m <= last; ++m) {
    const int year = m / 12;
    const int month = m % 12 + 1;
    const int days = m == last ? day.day : DaysInMonth(year, month);
    for (int d = 1; d <= days; ++d) visit(year, month, d);
  }
}

}  // namespace

int64_t DayNet(const DayRecord& record) {
  int64_t net = 0;
  for (int i = 0; i < record.entryCount; ++i) {
    // Each amount is widened before the subtraction so an int32 income minus expense cannot
    // overflow; lines of 50 in and 4000 out give −3950.
    net += int64_t{record.entries[i].income} - record.entries[i].expense;
  }
  return net;
}

bool CashCarriedBalance::Holds(const Date& day, const Date& today) const {
  bool held = true;
  ForEachDayThrough(day, today, [&](int year, int month, int d) {
    // After the first missing slot the && skips further lookups, though the walk still runs to its
    // end.
    held = held && nets_[FileIndex(year, month)][d - 1].has_value();
  });
  return held;
}

Status CashCarriedBalance::Load(const std::filesystem::path& dir, const Date& day,
                                const Date& today) {
  if (Holds(day, today)) return Status::Ok();
  // Every file is read whole, so that later days are held too.
  const int newest = NewestMonth(day, today);
  const int year = newest / 12;
  const int month = newest % 12 + 1;
  // end is the last day of the newest month, so the whole window is read and a later day needs no
  // second read.
  const Date end{year, month, DaysInMonth(year, month)};
  const Status s = VisitCashDays(dir, LedgerRange{std::nullopt, end}, today,
                                 [this](const Date& date, const DayRecord& record) {
                                   SetDay(date, record);
                                 });
  // Clearing every slot after a failure makes the next Load read again rather than sum a partial
  // walk.
  if (!s.ok()) nets_ = {};
  return s;
}

void CashCarriedBalance::SetDay(const Date& day, const DayRecord& record) {
  nets_[FileIndex(day.year, day.month)][day.day - 1] = DayNet(record);
}

int64_t CashCarriedBalance::Through(const Date& day, const Date& today) const {
  int64_t balance = 0;
  ForEachDayThrough(day, today, [&](int year, int month, int d) {
    balance += nets_[FileIndex(year, month)][d - 1].value_or(0);
  });
  return balance;
}

int64_t AccountBalanceThrough(const AccountLedger& ledger, const Date& day) {
  int64_t balance = 0;
  for (const AccountRecord& entry : ledger) {
    const std::optional<Date> date = ParseLedgerDate(entry.date);
    // An unparsable date, or one after day, is skipped.
    if (date && *date <= day) balance += int64_t{entry.income} - entry.expense;
  }
  return balance;
}

}  // namespace mirubo
