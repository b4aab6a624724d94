#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "debits/debit_posting.h"
#include "session/session.h"
#include "storage/date.h"
#include "storage/status.h"

// 引落予定: the automatic debits and card purchases the coming starts will post, worked out by the
// catch-up itself (PreviewDueDebits), each with the balance its ledger will show after it.
namespace mirubo {

// How far ahead the list looks: to the end of the accounting month after the one holding
// tomorrow.
Date UpcomingDebitsEnd(const Date& today, int closingDay);

struct UpcomingDebit {
  DebitOutcome outcome;
  // The balance carried over from the first entry of its ledger (the cash book or the account),
  // as the ledger will read on the day of its line once it and every posting listed before it
  // are made; nothing for a debit that will not be made.
  std::optional<int64_t> balanceAfter;
};

struct UpcomingDebits {
  Date first;  // the first day looked at (normally tomorrow)
  Date last;   // UpcomingDebitsEnd
  std::vector<UpcomingDebit> debits;
};

// The list for session.TodayDate. The balances start from what 累計残高 shows: the cash book's
// month files and the accounts' entries as stored (lines already dated in the coming days
// included). A file that cannot be read fails and leaves *list empty.
Status ListUpcomingDebits(const Session& session, UpcomingDebits* list);

// Whether one of them falls due on or before `days` days after `today`.
bool AnyDueWithin(const UpcomingDebits& list, const Date& today, int days);

// What to look out for, in words, empty when all is well: a debit that will not be made and why,
// a balance going below zero, a cash line passing over full days, the last posting of a count.
std::string UpcomingWarning(const UpcomingDebit& debit);

}  // namespace mirubo
