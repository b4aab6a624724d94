#include "debits/debit_posting.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "accounts/account_file.h"
#include "cards/card_file.h"
#include "storage/byte_coding.h"
#include "storage/calendar.h"
#include "storage/ledger_date.h"
#include "storage/master_file.h"
#include "storage/month_file.h"
#include "storage/text_field.h"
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
  // A card without name or account is no card (one deleted): purchases left in its file are
  // passed over without a word.
  std::array<bool, kCardCount> cardDefined{};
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
    targets.cardDefined[n - 1] = !TrimRight(master.cards[n - 1].name).empty() ||
                                 !TrimRight(master.cards[n - 1].accountName).empty();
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
                  Date date, Date* entered) {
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
    *entered = date;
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

// What the catch-up says when postings were refused: the first one's reason.
std::string RefusalsMessage(const Status& first) {
  return "記帳できなかった引落があります。\n" + first.message();
}

// The refusal of a posting whose target names no account.
Status NoAccountRefusal(std::string_view target) {
  const std::string name = TrimRight(target.substr(0, target.find('\0')));
  if (name.empty()) return Status::Refused("引落先の口座が決まっていません");
  return Status::Refused("「" + name + "」という名前の口座がありません");
}

// What became of the debits due so far: the first refusal's reason, and each outcome when a
// report asks for them. A full account refuses thousands of postings over a long gap, so an
// outcome is put into words only where it is kept.
class Refusals {
 public:
  // `listSpent`: the days an automatic debit falls due after its count ran out in this run are
  // listed too (the preview).
  explicit Refusals(CatchUpReport* report, bool listSpent = false)
      : report_(report), listSpent_(listSpent && report != nullptr) {}

  const Status& first() const { return first_; }
  bool Wanted() const { return first_.ok() || report_ != nullptr; }
  // `why` is the refusal; `outcome` makes the report's entry for it.
  template <typename Outcome>
  void Add(const Status& why, const Outcome& outcome) {
    if (first_.ok()) first_ = why;
    if (!report_) return;
    DebitOutcome made = outcome();
    made.why = why.message();
    report_->refused.push_back(RefusedLine(made));
    report_->outcomes.push_back(std::move(made));
  }
  template <typename Outcome>
  void Posted(const Outcome& outcome) {
    if (!report_) return;
    ++report_->posted;
    report_->outcomes.push_back(outcome());
  }
  // Automatic debit `index` (0-based) has used up its count.
  void CountSpent(int index) { spent_[index] = true; }
  // A day automatic debit `index` falls due with no count left.
  template <typename Outcome>
  void DueWithoutCount(int index, const Outcome& outcome) {
    if (listSpent_ && spent_[index]) report_->outcomes.push_back(outcome());
  }

 private:
  Status first_;
  CatchUpReport* report_;
  bool listSpent_;
  std::array<bool, kDebitSlots> spent_{};
};

// The automatic debits due on `date`, posted into `change`; refusals go to `refusals`, any
// other failure is returned.
Status PostDebitsOfDay(Session* session, FileChange* change, CashDayCounts* cashCounts,
                       const Date& date, const PostingTargets& targets, Refusals* refusals) {
  MasterRecord& master = session->master;
  const int debit_count = std::clamp<int>(master.debitCount, 0, kDebitSlots);
  for (int i = 0; i < debit_count; ++i) {
    ScheduledDebit& debit = master.debits[i];
    if (debit.debitDay != date.day) continue;
    const int account = targets.debitAccount[i];
    const bool to_cash = targets.debitToCash[i];
    const auto outcome = [&](DebitOutcome::Result result, const Date& entered) {
      DebitOutcome made;
      made.source = DebitOutcome::Source::kAutomatic;
      made.number = i + 1;
      made.due = date;
      made.entered = entered;
      made.majorItem = debit.majorItem;
      made.middleItem = debit.middleItem;
      made.amount = debit.amount;
      made.account = account;
      made.cash = to_cash;
      made.target = TrimRight(debit.destination);
      made.result = result;
      return made;
    };
    if (debit.remainingCount <= 0) {
      refusals->DueWithoutCount(i, [&] { return outcome(DebitOutcome::Result::kCountSpent, date); });
      continue;
    }
    Status s;
    Date entered = date;
    if (to_cash) {
      s = PostToCash(change, cashCounts, debit, date, &entered);
    } else if (account == 0) {
      s = NoAccountRefusal(debit.destination);
    } else if (AccountIsFull(session->accountCounts[account - 1])) {
      if (!refusals->Wanted()) continue;  // not counted down: it was not made
      s = AccountFullRefusal(account);
    } else {
      s = PostToAccount(session, change, account, date, debit.majorItem, debit.middleItem,
                        std::string(), debit.amount);
    }
    const bool no_account = !to_cash && account == 0;
    if (IsRefused(s)) {
      refusals->Add(s, [&] {
        return outcome(no_account ? DebitOutcome::Result::kNoAccount
                                  : DebitOutcome::Result::kRefused,
                       date);
      });
      // A posting refused (a full account, no cash day with room) is not counted down: it was
      // not made. A debit to no account by its name posts nothing, yet counts down.
      if (!no_account) continue;
    } else if (!s.ok()) {
      return s;
    } else {
      refusals->Posted([&] {
        DebitOutcome made = outcome(DebitOutcome::Result::kPosted, entered);
        made.lastPosting = debit.remainingCount == 1;
        return made;
      });
    }
    if (debit.remainingCount != kUnlimitedPostings && --debit.remainingCount == 0) {
      refusals->CountSpent(i);
    }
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
  if (account == 0 && !targets.cardDefined[due.card - 1]) return Status::Ok();
  const bool full = account != 0 && AccountIsFull(session->accountCounts[account - 1]);
  if ((account == 0 || full) && !refusals->Wanted()) return Status::Ok();
  const DueCardPurchases::Purchase purchase = index.Decode(due);
  const CardDefinition& card = session->master.cards[due.card - 1];
  const auto outcome = [&](DebitOutcome::Result result) {
    DebitOutcome made;
    made.source = DebitOutcome::Source::kCard;
    made.number = due.card;
    made.row = due.slot + 1;
    made.due = date;
    made.entered = date;
    made.majorItem = purchase.majorItem;
    made.middleItem = purchase.middleItem;
    made.cardName = TrimRight(card.name);
    made.amount = purchase.amount;
    made.account = account;
    made.target = TrimRight(card.accountName);
    made.result = result;
    return made;
  };
  if (account == 0) {
    refusals->Add(NoAccountRefusal(card.accountName),
                  [&] { return outcome(DebitOutcome::Result::kNoAccount); });
    return Status::Ok();
  }
  const Status s =
      full ? AccountFullRefusal(account)
           : PostToAccount(session, change, account, date, purchase.majorItem, purchase.middleItem,
                           targets.cardMinorItem[due.card - 1], purchase.amount);
  if (IsRefused(s)) {
    refusals->Add(s, [&] { return outcome(DebitOutcome::Result::kRefused); });
    return Status::Ok();
  }
  if (s.ok()) refusals->Posted([&] { return outcome(DebitOutcome::Result::kPosted); });
  return s;
}

// The days first..last, automatic then card debits of each, posted into `change` on *working.
// `cards`, when it covers exactly those days, are the purchases due; else the card files are read.
Status RunCatchUp(Session* working, FileChange* change, const Date& first, const Date& last,
                  const DueCardPurchases* cards, Refusals* refusals) {
  const PostingTargets targets = FindPostingTargets(working->master);
  std::optional<DueCardPurchases> read;
  if (!cards || cards->days().first != first || cards->days().last != last) {
    read.emplace(CatchUpDays{first, last});
    if (Status s = read->ReadCards(*working); !s.ok()) return s;
    cards = &*read;
  }
  const DueCardPurchases& index = *cards;
  const std::vector<DuePurchase>& due = index.due();
  CashDayCounts cash_counts(change);
  size_t next = 0;
  for (Date day = first; day <= last; day = NextDay(day)) {
    if (Status s = PostDebitsOfDay(working, change, &cash_counts, day, targets, refusals);
        !s.ok()) {
      return s;
    }
    const int32_t key = DateKey(day);
    // Debit dates the calendar never reaches (a 30th of February) are passed over.
    while (next < due.size() && due[next].key < key) ++next;
    for (; next < due.size() && due[next].key == key; ++next) {
      if (Status s = PostCardPurchase(working, change, targets, index, due[next], day, refusals);
          !s.ok()) {
        return s;
      }
    }
  }
  return Status::Ok();
}

// Appends what DebitOutcomeWhat gives: a catch-up over years refuses thousands of postings, each
// line made in one string.
void AppendOutcomeWhat(std::string* out, const DebitOutcome& outcome) {
  if (outcome.source == DebitOutcome::Source::kCard) {
    *out += "カード ";
    *out += outcome.cardName;
    *out += ' ';
  } else {
    *out += "自動引落 ";
  }
  *out += outcome.majorItem;
  *out += '/';
  *out += outcome.middleItem;
}

}  // namespace

std::string DebitOutcomeWhat(const DebitOutcome& outcome) {
  std::string what;
  AppendOutcomeWhat(&what, outcome);
  return what;
}

std::string DebitOutcomeTarget(const DebitOutcome& outcome) {
  return outcome.cash ? std::string("現金") : outcome.target;
}

std::string RefusedLine(const DebitOutcome& outcome) {
  std::string line = PlainDateText(outcome.due);
  line.reserve(line.size() + outcome.cardName.size() + outcome.majorItem.size() +
               outcome.middleItem.size() + outcome.target.size() + outcome.why.size() + 64);
  line += ' ';
  AppendOutcomeWhat(&line, outcome);
  line += ' ';
  line += AmountText(outcome.amount);
  line += "円 → ";
  line += outcome.target;
  line += ": ";
  line += outcome.why;
  return line;
}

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

DueCardPurchases::Purchase DueCardPurchases::Decode(const Due& purchase) const {
  const uint8_t* slot = kept_.data() + purchase.kept;
  const LineFields& fields = CardLineFields();
  return {DecodeTextField(slot + fields.majorItem.offset, fields.majorItem.width),
          DecodeTextField(slot + fields.middleItem.offset, fields.middleItem.width),
          DecodeI32LE(slot + fields.expense)};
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
    if (Status s = RunCatchUp(&working, &gathered, first, today, cards, &refusals); !s.ok()) {
      return s;
    }
  }
  SetLastStart(&master, today);
  *masterChanged = today != last_start || RemainingCounts(master) != counts_before;
  if (*masterChanged) gathered.WriteAt(kMasterFileName, 0, EncodeMasterRecord(master));
  change->Absorb(std::move(gathered));
  *session = std::move(working);
  if (report) *report = std::move(made);
  if (!refusals.first().ok()) return Status::Refused(RefusalsMessage(refusals.first()));
  return Status::Ok();
}

bool SaysOnlyRefusals(const Status& status, const CatchUpReport& report) {
  if (status.code() != Status::Code::kRefused) return false;
  for (const DebitOutcome& outcome : report.outcomes) {
    if (outcome.result == DebitOutcome::Result::kPosted) continue;
    return status.message() == RefusalsMessage(Status::Refused(outcome.why));
  }
  return false;
}

Date PreviewFirstDay(const MasterRecord& master, const Date& today) {
  const Date last_start = StoredLastStart(master);
  if (IsNewInstallationMark(last_start) || EarlyLastStart(master)) return NextDay(today);
  return FirstDayAfterLastStart(last_start);
}

Status PreviewDueDebits(const Session& session, const Date& until, CatchUpReport* report) {
  *report = CatchUpReport{};
  const Date first = PreviewFirstDay(session.master, session.TodayDate);
  if (first > until) return Status::Ok();
  // The catch-up's own walk on copies; its writes stay in a change that is never committed.
  Session working = session;
  FileChange unwritten(session.dataDir);
  CatchUpReport made;
  Refusals refusals(&made, /*listSpent=*/true);
  if (Status s = RunCatchUp(&working, &unwritten, first, until, nullptr, &refusals); !s.ok()) {
    return s;
  }
  *report = std::move(made);
  return Status::Ok();
}

}  // namespace mirubo
