/*
 * Tests the upcoming-debits list against a household stored on disk by TestHousehold. They check
 * how far the list looks across month ends, year ends and closing days, and how a count runs out.
 * They also check why a debit is refused or moved, the balance after each posting and the warnings
 * it brings. Finally they check that the preview writes no file and lists exactly what
 * PostDueDebits then posts, and the seven-day check.
 */
#include "debits/upcoming_debits.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "storage/calendar.h"
#include "storage/journal.h"
#include "storage/ledger_date.h"
#include "storage/month_file.h"
#include "testing/test_household.h"

namespace mirubo {
namespace {

namespace fs = std::filesystem;
using Result = DebitOutcome::Result;

// A scheduled debit with a default amount of 8,000.
ScheduledDebit Debit(int day, const char* target, int count, int32_t amount = 8000) {
  return TestDebit(day, target, count, amount);
}

// A card purchase whose debit falls on `debitDate`; the card's settings decide the ledger it is
// charged to.
CardRecord Purchase(int32_t amount, const Date& debitDate) {
  CardRecord record;
  record.purchaseDate = "1997年1月3日";
  record.majorItem = "食費";
  record.middleItem = "外食";
  record.minorItem = "本";
  record.amount = amount;
  record.debitDate = PlainDateText(debitDate);
  return record;
}

// An account-ledger line on `date` with the given income and expense.
AccountRecord Entry(const Date& date, int32_t income, int32_t expense) {
  AccountRecord entry;
  entry.date = PlainDateText(date);
  entry.majorItem = "収入";
  entry.middleItem = "給与";
  entry.income = income;
  entry.expense = expense;
  return entry;
}

// A household started today (the start-up posting has run): the last start is today.
class UpcomingDebitsTest : public ::testing::Test {
 protected:
  // Makes today also the last start, so the catch-up has nothing left before tomorrow. Account 3,
  // named "みずほ", gets an empty stored ledger that debits to it can be charged to.
  void Start(const Date& today, int closingDay) {
    home_.Today(today).LastStart(today).ClosingDay(closingDay).Account(3, "みずほ");
    home_.StoreAccount(3, {});
  }

  void SetDebits(const std::vector<ScheduledDebit>& debits) { home_.Debits(debits); }

  // A failed status fails the test, but the list is still returned, so later checks run on it.
  UpcomingDebits List() {
    UpcomingDebits list;
    const Status s = ListUpcomingDebits(home_.session(), &list);
    EXPECT_TRUE(s.ok()) << s.message();
    return list;
  }

  static std::vector<Date> DueDates(const UpcomingDebits& list) {
    std::vector<Date> dates;
    for (const UpcomingDebit& debit : list.debits) dates.push_back(debit.outcome.due);
    return dates;
  }

  TestHousehold home_;
};

// Case three, for example: today, 3/24, is the closing day, so tomorrow (3/25) falls in the month
// ending 4/24. The list runs on to the month ending 5/24, and days 24 and 1 fall due twice each.
// In case two, February has no 30th or 31st, so only 1/31 is listed.
TEST_F(UpcomingDebitsTest, ListsTheRestOfThisAccountingMonthAndTheNextAcrossMonthAndYearEnds) {
  const struct {
    const char* name;
    Date today;
    int closingDay;
    std::vector<int> debitDays;
    Date end;
    std::vector<Date> due;
  } cases[] = {
      {"year end, closing on the 25th",
       {1996, 12, 20},
       25,
       {25, 31, 10},
       {1997, 1, 25},
       {{1996, 12, 25}, {1996, 12, 31}, {1997, 1, 10}, {1997, 1, 25}}},
      {"closing at the month end, February has no 30th",
       {1997, 1, 30},
       31,
       {30, 31},
       {1997, 2, 28},
       {{1997, 1, 31}}},
      {"today is the closing day: the next two months",
       {1997, 3, 24},
       24,
       {24, 1},
       {1997, 5, 24},
       {{1997, 4, 1}, {1997, 4, 24}, {1997, 5, 1}, {1997, 5, 24}}},
      {"leap year", {2000, 2, 1}, 31, {29}, {2000, 3, 31}, {{2000, 2, 29}, {2000, 3, 29}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.today, c.closingDay);
    std::vector<ScheduledDebit> debits;
    for (int day : c.debitDays) debits.push_back(Debit(day, "ミルボ", 99, 100));
    SetDebits(debits);
    const UpcomingDebits list = List();
    EXPECT_EQ(list.last, c.end);
    EXPECT_EQ(DueDates(list), c.due);
    // A cash debit with a count of 99 never runs down, so every one posts.
    for (const UpcomingDebit& debit : list.debits) EXPECT_EQ(debit.outcome.result, Result::kPosted);
  }
}

TEST_F(UpcomingDebitsTest, ACountRunningOutIsMarkedAndItsLaterDaysListedAsNotPosted) {
  Start({1997, 3, 1}, 31);
  home_.StoreAccount(3, {Entry({1997, 1, 1}, 100000, 0)});
  // The window runs from 3/2 to 4/31's end of 4/30. The count-1 debit posts on 3/5 and is spent by
  // 4/5. The count-0 debit is never listed. The count-2 debit posts on 3/7 and 4/7, so four lines
  // in all.
  SetDebits({Debit(5, "みずほ", 1), Debit(6, "みずほ", 0), Debit(7, "みずほ", 2)});
  const UpcomingDebits list = List();
  ASSERT_EQ(list.debits.size(), 4u);
  const UpcomingDebit& last = list.debits[0];
  EXPECT_EQ(last.outcome.due, (Date{1997, 3, 5}));
  EXPECT_TRUE(last.outcome.lastPosting);
  EXPECT_EQ(UpcomingWarning(last), "最後の引落です (回数が0になります)");
  // The debit already at 0 is finished and not listed; the one of count 2 posts twice.
  EXPECT_EQ(list.debits[1].outcome.due, (Date{1997, 3, 7}));
  EXPECT_FALSE(list.debits[1].outcome.lastPosting);
  EXPECT_EQ(list.debits[2].outcome.due, (Date{1997, 4, 5}));
  // A spent count posts nothing, so it gets no balance.
  EXPECT_EQ(list.debits[2].outcome.result, Result::kCountSpent);
  EXPECT_FALSE(list.debits[2].balanceAfter);
  EXPECT_EQ(UpcomingWarning(list.debits[2]), "引落されません: 回数が残っていません");
  EXPECT_TRUE(list.debits[3].outcome.lastPosting);
}

TEST_F(UpcomingDebitsTest, DebitsThatWillNotPostSayWhy) {
  Start({1997, 3, 1}, 31);
  // Card 1 charges an account name that does not exist, and card 2 charges account 1.
  home_.Account(1, "満杯").Card(1, "VISA", 27, "閉じた口座", 1).Card(2, "JCB", 27, "満杯", 1);
  home_.StoreCardPurchases(1, {Purchase(1200, {1997, 3, 27})});
  home_.StoreCardPurchases(2, {Purchase(300, {1997, 4, 27})});
  // Giving account 1 the maximum number of entries makes it refuse any further line.
  home_.session().accountCounts[0] = kMaxLedgerEntries;
  std::vector<CashEntry> full(kMaxDayEntries, CashEntry{"食費", "外食", "", 0, 1});
  // The 5th is already full, so the cash debit moves on to the 6th. The 100,000 from January keeps
  // the cash balance above zero, so the move is the only note.
  home_.StoreCashDay({1997, 3, 5}, full);
  home_.StoreCashDay({1997, 1, 1}, {CashEntry{"収入", "給与", "", 100000, 0}});
  SetDebits({Debit(5, "ミルボ", 99, 500), Debit(10, "なくなった口座", 99)});

  const UpcomingDebits list = List();
  std::map<Date, const UpcomingDebit*> by_due;
  // The cash debit and the debit of the 10th fall due again in April. Keying by due date still
  // leaves one outcome for each date checked here.
  for (const UpcomingDebit& debit : list.debits) by_due[debit.outcome.due] = &debit;
  const struct {
    Date due;
    Result result;
    const char* warning;
  } expected[] = {
      {{1997, 3, 5}, Result::kPosted, "3月5日は30件あり、3月6日に記帳されます"},
      {{1997, 3, 10}, Result::kNoAccount, "引落できません: 「なくなった口座」という名前の口座がありません"},
      {{1997, 3, 27}, Result::kNoAccount, "引落できません: 「閉じた口座」という名前の口座がありません"},
      {{1997, 4, 27}, Result::kRefused, "引落できません: kouza1.dat: 999件を超えて追加できません"},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(PlainDateText(e.due));
    ASSERT_TRUE(by_due.count(e.due));
    EXPECT_EQ(by_due[e.due]->outcome.result, e.result);
    EXPECT_EQ(UpcomingWarning(*by_due[e.due]), e.warning);
  }
  const DebitOutcome& moved = by_due[Date{1997, 3, 5}]->outcome;
  EXPECT_EQ(moved.entered, (Date{1997, 3, 6}));
  const DebitOutcome& card = by_due[Date{1997, 3, 27}]->outcome;
  // A card outcome names the card and the purchase row it comes from.
  EXPECT_EQ(card.cardName, "VISA");
  EXPECT_EQ(card.row, 1);
}

TEST_F(UpcomingDebitsTest, BalancesFollowEachDebitFromTheCarriedOverBalanceAndWarnBelowZero) {
  Start({1997, 3, 1}, 31);
  // Entries already stored, one of them dated ahead (a salary on the 25th).
  home_.StoreAccount(3, {Entry({1997, 2, 1}, 10000, 0), Entry({1997, 3, 25}, 50000, 0)});
  home_.StoreCashDay({1996, 12, 31}, {CashEntry{"収入", "給与", "", 1000, 0}});
  home_.Card(1, "VISA", 27, "みずほ", 1);
  home_.StoreCardPurchases(1, {Purchase(5000, {1997, 3, 27})});
  SetDebits({Debit(10, "みずほ", 1, 8000), Debit(20, "みずほ", 1, 8000), Debit(15, "ミルボ", 1, 3000)});

  const UpcomingDebits list = List();
  // Then the three debits, their counts spent, fall due once more in April.
  ASSERT_EQ(list.debits.size(), 7u);
  // Traced: 10,000 - 8,000 = 2,000 on 3/10. The cash book gives 1,000 - 3,000 = -2,000. On 3/20
  // both account debits are gone: 10,000 - 16,000 = -6,000. On 3/27 the 50,000 salary of 3/25
  // counts and the 5,000 card charge comes off: 60,000 - 16,000 - 5,000 = 39,000.
  const struct {
    Date due;
    int64_t balance;
    bool warned;
  } expected[] = {
      {{1997, 3, 10}, 2000, false},
      {{1997, 3, 15}, -2000, true},  // the cash book: 1,000 carried over from December
      {{1997, 3, 20}, -6000, true},
      {{1997, 3, 27}, 39000, false},  // the salary of the 25th came in before it
  };
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const UpcomingDebit& debit = list.debits[i];
    EXPECT_EQ(debit.outcome.due, expected[i].due);
    ASSERT_TRUE(debit.balanceAfter);
    EXPECT_EQ(*debit.balanceAfter, expected[i].balance);
    EXPECT_EQ(UpcomingWarning(debit).find("残高がマイナスになります") != std::string::npos,
              expected[i].warned);
  }
}

TEST_F(UpcomingDebitsTest, ThePreviewWritesNothingAndIsWhatTheCatchUpThenPosts) {
  Start({1997, 3, 1}, 31);
  home_.Account(1, "満杯").Card(1, "VISA", 27, "みずほ", 1).Card(2, "JCB", 5, "ない", 1);
  home_.StoreCardPurchases(1, {Purchase(1200, {1997, 3, 27}), Purchase(800, {1997, 4, 27})});
  home_.StoreCardPurchases(2, {Purchase(300, {1997, 4, 5})});
  home_.session().accountCounts[0] = kMaxLedgerEntries;
  std::vector<CashEntry> full(kMaxDayEntries, CashEntry{"食費", "外食", "", 0, 1});
  home_.StoreCashDay({1997, 3, 31}, full);
  // In April the みずほ debit's count is spent and the cash debit of the 31st has no day, so the full
  // 3/31 sends it to the next day. The refused 満杯 lines, the card to the missing account "ない" and
  // both VISA purchases are listed as well.
  SetDebits({Debit(31, "ミルボ", 3, 500), Debit(10, "満杯", 99), Debit(10, "みずほ", 1)});
  // Reads every file in the household folder into a map from name to bytes. A write, a new file or
  // a removal all show up as a difference.
  const auto files = [this] {
    std::map<std::string, std::string> bytes;
    for (const auto& entry : fs::directory_iterator(home_.path())) {
      std::ifstream in(entry.path(), std::ios::binary);
      bytes[entry.path().filename().string()] =
          std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return bytes;
  };
  const auto before = files();
  const UpcomingDebits list = List();
  EXPECT_EQ(files(), before);

  // The catch-up of a start on the last day listed makes exactly what the preview listed.
  Session later = home_.session();
  // A start on the last listed day makes the catch-up cover the same days the preview looked at.
  later.TodayDate = list.last;
  FileChange change(later.dataDir);
  bool changed = false;
  CatchUpReport report;
  // The status is not checked; the comparison of the outcomes below is the test.
  static_cast<void>(PostDueDebits(&later, &change, &changed, EarlyLastStartChoice::kRefuse,
                                  &report));
  std::vector<std::string> previewed, posted;
  for (const UpcomingDebit& debit : list.debits) {
    // Spent counts are left out on the preview side only, so the catch-up is expected to report
    // none.
    if (debit.outcome.result == Result::kCountSpent) continue;
    // Each line is compared by the date it was entered on plus RefusedLine's text of it.
    previewed.push_back(PlainDateText(debit.outcome.entered) + " " + RefusedLine(debit.outcome));
  }
  for (const DebitOutcome& outcome : report.outcomes) {
    posted.push_back(PlainDateText(outcome.entered) + " " + RefusedLine(outcome));
  }
  EXPECT_EQ(previewed, posted);
  EXPECT_EQ(previewed.size(), 7u);
}

TEST_F(UpcomingDebitsTest, SomethingDueWithinSevenDays) {
  Start({1997, 3, 1}, 31);
  // Seven days after 3/1 is 3/8, so a debit on the 8th counts and one on the 9th does not.
  for (const auto& [day, within] : {std::pair{8, true}, std::pair{9, false}}) {
    SCOPED_TRACE(day);
    SetDebits({Debit(day, "ミルボ", 99)});
    EXPECT_EQ(AnyDueWithin(List(), {1997, 3, 1}, 7), within);
  }
}

}  // namespace
}  // namespace mirubo
