#include "graphs/ledger_source.h"

#include <utility>

#include "accounts/account_file.h"
#include "session/session.h"
#include "storage/calendar.h"
#include "storage/cash_month_reader.h"
#include "storage/ledger_date.h"

namespace mirubo {

LedgerSource::LedgerSource(const Session& session)
    : dir_(session.dataDir), accountCounts_(session.accountCounts) {}

const LedgerSource::MonthDays& LedgerSource::Month(int year, int month) {
  const auto key = std::make_pair(year, month);
  auto it = months_.find(key);
  if (it != months_.end()) return it->second;
  // A calendar month is the accounting month that closes at the month's end: the one month
  // reader walks its one file, with its policy (failures named, nothing created).
  constexpr int kClosingAtMonthEnd = 31;
  MonthDays days{};
  const Status status =
      ReadCashMonth(dir_, LedgerMonthLabelled(year, month, kClosingAtMonthEnd), kClosingAtMonthEnd,
                    [&days](const Date& date, const DayRecord& day) { days[date.day - 1] = day; });
  if (!status.ok()) {
    failures_.push_back(status.message());
    failedMonths_.push_back(key);
  }
  return months_.emplace(key, std::move(days)).first->second;
}

void LedgerSource::StartComputation() {
  for (const auto& key : failedMonths_) months_.erase(key);
  failedMonths_.clear();
  if (accountsFailed_) {
    accountEntries_.clear();
    accountsRead_ = false;
    accountsFailed_ = false;
  }
  failures_.clear();
}

const DayRecord& LedgerSource::Day(const Date& date) {
  static const DayRecord kEmptyDay;
  if (date.day < 1 || date.day > DaysInMonth(date.year, date.month)) return kEmptyDay;
  return Month(date.year, date.month)[date.day - 1];
}

const std::vector<DatedAccountEntry>& LedgerSource::AccountEntries() {
  if (accountsRead_) return accountEntries_;
  accountsRead_ = true;
  size_t entries = 0;
  for (const int16_t count : accountCounts_) {
    entries += static_cast<size_t>(UsableEntryCount(count));
  }
  accountEntries_.reserve(entries);
  for (int n = 1; n <= kAccountCount; ++n) {
    const int count = UsableEntryCount(accountCounts_[n - 1]);
    if (count == 0) continue;
    AccountLedger ledger;
    const Status status = LoadAccountLedger(dir_, n, count, &ledger);
    if (!status.ok()) {
      failures_.push_back(AccountFileName(n) + ": " + status.message());
      accountsFailed_ = true;
      continue;
    }
    for (AccountRecord& record : ledger) {
      const std::optional<Date> date = ParseLedgerDate(record.date);
      if (!date) continue;
      accountEntries_.push_back({DateKey(*date), date->day, std::move(record)});
    }
  }
  return accountEntries_;
}

int UsableDayCount(const DayRecord& day) {
  return day.entryCount >= 0 && day.entryCount <= kMaxDayEntries ? day.entryCount : 0;
}

}  // namespace mirubo
