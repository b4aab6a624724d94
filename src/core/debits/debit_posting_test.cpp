/*
 * Tests the start-up catch-up that posts scheduled debits and card purchases due on each day after
 * the last start, up to and including today. Each test builds a fresh data directory with the
 * fixture. It fills the session's master record and card files, runs PostDueDebits into a
 * FileChange and commits it. It then checks the ledgers, the month files, the remaining counts and
 * the report. Two tests check that the catch-up posts the same as simpler runs: one compares it
 * with one start per day, the other with PostDayByDayOnDisk, which reads and writes each file
 * directly.
 */
#include "debits/debit_posting.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <vector>

#include "accounts/account_file.h"
#include "cards/card_file.h"
#include "storage/byte_coding.h"
#include "storage/calendar.h"
#include "storage/journal.h"
#include "storage/ledger_date.h"
#include "storage/master_file.h"
#include "storage/slot_file.h"
#include "storage/month_file.h"
#include "storage/temp_dir_for_test.h"

namespace mirubo {
namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;

// Every debit built here has the items 住居/middle/自動. `count` becomes remainingCount, where 99
// means unlimited and 0 means nothing left to post.
ScheduledDebit Debit(int day, const char* target, int count, int32_t amount = 80000,
                     const char* middle = "家賃") {
  ScheduledDebit debit;
  debit.debitDay = static_cast<int16_t>(day);
  debit.majorItem = "住居";
  debit.middleItem = middle;
  debit.minorItem = "自動";
  debit.amount = amount;
  debit.destination = target;
  debit.remainingCount = static_cast<int16_t>(count);
  return debit;
}

// The purchase date is the same for every record. Only `debitDate` decides the day a purchase is
// posted, because the walk below compares it with each day.
CardRecord Purchase(int32_t amount, const char* debitDate, const char* major = "食費",
                    const char* middle = "外食") {
  CardRecord record;
  record.purchaseDate = "1996年11月3日";
  record.majorItem = major;
  record.middleItem = middle;
  record.minorItem = "本";
  record.amount = amount;
  record.debitDate = debitDate;
  return record;
}

// A data directory with empty account and card files, as a new installation has them.
class DebitPostingTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }

  // Each call takes a new temp directory from the deque. The deque keeps earlier directories alive
  // at stable addresses, so a copied Session such as `caught_up` still points at its own files.
  // Account 3 is named みずほ, which is why most tests read Ledger(3).
  Session& Reset() {
    session_ = Session{};
    session_.dataDir = dirs_.emplace_back().path();
    for (int n = 1; n <= kAccountCount; ++n) {
      std::ofstream(session_.dataDir / AccountFileName(n), std::ios::binary);
      std::ofstream(session_.dataDir / CardFileName(n), std::ios::binary);
    }
    session_.master.accountNames[2] = "みずほ";
    return session_;
  }

  // Slots past `debits.size()` keep what Reset left in the master record.
  void SetDebits(std::vector<ScheduledDebit> debits) {
    session_.master.debitCount = static_cast<int16_t>(debits.size());
    for (size_t i = 0; i < debits.size(); ++i) session_.master.debits[i] = debits[i];
  }

  // The last start is stored in the master record, as the catch-up reads it. Today is stored in
  // the session.
  void SetDates(Date lastStart, Date today) {
    session_.master.lastStartYear = static_cast<int16_t>(lastStart.year);
    session_.master.lastStartMonth = static_cast<int16_t>(lastStart.month);
    session_.master.lastStartDay = static_cast<int16_t>(lastStart.day);
    session_.TodayDate = today;
  }

  Date LastStart() const {
    return {session_.master.lastStartYear, session_.master.lastStartMonth,
            session_.master.lastStartDay};
  }

  // The catch-up reads card files only up to the session's count, so the count is updated with the
  // file.
  void SaveCard(int n, const CardPurchases& purchases) {
    ASSERT_TRUE(SaveCardPurchases(session_.dataDir, n, purchases).ok());
    session_.cardCounts[n - 1] = static_cast<int16_t>(purchases.size());
  }

  // Reads as many records as the session's count for the account says, which may differ from what
  // the file holds.
  AccountLedger Ledger(int n) {
    AccountLedger ledger;
    EXPECT_TRUE(
        LoadAccountLedger(session_.dataDir, n, session_.accountCounts[n - 1], &ledger).ok());
    return ledger;
  }

  DayRecord CashDay(const Date& date) {
    DayRecord day;
    EXPECT_TRUE(ReadDayRecord(session_.dataDir, date, &day).ok());
    return day;
  }

  // The days from `from` to `to` that hold cash lines.
  std::vector<Date> CashDays(Date from, const Date& to) {
    std::vector<Date> days;
    // Walks calendar days with NextDay, so month ends and leap days are visited as they really
    // fall.
    for (; from <= to; from = NextDay(from)) {
      if (CashDay(from).entryCount > 0) days.push_back(from);
    }
    return days;
  }

  // The catch-up as start-up runs it: gathered, then committed.
  Status Run(bool* changed, EarlyLastStartChoice early = EarlyLastStartChoice::kRefuse) {
    FileChange change(session_.dataDir);
    const Status posted = PostDueDebits(&session_, &change, changed, early, &report_);
    if (!posted.ok() && posted.code() != Status::Code::kRefused) return posted;
    // A commit error outranks the posting status, so a failed write is never reported as kOk or
    // kRefused.
    const Status written = CommitFileChange(change);
    return written.ok() ? posted : written;
  }

  std::deque<TempDir> dirs_;
  Session session_;
  CatchUpReport report_;
};

// The debit in each row goes to "ミルボ財布". Its name starts with ミルボ, which makes it a cash line, and
// its count of 99 never runs out. For example, "February has no 30th" walks 1997-02-21 to 03-05:
// February 1997 ends on the 28th and March 30 is after today, so nothing is posted.
TEST_F(DebitPostingTest, CatchUpProcessesEveryDayAfterTheLastStartUpToToday) {
  constexpr Status::Code kOk = Status::Code::kOk;
  const struct {
    const char* name;
    Date lastStart;
    Date today;
    int debitDay;
    std::vector<Date> posted;
    bool changed;
    Status::Code code;
    std::optional<Date> lastStartAfter;  // today when not given
  } cases[] = {
      {"month end day 31", {1997, 3, 28}, {1997, 4, 2}, 31, {{1997, 3, 31}}, true, kOk, {}},
      {"February has no 30th", {1997, 2, 20}, {1997, 3, 5}, 30, {}, true, kOk, {}},
      {"leap day", {2000, 2, 28}, {2000, 3, 1}, 29, {{2000, 2, 29}}, true, kOk, {}},
      {"year end", {1996, 12, 30}, {1997, 1, 2}, 1, {{1997, 1, 1}}, true, kOk, {}},
      {"two months",
       {1997, 1, 10},
       {1997, 3, 10},
       10,
       {{1997, 2, 10}, {1997, 3, 10}},
       true,
       kOk,
       {}},
      {"started again the same day", {1997, 3, 5}, {1997, 3, 5}, 5, {}, false, kOk, {}},
      {"new installation", {1996, 2, 10}, {1997, 3, 5}, 1, {}, true, kOk, {}},
      {"clock set back posts nothing and keeps the last start",
       {1997, 3, 10},
       {1997, 3, 5},
       7,
       {},
       false,
       Status::Code::kRefused,
       Date{1997, 3, 10}},
      {"day 0 moves on to day 1", {1997, 3, 0}, {1997, 3, 5}, 1, {{1997, 3, 1}}, true, kOk, {}},
      {"31 April moves on to 1 May", {1997, 4, 31}, {1997, 5, 3}, 1, {{1997, 5, 1}}, true, kOk, {}},
      {"month 0 moves on to January",
       {1997, 0, 0},
       {1997, 3, 5},
       1,
       {{1997, 1, 1}, {1997, 2, 1}, {1997, 3, 1}},
       true,
       kOk,
       {}},
      {"last start before 1980 is refused, not skipped",
       {5, 3, 1},
       {1997, 3, 5},
       1,
       {},
       false,
       Status::Code::kInvalidArgument,
       Date{5, 3, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    SetDebits({Debit(c.debitDay, "ミルボ財布", 99)});
    SetDates(c.lastStart, c.today);
    // `changed` starts as the opposite of the expected value, so the check proves that Run set it.
    bool changed = !c.changed;
    EXPECT_EQ(Run(&changed).code(), c.code);
    EXPECT_EQ(changed, c.changed);
    EXPECT_EQ(LastStart(), c.lastStartAfter.value_or(c.today));
    // Scanning 1996–2000 finds every day that got a cash line, including days outside the walked
    // range.
    EXPECT_EQ(CashDays(Date{1996, 1, 1}, Date{2000, 12, 31}), c.posted);
  }
}

TEST_F(DebitPostingTest, LastStartBefore1980PostsFromItOrStartsFromTodayAsChosen) {
  SetDebits({Debit(1, "ミルボ", 99)});
  SetDates({1979, 12, 30}, {1980, 2, 10});
  // The same `changed` is reused by the second half. Only the second half checks it.
  bool changed = false;
  // With kPostFromIt, the walk runs from 1979-12-31. The day-1 debit posts on 1980-01-01 and
  // 1980-02-01.
  ASSERT_TRUE(Run(&changed, EarlyLastStartChoice::kPostFromIt).ok());
  EXPECT_EQ(CashDays({1979, 12, 1}, {1980, 2, 29}),
            (std::vector<Date>{{1980, 1, 1}, {1980, 2, 1}}));
  EXPECT_EQ(LastStart(), (Date{1980, 2, 10}));

  Reset();
  SetDebits({Debit(1, "ミルボ", 99)});
  SetDates({1979, 12, 30}, {1980, 2, 10});
  // kStartFromToday posts nothing, but still moves the last start to today, so `changed` is true.
  ASSERT_TRUE(Run(&changed, EarlyLastStartChoice::kStartFromToday).ok());
  EXPECT_TRUE(changed);
  EXPECT_EQ(CashDays({1979, 12, 1}, {1980, 2, 29}), std::vector<Date>{});
  EXPECT_EQ(LastStart(), (Date{1980, 2, 10}));
}

TEST_F(DebitPostingTest, CashDebitAddsAnExpenseLineAndCreatesItsMonthFile) {
  SetDates({1997, 3, 28}, {1997, 4, 2});
  // The existing March 31 line stays first, and the debit is appended after it.
  DayRecord day;
  day.entryCount = 1;
  day.entries[0] = CashEntry{"食費", "外食", "", 0, 700};
  ASSERT_TRUE(WriteDayRecord(session_.dataDir, Date{1997, 3, 31}, day).ok());
  ASSERT_FALSE(fs::exists(session_.dataDir / MonthFileName(1997, 4)));
  // The day-31 debit lands on March 31 and the day-1 debit on April 1, whose month file does not
  // exist yet.
  SetDebits({Debit(31, "ミルボ", 99, 1500, "電気"), Debit(1, "ミルボ", 99, 300, "水道")});

  bool changed = false;
  ASSERT_TRUE(Run(&changed).ok());
  const DayRecord march31 = CashDay({1997, 3, 31});
  ASSERT_EQ(march31.entryCount, 2);
  EXPECT_EQ(march31.entries[0], (CashEntry{"食費", "外食", "", 0, 700}));
  EXPECT_EQ(march31.entries[1], (CashEntry{"住居", "電気", "自動", 0, 1500}));
  // The new April file holds 31 day records of 1802 bytes each, although April has 30 days.
  EXPECT_EQ(fs::file_size(session_.dataDir / MonthFileName(1997, 4)), 31u * 1802u);
  // Unlike an account entry, a cash line keeps the debit's minor item 自動.
  EXPECT_EQ(CashDay({1997, 4, 1}).entries[0], (CashEntry{"住居", "水道", "自動", 0, 300}));
}

TEST_F(DebitPostingTest, EachDayPostsItsAutomaticDebitsInSlotOrderThenItsCardDebits) {
  session_.master.cards[0] = {"VISA", 1, "みずほ"};
  SaveCard(1, {Purchase(4000, "1997年1月1日"), Purchase(9000, "1997年2月1日")});
  // The amounts double as labels. On 1997-01-01, slot 2 (11) posts before slot 4 (12), and the
  // VISA purchase (4000) posts after both. The 9000 purchase is due after today and stays
  // unposted.
  SetDebits({Debit(2, "みずほ", 99, 2), Debit(1, "みずほ", 99, 11), Debit(31, "みずほ", 99, 31),
             Debit(1, "みずほ", 99, 12)});
  SetDates({1996, 12, 30}, {1997, 1, 2});

  bool changed = false;
  ASSERT_TRUE(Run(&changed).ok());
  const AccountLedger ledger = Ledger(3);
  std::vector<std::pair<std::string, int32_t>> posted;
  for (const AccountRecord& entry : ledger) posted.emplace_back(entry.date, entry.expense);
  EXPECT_EQ(posted, (std::vector<std::pair<std::string, int32_t>>{{"1996年12月31日", 31},
                                                                  {"1997年1月1日", 11},
                                                                  {"1997年1月1日", 12},
                                                                  {"1997年1月1日", 4000},
                                                                  {"1997年1月2日", 2}}));
  EXPECT_EQ(ledger[0].majorItem, "住居");
  EXPECT_EQ(ledger[0].middleItem, "家賃");
  // Account entries from scheduled debits get an empty minor item. Card entries get
  // CardDebitMinorItem of the card's name.
  EXPECT_EQ(ledger[0].minorItem, "");
  EXPECT_EQ(ledger[3].minorItem, "VISA  引落");
}

TEST_F(DebitPostingTest, RemainingCountsGoDownExceptForUnlimitedOnes) {
  // The walk covers January 10, February 10 and March 10. Count 1 posts once (100). Count 99 posts
  // three times (200) and stays 99. Count 0 never posts. The unknown account is tried while its
  // count of 2 lasts, which is why there are two refusals.
  SetDebits({Debit(10, "みずほ", 1, 100), Debit(10, "みずほ", 99, 200), Debit(10, "みずほ", 0, 300),
             Debit(10, "解約した口座", 2, 400)});
  SetDates({1997, 1, 1}, {1997, 3, 31});

  bool changed = false;
  // The debit to no account by its name is not made, and the catch-up says so.
  ASSERT_EQ(Run(&changed).code(), Status::Code::kRefused);
  EXPECT_EQ(report_.refused,
            (std::vector<std::string>{
                "1997年1月10日 自動引落 住居/家賃 400円 → 解約した口座: "
                "「解約した口座」という名前の口座がありません",
                "1997年2月10日 自動引落 住居/家賃 400円 → 解約した口座: "
                "「解約した口座」という名前の口座がありません"}));
  EXPECT_TRUE(changed);
  std::vector<int32_t> amounts;
  for (const AccountRecord& entry : Ledger(3)) amounts.push_back(entry.expense);
  EXPECT_EQ(amounts, (std::vector<int32_t>{100, 200, 200, 200}));
  EXPECT_EQ(session_.master.debits[0].remainingCount, 0);
  EXPECT_EQ(session_.master.debits[1].remainingCount, 99);
  EXPECT_EQ(session_.master.debits[2].remainingCount, 0);
  // A target no account has posts nothing, yet counts down.
  EXPECT_EQ(session_.master.debits[3].remainingCount, 0);
  // No other account received an entry.
  for (int n = 1; n <= kAccountCount; ++n) {
    if (n != 3) {
      EXPECT_EQ(session_.accountCounts[n - 1], 0) << n;
    }
  }
}

TEST_F(DebitPostingTest, CashDebitOnAFullDayGoesToTheNextDayWithRoom) {
  DayRecord full;
  full.entryCount = kMaxDayEntries;
  // Every line slot is filled, so the day has no room for another line.
  for (CashEntry& line : full.entries) line = CashEntry{"食費", "外食", "", 0, 1};
  ASSERT_TRUE(WriteDayRecord(session_.dataDir, Date{1997, 3, 31}, full).ok());
  SetDebits({Debit(31, "ミルボ", 2, 5000)});
  SetDates({1997, 3, 30}, {1997, 3, 31});

  bool changed = false;
  ASSERT_TRUE(Run(&changed).ok());
  const DayRecord march31 = CashDay({1997, 3, 31});
  EXPECT_EQ(march31.entryCount, kMaxDayEntries);
  // The full day's existing lines are unchanged after the catch-up.
  EXPECT_EQ(march31.entries[29], (CashEntry{"食費", "外食", "", 0, 1}));
  const DayRecord april1 = CashDay({1997, 4, 1});
  ASSERT_EQ(april1.entryCount, 1);
  EXPECT_EQ(april1.entries[0].expense, 5000);
  // The payment moved to April 1 but was still made, so its count drops from 2 to 1.
  EXPECT_EQ(session_.master.debits[0].remainingCount, 1);
}

// A day whose count is damaged takes no line, as a full day: the payment goes to the next day and
// the damaged day keeps every byte.
TEST_F(DebitPostingTest, CashDebitPassesOverADayWithADamagedCount) {
  // The March file is built with empty days. Then the first two bytes of the 31st's record get the
  // count 40.
  ASSERT_TRUE(EnsureMonthFile(session_.dataDir, 1997, 3).ok());
  const std::filesystem::path march = session_.dataDir / MonthFileName(1997, 3);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadWholeFile(march, &bytes, kMonthFileSize).ok());
  EncodeI16LE(&bytes[30 * kDayRecordSize], 40);  // the 31st
  ASSERT_TRUE(ReplaceFile(march, bytes).ok());
  SetDebits({Debit(31, "ミルボ", 2, 5000)});
  SetDates({1997, 3, 30}, {1997, 3, 31});

  bool changed = false;
  ASSERT_TRUE(Run(&changed).ok());
  std::vector<uint8_t> after;
  ASSERT_TRUE(ReadWholeFile(march, &after, kMonthFileSize).ok());
  // The byte comparison proves the 31st was never rewritten.
  EXPECT_EQ(after, bytes);
  EXPECT_EQ(CashDay({1997, 4, 1}).entries[0].expense, 5000);
}

TEST_F(DebitPostingTest, FullAccountRefusesItsPostingsButTheWalkFinishes) {
  session_.master.accountNames[0] = "満杯";
  // Only the session's count makes this account full. Its file stays empty.
  session_.accountCounts[0] = kMaxLedgerEntries;
  // Day 5 falls on March 5 and April 5. Each posting to 満杯 is refused, and each posting to みずほ is
  // made.
  SetDebits({Debit(5, "満杯", 3, 100), Debit(5, "みずほ", 3, 200)});
  SetDates({1997, 3, 1}, {1997, 4, 10});

  bool changed = false;
  EXPECT_EQ(Run(&changed).code(), Status::Code::kRefused);
  EXPECT_TRUE(changed);
  EXPECT_EQ(LastStart(), (Date{1997, 4, 10}));
  EXPECT_EQ(session_.accountCounts[0], kMaxLedgerEntries);
  EXPECT_EQ(FileBytes(session_.dataDir / AccountFileName(1)), Bytes{});
  // The refused debit was not made, so it keeps its count.
  EXPECT_EQ(session_.master.debits[0].remainingCount, 3);
  EXPECT_EQ(session_.master.debits[1].remainingCount, 1);
  EXPECT_EQ(Ledger(3).size(), 2u);
  // The report counts what was made and names each refusal by its day and account.
  EXPECT_EQ(report_.posted, 2);
  ASSERT_EQ(report_.refused.size(), 2u);
  // `rfind(prefix, 0) == 0` checks that the message starts with the prefix.
  EXPECT_EQ(report_.refused[0].rfind("1997年3月5日 自動引落 住居/家賃 100円 → 満杯: ", 0), 0u)
      << report_.refused[0];
  EXPECT_EQ(report_.refused[1].rfind("1997年4月5日 ", 0), 0u);
}

TEST_F(DebitPostingTest, AFileThatCannotBeWrittenLeavesEveryFileAsItWas) {
  SetDebits({Debit(2, "ミルボ", 99, 100), Debit(5, "みずほ", 99, 200)});
  SetDates({1997, 3, 1}, {1997, 4, 10});
  const fs::path account = session_.dataDir / AccountFileName(3);
  fs::remove(account);
  // A directory at the account file's path makes the commit fail.
  fs::create_directory(account);  // the account file cannot be written
  const auto before = DirectoryFiles(session_.dataDir);

  bool changed = false;
  const Status s = Run(&changed);
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.code(), Status::Code::kRefused);
  // Even the cash line for the ミルボ debit is absent, because the file change is all or nothing.
  EXPECT_EQ(DirectoryFiles(session_.dataDir), before);
  EXPECT_TRUE(fs::is_directory(account));
}

TEST_F(DebitPostingTest, DebitCountsThatMakeNoSenseAreClamped) {
  // Every slot holds a day-5 debit of 10 to みずほ with count 1. A positive stored count is clamped
  // to kDebitSlots, so each slot posts once. A count of zero or below posts none.
  for (int stored : {-1, 0, 21, 32767}) {
    SCOPED_TRACE(stored);
    Reset();
    for (ScheduledDebit& debit : session_.master.debits) debit = Debit(5, "みずほ", 1, 10);
    session_.master.debitCount = static_cast<int16_t>(stored);
    SetDates({1997, 3, 1}, {1997, 3, 31});
    bool changed = false;
    ASSERT_TRUE(Run(&changed).ok());
    EXPECT_EQ(session_.accountCounts[2], stored > 0 ? kDebitSlots : 0);
  }
}

// The catch-up reads the card files once and posts from an index; it must post exactly what one
// start a day posts, in the same order.
TEST_F(DebitPostingTest, CatchUpMatchesPostingDayByDay) {
  // Prepare runs once for each method, after a Reset, so both start from the same files. The card
  // dates include a blank inside the date, an unparsable text and 1997年2月30日.
  auto prepare = [this] {
    session_.master.accountNames[0] = "ゆうちょ";
    session_.master.cards[0] = {"VISA", 27, "みずほ"};
    session_.master.cards[1] = {"JCB", 10, "ゆうちょ"};
    session_.master.cards[2] = {"ＤＣカード会員", 5, "閉じた口座"};
    session_.master.cards[6] = {"AMEX", 30, "みずほ"};
    SaveCard(1, {Purchase(1, "1997年1月27日"), Purchase(2, "1997年 2月27日"),
                 Purchase(3, "1996年12月27日"), Purchase(4, "1997年1月27日")});
    SaveCard(2, {Purchase(5, "1997年2月10日"), Purchase(6, "1997年1月27日"),
                 Purchase(7, "1997年4月10日"), Purchase(8, "壊れた日付")});
    SaveCard(3, {Purchase(9, "1997年2月5日")});
    SaveCard(7, {Purchase(10, "1997年2月30日"), Purchase(11, "1997年3月30日"),
                 Purchase(12, "1997年1月27日")});
    SetDebits({Debit(27, "みずほ", 2, 100), Debit(10, "ゆうちょ", 99, 200),
               Debit(30, "ミルボ", 99, 300), Debit(27, "ゆうちょ", 99, 400)});
    SetDates({1996, 12, 31}, {1997, 3, 31});
  };

  // The card paid from "閉じた口座" is refused on each of its days, in both ways.
  const auto run = [this](bool* changed) {
    const Status s = Run(changed);
    EXPECT_TRUE(s.ok() || s.code() == Status::Code::kRefused) << s.message();
  };
  prepare();
  bool changed = false;
  run(&changed);
  // This copy keeps the first directory, which the deque keeps alive after Reset.
  const Session caught_up = session_;
  const std::vector<std::string> refused = report_.refused;
  // Card 3's purchase, due February 5, is the only one refused.
  EXPECT_EQ(refused.size(), 1u);

  Reset();
  prepare();
  std::vector<std::string> refused_day_by_day;
  for (Date day{1997, 1, 1}; day <= Date{1997, 3, 31}; day = NextDay(day)) {
    // Each start's last start is the day before, so every start walks exactly one day.
    SetDates(PreviousDay(day), day);
    run(&changed);
    refused_day_by_day.insert(refused_day_by_day.end(), report_.refused.begin(),
                              report_.refused.end());
  }
  EXPECT_EQ(refused, refused_day_by_day);

  EXPECT_EQ(caught_up.accountCounts, session_.accountCounts);
  EXPECT_EQ(caught_up.master.debits, session_.master.debits);
  EXPECT_GT(caught_up.accountCounts[0], 0);
  EXPECT_GT(caught_up.accountCounts[2], 0);
  for (int n = 1; n <= kAccountCount; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(FileBytes(caught_up.dataDir / AccountFileName(n)),
              FileBytes(session_.dataDir / AccountFileName(n)));
  }
  // The cash debit on day 30 writes only the January and March files, because February 1997 has no
  // 30th.
  EXPECT_EQ(FileBytes(caught_up.dataDir / MonthFileName(1997, 1)),
            FileBytes(session_.dataDir / MonthFileName(1997, 1)));
  EXPECT_EQ(FileBytes(caught_up.dataDir / MonthFileName(1997, 3)),
            FileBytes(session_.dataDir / MonthFileName(1997, 3)));
}

// The posting rules walked plainly, one file access at a time: every day, each due debit in slot
// order (a cash line to the first day from its own with room, looking 31 days on; an account
// entry unless the account is full), then the card purchases debited that day, card by card in
// file order. What is refused is not counted down. The master record is written at the end.
void PostDayByDayOnDisk(Session* session) {
  // The walk's rules are in the comment above, so the comments inside name only the steps with a
  // reason behind them.
  const fs::path& dir = session->dataDir;
  MasterRecord& master = session->master;
  const auto append = [&](const std::string& target, AccountRecord entry) {
    const int account = FindAccountNamed(master, target);
    // An unknown account counts as made, so the debit still counts down, as the catch-up does.
    if (account == 0) return true;
    return AppendAccountRecord(dir, account, &session->accountCounts[account - 1], entry).ok();
  };
  // Card files are not written by the walk: read once.
  std::array<CardPurchases, kCardCount> cards;
  for (int n = 1; n <= kCardCount; ++n) {
    ASSERT_TRUE(LoadCardPurchases(dir, n, session->cardCounts[n - 1], &cards[n - 1]).ok());
  }
  // The walk begins the day after the last start, so a day already handled at the last start is
  // not posted again.
  const Date first = NextDay(Date{master.lastStartYear, master.lastStartMonth, master.lastStartDay});
  for (Date day = first; day <= session->TodayDate; day = NextDay(day)) {
    for (int i = 0; i < master.debitCount; ++i) {
      ScheduledDebit& debit = master.debits[i];
      if (debit.debitDay != day.day || debit.remainingCount <= 0) continue;
      bool made = false;
      if (debit.destination.starts_with("ミルボ")) {
        Date target = day;
        // Tries the debit day itself and up to 31 more days. If all are full, `made` stays false
        // and the count is kept.
        for (int tried = 0; tried <= 31 && !made; ++tried, target = NextDay(target)) {
          DayRecord record;
          ASSERT_TRUE(ReadDayRecord(dir, target, &record).ok());
          // A count at or above the limit also covers a damaged count such as 40, so that day is
          // passed over untouched.
          if (record.entryCount >= kMaxDayEntries) continue;
          record.entries[static_cast<size_t>(record.entryCount++)] =
              CashEntry{debit.majorItem, debit.middleItem, debit.minorItem, 0, debit.amount};
          ASSERT_TRUE(WriteDayRecord(dir, target, record).ok());
          made = true;
        }
      } else {
        made = append(debit.destination, AccountRecord{PlainDateText(day), debit.majorItem,
                                                       debit.middleItem, "", 0, debit.amount, 0});
      }
      // 99 never counts down.
      if (made && debit.remainingCount != 99) --debit.remainingCount;
    }
    for (int n = 1; n <= kCardCount; ++n) {
      for (const CardRecord& purchase : cards[n - 1]) {
        // A debit date that does not parse never equals a day, so the purchase is never posted.
        if (ParseLedgerDate(purchase.debitDate) != day) continue;
        const CardDefinition& card = master.cards[n - 1];
        // The result is ignored: a refused card purchase has no count to keep.
        append(card.accountName, AccountRecord{PlainDateText(day), purchase.majorItem,
                                               purchase.middleItem, CardDebitMinorItem(card.name),
                                               0, purchase.amount, 0});
      }
    }
  }
  master.lastStartYear = static_cast<int16_t>(session->TodayDate.year);
  master.lastStartMonth = static_cast<int16_t>(session->TodayDate.month);
  master.lastStartDay = static_cast<int16_t>(session->TodayDate.day);
  // Writes the whole master record at offset 0 once, after all days are walked.
  ASSERT_TRUE(WriteAt(dir / kMasterFileName, 0, EncodeMasterRecord(master)).ok());
}

// Years of catch-up over full cash days (also at month ends and past today) and accounts that
// fill up on the way post exactly what the plain walk posts, byte for byte in every file. The
// gap is longer than the ten years the month files' names cycle through, so March 2008 finds
// the full days of March 1998 in its file.
TEST_F(DebitPostingTest, LongCatchUpOverFullDaysPostsWhatThePlainWalkPosts) {
  auto prepare = [this] {
    session_.master.accountNames[0] = "ゆうちょ";
    session_.master.accountNames[1] = "ほぼ満杯";
    session_.master.cards[0] = {"VISA", 27, "みずほ"};
    session_.master.cards[1] = {"JCB", 10, "ほぼ満杯"};
    CardPurchases visa, jcb;
    for (int i = 0; i < 60; ++i) {
      // For example, i = 13 gives 1998年2月14日, so the purchases spread over five years.
      const std::string date = std::to_string(1997 + i / 12) + "年" + std::to_string(i % 12 + 1) +
                               "月" + std::to_string(i % 31 + 1) + "日";
      visa.push_back(Purchase(1000 + i, date.c_str()));
      jcb.push_back(Purchase(2000 + i, date.c_str()));
    }
    SaveCard(1, visa);
    SaveCard(2, jcb);
    // The account starts 40 records below full, so JCB purchases and the day-15 debit fill it
    // partway through the gap.
    AccountLedger nearly_full(kMaxLedgerEntries - 40,
                              AccountRecord{"1996年1月1日", "食費", "外食", "", 0, 1, 0});
    ASSERT_TRUE(SaveAccountLedger(session_.dataDir, 2, nearly_full).ok());
    session_.accountCounts[1] = static_cast<int16_t>(nearly_full.size());

    // Full days: every day of March 1998, the 28th to the 31st of every month of 1999, and the
    // last days of the gap, so searches cross into the next month and beyond today. One day
    // short of full keeps stale lines after its count.
    DayRecord full;
    full.entryCount = kMaxDayEntries;
    for (CashEntry& line : full.entries) line = CashEntry{"食費", "外食", "弁当", 0, 500};
    DayRecord nearly = full;
    nearly.entryCount = kMaxDayEntries - 1;
    for (Date day{1998, 3, 1}; day <= Date{1998, 3, 31}; day = NextDay(day)) {
      // The 31st is one line short of full. Its first cash debit takes the free line, and later
      // ones move on to April.
      ASSERT_TRUE(WriteDayRecord(session_.dataDir, day, day.day == 31 ? nearly : full).ok());
    }
    for (int month = 1; month <= 12; ++month) {
      for (int d = 28; d <= DaysInMonth(1999, month); ++d) {
        ASSERT_TRUE(WriteDayRecord(session_.dataDir, Date{1999, month, d}, full).ok());
      }
    }
    for (Date day{2001, 12, 20}; day <= Date{2002, 1, 3}; day = NextDay(day)) {
      ASSERT_TRUE(WriteDayRecord(session_.dataDir, day, full).ok());
    }
    // The day-1 debit stops after 30 posts. It ends long before 2002, so only the day-28, day-30
    // and day-31 debits reach the full December 2001 days.
    SetDebits({Debit(28, "ミルボ", 99, 100), Debit(31, "ミルボ", 99, 200),
               Debit(15, "ほぼ満杯", 99, 300), Debit(1, "ミルボ", 30, 400),
               Debit(20, "ゆうちょ", 99, 500), Debit(30, "ミルボ", 99, 600)});
    SetDates({1996, 12, 31}, {2008, 4, 2});
  };

  prepare();
  bool changed = false;
  // The nearly full account fills during the gap, so later postings to it are refused.
  EXPECT_EQ(Run(&changed).code(), Status::Code::kRefused);  // the nearly full account fills up
  const Session caught_up = session_;

  Reset();
  prepare();
  PostDayByDayOnDisk(&session_);

  EXPECT_EQ(caught_up.accountCounts, session_.accountCounts);
  EXPECT_EQ(caught_up.accountCounts[1], kMaxLedgerEntries);
  EXPECT_EQ(caught_up.master.debits, session_.master.debits);
  // The two methods produced byte-identical files.
  EXPECT_EQ(DirectoryFiles(caught_up.dataDir), DirectoryFiles(session_.dataDir));
  // This reads the plain walk's directory. December 28, 30 and 31 of 2001 are full through January
  // 3, so their lines of 100, 600 and 200 all land on January 4.
  EXPECT_EQ(CashDay({2002, 1, 4}).entryCount, 3);  // past today, after the full days
}

TEST(CardDebitMinorItemTest, FirstSixCharactersOfTheBlankFilledName) {
  // "VISA" is filled with two blanks to six characters before 引落. The seven-character name is cut
  // to its first six.
  EXPECT_EQ(CardDebitMinorItem("VISA"), "VISA  引落");
  EXPECT_EQ(CardDebitMinorItem(""), "      引落");
  EXPECT_EQ(CardDebitMinorItem("ＤＣカード会員"), "ＤＣカード会引落");
}

TEST_F(DebitPostingTest, CardPurchasesDueThatDayGoToThePayingAccountAndStayOnTheCard) {
  session_.master.cards[0] = {"VISA", 27, "みずほ"};
  session_.master.cards[1] = {"JCB", 27, "閉じた口座"};
  session_.master.cards[3] = {"ＤＣカード会員", 27, "みずほ"};
  // Only the two April 27 purchases on VISA are due. The May purchase stays unposted.
  SaveCard(1, {Purchase(1200, "1997年4月27日", "食費", "外食"),
               Purchase(3400, "1997年5月27日", "教養", "書籍"),
               Purchase(5600, "1997年4月27日", "衣料", "靴")});
  SaveCard(2, {Purchase(999, "1997年4月27日")});
  // The blank before 4月 does not stop the date matching April 27, so this purchase posts.
  SaveCard(4, {Purchase(1800, "1997年 4月27日", "教養", "映画")});
  SetDates({1997, 4, 26}, {1997, 4, 27});

  bool changed = false;
  ASSERT_EQ(Run(&changed).code(), Status::Code::kRefused);
  EXPECT_EQ(report_.refused, std::vector<std::string>{
                                 "1997年4月27日 カード JCB 食費/外食 999円 → 閉じた口座: "
                                 "「閉じた口座」という名前の口座がありません"});
  EXPECT_EQ(report_.posted, 3);

  const AccountLedger ledger = Ledger(3);
  // The three entries come card by card, in file order: VISA's two, then card 4's.
  ASSERT_EQ(ledger.size(), 3u);
  const struct {
    const char* major;
    const char* middle;
    const char* minor;
    int32_t expense;
  } expected[] = {{"食費", "外食", "VISA  引落", 1200},
                  {"衣料", "靴", "VISA  引落", 5600},
                  {"教養", "映画", "ＤＣカード会引落", 1800}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ledger[i].date, "1997年4月27日");
    EXPECT_EQ(ledger[i].majorItem, expected[i].major);
    EXPECT_EQ(ledger[i].middleItem, expected[i].middle);
    EXPECT_EQ(ledger[i].minorItem, expected[i].minor);
    EXPECT_EQ(ledger[i].income, 0);
    EXPECT_EQ(ledger[i].expense, expected[i].expense);
    EXPECT_EQ(ledger[i].balance, 0);
  }
  // The card whose account name matches no account posted nothing anywhere.
  for (int n = 1; n <= kAccountCount; ++n) {
    if (n != 3) {
      EXPECT_EQ(session_.accountCounts[n - 1], 0) << n;
    }
  }
  // Purchases stay in the card file.
  SlotScan scan;
  ASSERT_TRUE(ScanCardCount(session_.dataDir, 1, &scan).ok());
  // Posting leaves the card file's slot count at 3, and the session's count is unchanged.
  EXPECT_EQ(scan.count, 3);
  EXPECT_EQ(session_.cardCounts[0], 3);
}

TEST_F(DebitPostingTest, FullPayingAccountRefusesItsCardPurchaseButOtherCardsStillPost) {
  session_.master.accountNames[0] = "満杯";
  session_.master.accountNames[1] = "普通";
  session_.master.cards[0] = {"VISA", 27, "満杯"};
  session_.master.cards[1] = {"JCB", 27, "普通"};
  SaveCard(1, {Purchase(100, "1997年4月27日")});
  SaveCard(2, {Purchase(200, "1997年4月27日")});
  // Only the session count makes account 1 full. Its file stays empty.
  session_.accountCounts[0] = kMaxLedgerEntries;
  SetDates({1997, 4, 26}, {1997, 4, 27});

  bool changed = false;
  EXPECT_EQ(Run(&changed).code(), Status::Code::kRefused);
  EXPECT_EQ(FileBytes(session_.dataDir / AccountFileName(1)), Bytes{});
  EXPECT_EQ(session_.accountCounts[0], kMaxLedgerEntries);
  // JCB's purchase posts to 普通 even though VISA's purchase was refused.
  ASSERT_EQ(session_.accountCounts[1], 1);
  EXPECT_EQ(Ledger(2)[0].expense, 200);
}

}  // namespace
}  // namespace mirubo
