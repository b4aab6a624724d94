#include "debits/debit_posting.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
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

// The accounts the debits and cards of the master record post to (0: none by that name), found
// once for a whole catch-up: no name changes while it runs.
struct PostingTargets {
  std::array<bool, kDebitSlots> debitToCash{};
  std::array<int, kDebitSlots> debitAccount{};
  std::array<int, kCardCount> cardAccount{};
  std::array<std::string, kCardCount> cardMinorItem;  // of its debit entries
};

PostingTargets FindPostingTargets(const MasterRecord& master) {
  PostingTargets targets;
  for (int i = 0; i < kDebitSlots; ++i) {
    targets.debitToCash[i] = IsCashTarget(master.debits[i].destination);
    if (!targets.debitToCash[i]) {
      targets.debitAccount[i] = FindAccountNamed(master, master.debits[i].destination);
    }
  }
  for (int n = 1; n <= kCardCount; ++n) {
    targets.cardAccount[n - 1] = FindAccountNamed(master, master.cards[n - 1].accountName);
    if (targets.cardAccount[n - 1] != 0) {
      targets.cardMinorItem[n - 1] = CardDebitMinorItem(master.cards[n - 1].name);
    }
  }
  return targets;
}

// The entry counts of the cash days a catch-up looks at, read once per month file. A full day is
// passed over on its count alone, so a long run of full months is looked at without keeping
// their files: each is read into one reused buffer, and only a month that takes a line is kept
// by the change.
class CashDayCounts {
 public:
  explicit CashDayCounts(FileChange* change) : change_(change) {}

  // The day's entry count, as ReadDayRecord reads it. The month file is created (in the
  // change) when missing or empty, as posting into it would.
  Status Read(const Date& date, int* count) {
    auto it = months_.find(FileKey(date));
    if (it == months_.end()) {
      Status s = EnsureMonthFile(change_, date.year, date.month);
      const std::vector<uint8_t>* bytes = nullptr;
      if (s.ok()) s = change_->ViewOrRead(MonthFileName(date.year, date.month), &scratch_, &bytes);
      if (!s.ok()) return s;
      std::array<int8_t, kMonthFileSlots> counts{};
      for (int day = 1; day <= kMonthFileSlots; ++day) {
        counts[day - 1] = static_cast<int8_t>(DayEntryCountIn(*bytes, day));
      }
      it = months_.emplace(FileKey(date), counts).first;
    }
    *count = it->second[date.day - 1];
    return Status::Ok();
  }

  void Set(const Date& date, int count) {
    months_[FileKey(date)][date.day - 1] = static_cast<int8_t>(count);
  }

 private:
  // Which month file holds the date: its name keeps only the last digit of the year.
  static int FileKey(const Date& date) { return (date.year % 10 + 10) % 10 * 12 + date.month - 1; }

  FileChange* change_;
  std::map<int, std::array<int8_t, kMonthFileSlots>> months_;
  std::vector<uint8_t> scratch_;
};

// Adds the debit as an expense line after the last line of its day. A day that already holds 30
// lines takes no more: the line goes to the first following day with room (normally the next
// day), so the payment still shows in the cash ledger and no line is overwritten.
Status PostToCash(FileChange* change, CashDayCounts* counts, const ScheduledDebit& debit,
                  Date date) {
  for (int tried = 0; tried <= kFullDaySearchDays; ++tried, date = NextDay(date)) {
    int count = 0;
    if (Status s = counts->Read(date, &count); !s.ok()) return s;
    if (count >= kMaxDayEntries) continue;
    // Only the day that takes the line is decoded.
    DayRecord day;
    if (Status s = ReadDayRecord(*change, date, &day); !s.ok()) return s;
    CashEntry& line = day.entries[static_cast<size_t>(day.entryCount)];
    line.majorItem = debit.majorItem;
    line.middleItem = debit.middleItem;
    line.minorItem = debit.minorItem;
    line.income = 0;
    line.expense = debit.amount;
    ++day.entryCount;
    if (Status s = WriteDayRecord(change, date, day); !s.ok()) return s;
    counts->Set(date, day.entryCount);
    return Status::Ok();
  }
  return Status::Refused("現金の日付に空きがなく、自動引落を記帳できません");
}

// An expense entry dated `date` appended to account `account` (1..15).
Status PostToAccount(Session* session, FileChange* change, int account, const Date& date,
                     const std::string& major, const std::string& middle, const std::string& minor,
                     int32_t amount) {
  AccountRecord entry;
  entry.date = PlainDateText(date);
  entry.majorItem = major;
  entry.middleItem = middle;
  entry.minorItem = minor;
  entry.income = 0;
  entry.expense = amount;
  return AppendAccountRecord(change, account, &session->accountCounts[account - 1], entry);
}

// One line naming a refused posting: its day, what it is and why it was refused.
std::string RefusedLine(const Date& date, const std::string& what, const std::string& target,
                        int32_t amount, const Status& why) {
  return PlainDateText(date) + " " + what + " " + AmountText(amount) + "円 → " + target + ": " +
         why.message();
}

// The postings refused so far: the first one's reason, and a line for each when a report asks
// for them. A full account refuses thousands of postings over a long gap, so a reason is put
// into words only where it is kept.
class Refusals {
 public:
  explicit Refusals(CatchUpReport* report) : report_(report) {}

  const Status& first() const { return first_; }
  bool Wanted() const { return first_.ok() || report_ != nullptr; }
  // `why` is the refusal; `line` makes the report's line for it.
  template <typename Line>
  void Add(const Status& why, const Line& line) {
    if (first_.ok()) first_ = why;
    if (report_) report_->refused.push_back(line());
  }
  void Posted() {
    if (report_) ++report_->posted;
  }

 private:
  Status first_;
  CatchUpReport* report_;
};

// The automatic debits due on `date`, posted into `change`; refusals go to `refusals`, any
// other failure is returned.
Status PostDebitsOfDay(Session* session, FileChange* change, CashDayCounts* cashCounts,
                       const Date& date, const PostingTargets& targets, Refusals* refusals) {
  MasterRecord& master = session->master;
  const int debit_count = std::clamp<int>(master.debitCount, 0, kDebitSlots);
  for (int i = 0; i < debit_count; ++i) {
    ScheduledDebit& debit = master.debits[i];
    if (debit.debitDay != date.day || debit.remainingCount <= 0) continue;
    const int account = targets.debitAccount[i];
    Status s;
    if (targets.debitToCash[i]) {
      s = PostToCash(change, cashCounts, debit, date);
    } else if (account != 0 && AccountIsFull(session->accountCounts[account - 1])) {
      if (!refusals->Wanted()) continue;  // not counted down: it was not made
      s = AccountFullRefusal(account);
    } else if (account != 0) {
      s = PostToAccount(session, change, account, date, debit.majorItem, debit.middleItem,
                        std::string(), debit.amount);
    }
    // A posting refused (a full account) is not counted down: it was not made.
    if (IsRefused(s)) {
      refusals->Add(s, [&] {
        return RefusedLine(date, "自動引落 " + debit.majorItem + "/" + debit.middleItem,
                           TrimRight(debit.destination), debit.amount, s);
      });
      continue;
    }
    if (!s.ok()) return s;
    // A debit to no account by its name posts nothing, yet counts down.
    if (targets.debitToCash[i] || account != 0) refusals->Posted();
    if (debit.remainingCount != kUnlimitedPostings) --debit.remainingCount;
  }
  return Status::Ok();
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

using DuePurchase = DueCardPurchases::Due;

// Posts one purchase of card n (1..15) as an expense entry dated `date` to the card's account.
// Nothing is posted when no account has the card's account name; a full account refuses it.
Status PostCardPurchase(Session* session, FileChange* change, const PostingTargets& targets,
                        const DueCardPurchases& index, const DuePurchase& due, const Date& date,
                        Refusals* refusals) {
  const int account = targets.cardAccount[due.card - 1];
  if (account == 0) return Status::Ok();
  const bool full = AccountIsFull(session->accountCounts[account - 1]);
  if (full && !refusals->Wanted()) return Status::Ok();
  const CardRecord purchase = index.Decode(due);
  const Status s =
      full ? AccountFullRefusal(account)
           : PostToAccount(session, change, account, date, purchase.majorItem, purchase.middleItem,
                           targets.cardMinorItem[due.card - 1], purchase.amount);
  if (IsRefused(s)) {
    refusals->Add(s, [&] {
      const CardDefinition& card = session->master.cards[due.card - 1];
      return RefusedLine(
          date,
          "カード " + TrimRight(card.name) + " " + purchase.majorItem + "/" + purchase.middleItem,
          TrimRight(card.accountName), purchase.amount, s);
    });
    return Status::Ok();
  }
  if (s.ok()) refusals->Posted();
  return s;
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
  Refusals refusals(report);
  CashDayCounts cash_counts(change);
  if (Status s = PostDebitsOfDay(session, change, &cash_counts, date,
                                 FindPostingTargets(session->master), &refusals);
      !s.ok()) {
    return s;
  }
  return refusals.first();
}

void DueCardPurchases::AddCard(int n, const uint8_t* slots, int count) {
  for (int slot = 0; slot < count; ++slot) {
    const uint8_t* bytes = slots + static_cast<size_t>(slot) * kCardSlotSize;
    if (const std::optional<Date> date = SlotDebitDateWithin(bytes, days_.first, days_.last)) {
      due_.push_back(Due{DateKey(*date), n, slot, kept_.size()});
      kept_.insert(kept_.end(), bytes, bytes + kCardSlotSize);
    }
  }
}

void DueCardPurchases::PutInPostingOrder() {
  // Cards were added in ascending order, each in file order: a stable sort by date keeps both.
  std::stable_sort(due_.begin(), due_.end(),
                   [](const Due& a, const Due& b) { return a.key < b.key; });
}

Status DueCardPurchases::ReadCards(const Session& session) {
  size_t slots = 0;
  for (int n = 1; n <= kCardCount; ++n) slots += UsableEntryCount(session.cardCounts[n - 1]);
  kept_.reserve(slots * kCardSlotSize);
  std::vector<uint8_t> file;
  for (int n = 1; n <= kCardCount; ++n) {
    const int count = UsableEntryCount(session.cardCounts[n - 1]);
    if (count == 0) continue;
    if (Status s = ReadPurchaseSlots(session.dataDir, n, count, &file); !s.ok()) return s;
    AddCard(n, file.data(), count);
  }
  PutInPostingOrder();
  return Status::Ok();
}

CardRecord DueCardPurchases::Decode(const Due& purchase) const {
  return DecodeCardRecord(kept_.data() + purchase.kept);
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

CatchUpDays CatchUpDaysFor(const MasterRecord& master, const Date& today) {
  return CatchUpDays{FirstDayAfterLastStart(StoredLastStart(master)), today};
}

Status PostDueDebits(Session* session, FileChange* change, bool* masterChanged,
                     EarlyLastStartChoice early, CatchUpReport* report,
                     const DueCardPurchases* cards) {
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
  Refusals refusals(report ? &made : nullptr);
  const bool post = !IsNewInstallationMark(last_start) && first <= today &&
                    !(EarlyLastStart(master) && early == EarlyLastStartChoice::kStartFromToday);
  if (post) {
    const PostingTargets targets = FindPostingTargets(master);
    std::optional<DueCardPurchases> read;
    if (!cards || cards->days().first != first || cards->days().last != today) {
      read.emplace(CatchUpDays{first, today});
      if (Status s = read->ReadCards(working); !s.ok()) return s;
      cards = &*read;
    }
    const DueCardPurchases& index = *cards;
    const std::vector<DuePurchase>& due = index.due();
    CashDayCounts cash_counts(&gathered);
    size_t next = 0;
    for (Date day = first; day <= today; day = NextDay(day)) {
      if (Status s = PostDebitsOfDay(&working, &gathered, &cash_counts, day, targets, &refusals);
          !s.ok()) {
        return s;
      }
      const int32_t key = DateKey(day);
      // Debit dates the calendar never reaches (a 30th of February) are passed over.
      while (next < due.size() && due[next].key < key) ++next;
      for (; next < due.size() && due[next].key == key; ++next) {
        if (Status s =
                PostCardPurchase(&working, &gathered, targets, index, due[next], day, &refusals);
            !s.ok()) {
          return s;
        }
      }
    }
  }
  SetLastStart(&master, today);
  *masterChanged = today != last_start || RemainingCounts(master) != counts_before;
  if (*masterChanged) gathered.WriteAt(kMasterFileName, 0, EncodeMasterRecord(master));
  change->Absorb(std::move(gathered));
  *session = std::move(working);
  if (report) *report = std::move(made);
  if (!refusals.first().ok()) {
    return Status::Refused("記帳できなかった引落があります。\n" + refusals.first().message());
  }
  return Status::Ok();
}

}  // namespace mirubo
