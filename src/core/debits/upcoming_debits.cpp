#include "debits/upcoming_debits.h"

#include <array>
#include <map>
#include <utility>

#include "accounts/account_file.h"
#include "accounts/carried_balance.h"
#include "storage/calendar.h"
#include "storage/ledger_date.h"

namespace mirubo {
namespace {

using Result = DebitOutcome::Result;

std::string MonthDayText(const Date& date) {
  return std::to_string(date.month) + "月" + std::to_string(date.day) + "日";
}

// A ledger's carried-over balance through any day from `from` on: the balance through the day
// before it, as 累計残高 reckons it, and the entries dated from then on.
class AccountBalancesAhead {
 public:
  AccountBalancesAhead(const AccountLedger& ledger, const Date& from)
      : before_(AccountBalanceThrough(ledger, PreviousDay(from))) {
    for (const AccountRecord& entry : ledger) {
      const std::optional<Date> date = ParseLedgerDate(entry.date);
      if (date && *date >= from) later_.emplace_back(*date, int64_t{entry.income} - entry.expense);
    }
  }

  int64_t Through(const Date& day) const {
    int64_t balance = before_;
    for (const auto& [date, net] : later_) {
      if (date <= day) balance += net;
    }
    return balance;
  }

 private:
  int64_t before_;
  std::vector<std::pair<Date, int64_t>> later_;
};

bool Posts(const DebitOutcome& outcome) { return outcome.result == Result::kPosted; }

}  // namespace

Date UpcomingDebitsEnd(const Date& today, int closingDay) {
  // From tomorrow on: on the closing day the month of today has no day left to show.
  const LedgerMonth current = LedgerMonthOf(NextDay(today), closingDay);
  return LedgerMonthOf(NextDay(current.end), closingDay).end;
}

Status ListUpcomingDebits(const Session& session, UpcomingDebits* list) {
  *list = UpcomingDebits{};
  const Date today = session.TodayDate;
  const Date last = UpcomingDebitsEnd(today, session.master.closingDay);
  CatchUpReport preview;
  if (Status s = PreviewDueDebits(session, last, &preview); !s.ok()) return s;
  UpcomingDebits made;
  made.first = PreviewFirstDay(session.master, today);
  made.last = last;

  // The stored balances, read once for each ledger a debit is made in.
  bool cash_used = false;
  std::array<bool, kAccountCount> accounts_used{};
  for (const DebitOutcome& outcome : preview.outcomes) {
    if (!Posts(outcome)) continue;
    if (outcome.cash) cash_used = true;
    if (outcome.account != 0) accounts_used[outcome.account - 1] = true;
  }
  CashCarriedBalance cash;
  if (cash_used) {
    if (Status s = cash.Load(session.dataDir, last, today); !s.ok()) return s;
  }
  std::map<int, AccountBalancesAhead> accounts;
  for (int n = 1; n <= kAccountCount; ++n) {
    if (!accounts_used[n - 1]) continue;
    AccountLedger ledger;
    // An account file that is not there holds no entries, as the balance overview reads it.
    const Status s = LoadAccountLedger(session.dataDir, n, session.accountCounts[n - 1], &ledger);
    if (!s.ok() && s.code() != Status::Code::kNotFound) return s;
    accounts.emplace(n, AccountBalancesAhead(ledger, made.first));
  }

  const std::vector<DebitOutcome>& outcomes = preview.outcomes;
  made.debits.reserve(outcomes.size());
  for (size_t i = 0; i < outcomes.size(); ++i) {
    UpcomingDebit debit{outcomes[i], std::nullopt};
    const DebitOutcome& made_here = outcomes[i];
    if (Posts(made_here)) {
      const Date day = made_here.entered;
      int64_t balance = made_here.cash ? cash.Through(day, today)
                                       : accounts.at(made_here.account).Through(day);
      // Every posting to the same ledger dated before it, or on its day and listed before it.
      for (size_t j = 0; j < outcomes.size(); ++j) {
        const DebitOutcome& other = outcomes[j];
        if (!Posts(other) || other.cash != made_here.cash || other.account != made_here.account) {
          continue;
        }
        if (other.entered < day || (other.entered == day && j <= i)) balance -= other.amount;
      }
      debit.balanceAfter = balance;
    }
    made.debits.push_back(std::move(debit));
  }
  *list = std::move(made);
  return Status::Ok();
}

bool AnyDueWithin(const UpcomingDebits& list, const Date& today, int days) {
  Date limit = today;
  for (int i = 0; i < days; ++i) limit = NextDay(limit);
  for (const UpcomingDebit& debit : list.debits) {
    if (debit.outcome.due <= limit) return true;
  }
  return false;
}

std::string UpcomingWarning(const UpcomingDebit& debit) {
  const DebitOutcome& outcome = debit.outcome;
  switch (outcome.result) {
    case Result::kRefused:
    case Result::kNoAccount:
      return "引落できません: " + outcome.why;
    case Result::kCountSpent:
      return "引落されません: 回数が残っていません";
    case Result::kPosted:
      break;
  }
  std::vector<std::string> notes;
  if (debit.balanceAfter && *debit.balanceAfter < 0) notes.push_back("残高がマイナスになります");
  if (outcome.entered != outcome.due) {
    notes.push_back(MonthDayText(outcome.due) + "は30件あり、" + MonthDayText(outcome.entered) +
                    "に記帳されます");
  }
  if (outcome.lastPosting) notes.push_back("最後の引落です (回数が0になります)");
  std::string text;
  for (const std::string& note : notes) text += (text.empty() ? "" : "　") + note;
  return text;
}

}  // namespace mirubo
