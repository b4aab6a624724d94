#include "debits/debit_posting.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "accounts/account_file.h"
#include "cards/card_file.h"
#include "storage/calendar.h"
#include "storage/ledger_date.h"
#include "storage/master_file.h"
#include "storage/month_file.h"
#include "storage/text_helpers.h"

namespace mirubo {
namespace {

constexpr int kUnlimitedPostings = 99;

// How far a cash debit looks for room when its day already holds 30 lines.
constexpr int kFullDaySearchDays = 31;

bool IsRefused(const Status& s) { return s.code() == Status::Code::kRefused; }

bool IsCashTarget(std::string_view target) { return target.starts_with("ミルボ"); }

bool IsNewInstallationMark(const Date& lastStart) {
  return lastStart.year == 1996 && lastStart.month == 2;
}

Date StoredLastStart(const MasterRecord& master) {
  return Date{master.lastStartYear, master.lastStartMonth, master.lastStartDay};
}

// Adds the debit as an expense line after the last line of its day. A day that already holds 30
// lines takes no more: the line goes to the first following day with room (normally the next
// day), so the payment still shows in the cash ledger and no line is overwritten.
Status PostToCash(FileChange* change, const ScheduledDebit& debit, Date date) {
  for (int tried = 0; tried <= kFullDaySearchDays; ++tried, date = NextDay(date)) {
    Status s = EnsureMonthFile(change, date.year, date.month);
    if (!s.ok()) return s;
    // A full day is passed over on its count alone; only the day that takes the line is decoded.
    int count = 0;
    if (s = ReadDayEntryCount(*change, date, &count); !s.ok()) return s;
    if (count >= kMaxDayEntries) continue;
    DayRecord day;
    s = ReadDayRecord(*change, date, &day);
    if (!s.ok()) return s;
    CashEntry& line = day.entries[static_cast<size_t>(day.entryCount)];
    line.majorItem = debit.majorItem;
    line.middleItem = debit.middleItem;
    line.minorItem = debit.minorItem;
    line.income = 0;
    line.expense = debit.amount;
    ++day.entryCount;
    return WriteDayRecord(change, date, day);
  }
  return Status::Refused("現金の日付に空きがなく、自動引落を記帳できません");
}

Status PostToAccount(Session* session, FileChange* change, const ScheduledDebit& debit,
                     const Date& date) {
  const int account = FindAccountNamed(session->master, debit.destination);
  if (account == 0) return Status::Ok();  // no such account: nothing is posted
  AccountRecord entry;
  entry.date = PlainDateText(date);
  entry.majorItem = debit.majorItem;
  entry.middleItem = debit.middleItem;
  entry.income = 0;
  entry.expense = debit.amount;
  return AppendAccountRecord(change, account, &session->accountCounts[account - 1], entry);
}

// Posts one purchase of card n (1..15) as an expense entry dated `date` to the account named by
// the card's 口座名, gathered into `change`. Nothing is posted, and Ok returned, when no account
// has that name; Refused when that account is full.
Status PostCardPurchase(Session* session, FileChange* change, int n, const CardRecord& purchase,
                        const Date& date) {
  const CardDefinition& card = session->master.cards[n - 1];
  const int account = FindAccountNamed(session->master, card.accountName);
  if (account == 0) return Status::Ok();
  AccountRecord entry;
  entry.date = PlainDateText(date);
  entry.majorItem = purchase.majorItem;
  entry.middleItem = purchase.middleItem;
  entry.minorItem = CardDebitMinorItem(card.name);
  entry.income = 0;
  entry.expense = purchase.amount;
  return AppendAccountRecord(change, account, &session->accountCounts[account - 1], entry);
}

// One line naming a refused posting: its day, what it is and why it was refused.
std::string RefusedLine(const Date& date, const std::string& what, const std::string& target,
                        int32_t amount, const Status& why) {
  return PlainDateText(date) + " " + what + " " + AmountText(amount) + "円 → " + target + ": " +
         why.message();
}

std::array<int16_t, kDebitSlots> RemainingCounts(const MasterRecord& master) {
  std::array<int16_t, kDebitSlots> counts{};
  for (int i = 0; i < kDebitSlots; ++i) counts[i] = master.debits[i].remainingCount;
  return counts;
}

void SetLastStart(MasterRecord* master, const Date& date) {
  master->lastStartYear = static_cast<int16_t>(date.year);
  master->lastStartMonth = static_cast<int16_t>(date.month);
  master->lastStartDay = static_cast<int16_t>(date.day);
}

// A card purchase due on a day of the catch-up.
struct DuePurchase {
  int32_t key;  // DateKey of its debit date
  int card;     // 1..15
  CardRecord purchase;
};

// Reads every card file once and keeps the purchases debited from `first` to `last`, ordered by
// debit date and, within a day, by card and then file order (the order of the day-by-day rule).
Status IndexDuePurchases(const Session& session, const Date& first, const Date& last,
                         std::vector<DuePurchase>* due) {
  due->clear();
  std::vector<DatedPurchase> purchases;
  for (int n = 1; n <= kCardCount; ++n) {
    const int count = UsableEntryCount(session.cardCounts[n - 1]);
    if (count == 0) continue;
    Status s = LoadPurchasesDebitedBetween(session.dataDir, n, count, first, last, &purchases);
    if (!s.ok()) return s;
    for (DatedPurchase& dated : purchases) {
      due->push_back(DuePurchase{DateKey(dated.debitDate), n, std::move(dated.purchase)});
    }
  }
  std::stable_sort(due->begin(), due->end(),
                   [](const DuePurchase& a, const DuePurchase& b) { return a.key < b.key; });
  return Status::Ok();
}

}  // namespace

std::string CardDebitMinorItem(std::string_view cardName) {
  std::string head = FirstChars(cardName.substr(0, cardName.find('\0')), 6);
  const size_t length = CharCount(head);
  if (length < 6) head.append(6 - length, ' ');
  return head + "引落";
}

Status PostScheduledDebits(Session* session, FileChange* change, const Date& date,
                           CatchUpReport* report) {
  MasterRecord& master = session->master;
  const int debit_count = std::clamp<int>(master.debitCount, 0, kDebitSlots);
  Status refused;
  for (int i = 0; i < debit_count; ++i) {
    ScheduledDebit& debit = master.debits[i];
    if (debit.debitDay != date.day || debit.remainingCount <= 0) continue;
    const bool to_cash = IsCashTarget(debit.destination);
    const bool named = to_cash || FindAccountNamed(master, debit.destination) != 0;
    Status s = to_cash ? PostToCash(change, debit, date)
                       : PostToAccount(session, change, debit, date);
    // A posting refused (a full account) is not counted down: it was not made.
    if (IsRefused(s)) {
      if (refused.ok()) refused = s;
      if (report) {
        report->refused.push_back(RefusedLine(date,
                                              "自動引落 " + debit.majorItem + "/" + debit.middleItem,
                                              TrimRight(debit.destination), debit.amount, s));
      }
      continue;
    }
    if (!s.ok()) return s;
    if (report && named) ++report->posted;
    if (debit.remainingCount != kUnlimitedPostings) --debit.remainingCount;
  }
  return refused;
}

Date FirstDayAfterLastStart(const Date& lastStart) {
  if (lastStart.month < 1) return Date{lastStart.year, 1, 1};
  if (lastStart.month > 12) return Date{lastStart.year + 1, 1, 1};
  const int day = std::max(lastStart.day, 0) + 1;
  if (day > DaysInMonth(lastStart.year, lastStart.month)) {
    return lastStart.month == 12 ? Date{lastStart.year + 1, 1, 1}
                                 : Date{lastStart.year, lastStart.month + 1, 1};
  }
  return Date{lastStart.year, lastStart.month, day};
}

std::optional<Date> EarlyLastStart(const MasterRecord& master) {
  const Date last_start = StoredLastStart(master);
  if (IsNewInstallationMark(last_start) || last_start.year >= kFirstLedgerYear) return std::nullopt;
  return last_start;
}

Status PostDueDebits(Session* session, FileChange* change, bool* masterChanged,
                     EarlyLastStartChoice early, CatchUpReport* report) {
  *masterChanged = false;
  if (report) *report = CatchUpReport{};
  const Date today = session->TodayDate;
  const Date last_start = StoredLastStart(session->master);
  if (EarlyLastStart(session->master) && early == EarlyLastStartChoice::kRefuse) {
    return Status::InvalidArgument("前回の起動日が " + PlainDateText(last_start) +
                                   " になっていて、そこから記帳してよいか分かりません");
  }
  const Date first = FirstDayAfterLastStart(last_start);
  // Today before the last start: the clock was set back, or its battery is dead. Posting from
  // here would post the days up to the last start a second time at the next start.
  if (!IsNewInstallationMark(last_start) && first > NextDay(today) &&
      !(EarlyLastStart(session->master) && early == EarlyLastStartChoice::kStartFromToday)) {
    return Status::Refused("今日の日付 (" + PlainDateText(today) + ") が前回の起動日 (" +
                           PlainDateText(PreviousDay(first)) +
                           ") より前になっています。パソコンの時計を確かめてください。"
                           "引落は記帳せず、前回の起動日もそのままにします。");
  }

  // Everything is worked out on a copy; the session takes it only once the change is complete.
  Session working = *session;
  MasterRecord& master = working.master;
  const std::array<int16_t, kDebitSlots> counts_before = RemainingCounts(master);
  FileChange gathered(change->dir());
  CatchUpReport made;
  Status refused;
  const bool post = !IsNewInstallationMark(last_start) && first <= today &&
                    !(EarlyLastStart(master) && early == EarlyLastStartChoice::kStartFromToday);
  if (post) {
    std::vector<DuePurchase> due;
    if (Status s = IndexDuePurchases(working, first, today, &due); !s.ok()) return s;
    size_t next = 0;
    for (Date day = first; day <= today; day = NextDay(day)) {
      Status s = PostScheduledDebits(&working, &gathered, day, &made);
      if (!s.ok() && !IsRefused(s)) return s;
      if (IsRefused(s) && refused.ok()) refused = s;

      const int32_t key = DateKey(day);
      // Debit dates the calendar never reaches (a 30th of February) are passed over.
      while (next < due.size() && due[next].key < key) ++next;
      for (; next < due.size() && due[next].key == key; ++next) {
        const DuePurchase& purchase = due[next];
        s = PostCardPurchase(&working, &gathered, purchase.card, purchase.purchase, day);
        if (IsRefused(s)) {
          if (refused.ok()) refused = s;
          const CardDefinition& card = master.cards[purchase.card - 1];
          made.refused.push_back(RefusedLine(day, "カード " + TrimRight(card.name) + " " +
                                                      purchase.purchase.majorItem + "/" +
                                                      purchase.purchase.middleItem,
                                             TrimRight(card.accountName), purchase.purchase.amount,
                                             s));
          continue;
        }
        if (!s.ok()) return s;
        if (FindAccountNamed(master, master.cards[purchase.card - 1].accountName) != 0) {
          ++made.posted;
        }
      }
    }
  }
  SetLastStart(&master, today);
  *masterChanged = today != last_start || RemainingCounts(master) != counts_before;
  if (*masterChanged) gathered.WriteAt(kMasterFileName, 0, EncodeMasterRecord(master));
  for (const FileChange::Write& write : gathered.writes()) {
    change->WriteAt(write.name, write.offset, write.bytes);
  }
  *session = std::move(working);
  if (report) *report = std::move(made);
  if (!refused.ok()) {
    return Status::Refused("記帳できなかった引落があります。\n" + refused.message());
  }
  return Status::Ok();
}

}  // namespace mirubo
