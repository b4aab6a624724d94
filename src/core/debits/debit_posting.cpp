#include "debits/debit_posting.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "accounts/account_file.h"
#include "accounts/ledger_date.h"
#include "cards/card_file.h"
#include "storage/calendar.h"
#include "storage/month_file.h"

namespace mirubo {
namespace {

constexpr int kUnlimitedPostings = 99;

// How far a cash debit looks for room when its day already holds 30 lines.
constexpr int kFullDaySearchDays = 31;

bool IsRefused(const Status& s) { return s.code() == Status::Code::kRefused; }

bool IsCashTarget(std::string_view target) { return target.starts_with("ミルボ"); }

// No data set was kept before this year; an older last-start date is damage, and catching up
// from it would post centuries of debits.
constexpr int kFirstLedgerYear = 1980;

bool IsSensibleLastStart(const Date& date) {
  return date.year >= kFirstLedgerYear && date.month >= 1 && date.month <= 12 && date.day >= 1 &&
         date.day <= DaysInMonth(date.year, date.month);
}

// Adds the debit as an expense line after the last line of its day. A day that already holds 30
// lines takes no more: the line goes to the first following day with room (normally the next
// day), so the payment still shows in the cash ledger and no line is overwritten.
Status PostToCash(const std::filesystem::path& dir, const ScheduledDebit& debit, Date date) {
  for (int tried = 0; tried <= kFullDaySearchDays; ++tried, date = NextDay(date)) {
    Status s = EnsureMonthFile(dir, date.year, date.month);
    if (!s.ok()) return s;
    DayRecord day;
    s = ReadDayRecord(dir, date, &day);
    if (!s.ok()) return s;
    if (day.entryCount < 0) day.entryCount = 0;
    if (day.entryCount >= kMaxDayEntries) continue;
    CashEntry& line = day.entries[static_cast<size_t>(day.entryCount)];
    line.majorItem = debit.大項目;
    line.middleItem = debit.中項目;
    line.minorItem = debit.小項目;
    line.income = 0;
    line.expense = debit.金額;
    ++day.entryCount;
    return WriteDayRecord(dir, date, day);
  }
  return Status::Refused("現金の日付に空きがなく、自動引落を記帳できません");
}

Status PostToAccount(Session* session, const ScheduledDebit& debit, const Date& date) {
  const int account = FindAccountNamed(session->master, debit.引落先);
  if (account == 0) return Status::Ok();  // no such account: nothing is posted
  AccountRecord entry;
  entry.date = PlainDateText(date);
  entry.majorItem = debit.大項目;
  entry.middleItem = debit.中項目;
  entry.income = 0;
  entry.expense = debit.金額;
  return AppendAccountRecord(session, account, entry);
}

std::array<int16_t, kDebitSlots> RemainingCounts(const MasterRecord& master) {
  std::array<int16_t, kDebitSlots> counts{};
  for (int i = 0; i < kDebitSlots; ++i) counts[i] = master.debits[i].回数;
  return counts;
}

void SetLastStart(MasterRecord* master, const Date& date) {
  master->前回起動年 = static_cast<int16_t>(date.year);
  master->前回起動月 = static_cast<int16_t>(date.month);
  master->前回起動日 = static_cast<int16_t>(date.day);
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
  const int32_t first_key = DateKey(first);
  const int32_t last_key = DateKey(last);
  due->clear();
  for (int n = 1; n <= kCardCount; ++n) {
    const int count = UsableEntryCount(session.cardCounts[n - 1]);
    if (count == 0) continue;
    CardPurchases purchases;
    Status s = LoadCardPurchases(session.dataDir, n, count, &purchases);
    if (!s.ok()) return s;
    for (CardRecord& purchase : purchases) {
      const std::optional<Date> date = ParseLedgerDate(purchase.debitDate);
      if (!date) continue;
      const int32_t key = DateKey(*date);
      if (key < first_key || key > last_key) continue;
      due->push_back(DuePurchase{key, n, std::move(purchase)});
    }
  }
  std::stable_sort(due->begin(), due->end(),
                   [](const DuePurchase& a, const DuePurchase& b) { return a.key < b.key; });
  return Status::Ok();
}

}  // namespace

Status PostScheduledDebits(Session* session, const Date& date) {
  MasterRecord& master = session->master;
  const int debit_count = std::clamp<int>(master.debitCount, 0, kDebitSlots);
  Status refused;
  for (int i = 0; i < debit_count; ++i) {
    ScheduledDebit& debit = master.debits[i];
    if (debit.引落日 != date.day || debit.回数 <= 0) continue;
    Status s = IsCashTarget(debit.引落先) ? PostToCash(session->dataDir, debit, date)
                                          : PostToAccount(session, debit, date);
    // A posting refused (a full account) is not counted down: it was not made.
    if (IsRefused(s)) {
      if (refused.ok()) refused = s;
      continue;
    }
    if (!s.ok()) return s;
    if (debit.回数 != kUnlimitedPostings) --debit.回数;
  }
  return refused;
}

Status PostDueDebits(Session* session, bool* masterChanged) {
  MasterRecord& master = session->master;
  const Date today = session->TodayDate;
  const Date last_start{master.前回起動年, master.前回起動月, master.前回起動日};
  const std::array<int16_t, kDebitSlots> counts_before = RemainingCounts(master);
  *masterChanged = false;
  auto finish = [&](const Date& stamp, Status result) {
    SetLastStart(&master, stamp);
    *masterChanged = stamp != last_start || RemainingCounts(master) != counts_before;
    return result;
  };

  // A new installation posts nothing at its first start. A stored last-start date that is no
  // calendar date gives no sensible day to catch up from, so it is treated the same way.
  if ((last_start.year == 1996 && last_start.month == 2) || !IsSensibleLastStart(last_start)) {
    return finish(today, Status::Ok());
  }
  const Date first = NextDay(last_start);
  if (first > today) return finish(today, Status::Ok());

  std::vector<DuePurchase> due;
  Status s = IndexDuePurchases(*session, first, today, &due);
  if (!s.ok()) return s;  // nothing posted yet; the next start tries the same days again

  Status refused;
  size_t next = 0;
  for (Date day = first; day <= today; day = NextDay(day)) {
    s = PostScheduledDebits(session, day);
    if (!s.ok() && !IsRefused(s)) return finish(PreviousDay(day), s);
    if (IsRefused(s) && refused.ok()) refused = s;

    const int32_t key = DateKey(day);
    // Debit dates the calendar never reaches (a 30th of February) are passed over.
    while (next < due.size() && due[next].key < key) ++next;
    for (; next < due.size() && due[next].key == key; ++next) {
      s = PostCardPurchase(session, due[next].card, due[next].purchase, day);
      if (IsRefused(s)) {
        if (refused.ok()) refused = s;
        continue;
      }
      // The next start resumes with this day.
      if (!s.ok()) return finish(PreviousDay(day), s);
    }
  }
  return finish(today, refused);
}

}  // namespace mirubo
