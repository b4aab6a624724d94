#include "accounts/carried_balance.h"

#include <gtest/gtest.h>

#include <vector>

#include "accounts/balance_overview_model.h"
#include "session/scripted_dialogs.h"
#include "storage/month_file.h"
#include "testing/test_household.h"

namespace mirubo {
namespace {

struct Line {
  Date date;
  int32_t income;
  int32_t expense;
};

// Cash and account lines around a month end and a year end, with today 2027-01-10: the oldest
// month the files hold (2017-02), two lines on one day, and lines after today.
class CarriedBalanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    household_.Today(today_).ClosingDay(25);
    for (int n = 1; n <= kAccountCount; ++n) household_.StoreAccount(n, {});
    const std::vector<Line> cash = {
        {{2017, 2, 1}, 1, 0},        {{2026, 11, 30}, 0, 20},   {{2026, 12, 1}, 300, 0},
        {{2026, 12, 31}, 0, 4000},   {{2026, 12, 31}, 50, 0},   {{2027, 1, 1}, 60000, 0},
        {{2027, 1, 10}, 0, 700000},  {{2027, 1, 20}, 8000000, 0},
    };
    for (const Line& line : cash) AddCash(line);
    const std::vector<Line> account = {
        {{2026, 12, 31}, 3, 0}, {{2027, 1, 1}, 0, 40}, {{2027, 1, 10}, 500, 0},
        {{2027, 1, 11}, 0, 6000},
    };
    AccountLedger ledger;
    for (const Line& line : account) {
      ledger.push_back({LedgerDateText(line.date), "給料", "本給", "", line.income, line.expense, 0});
      accountLines_.push_back(line);
    }
    // An entry without a readable date has no place before or after a day.
    ledger.push_back({"不明", "給料", "本給", "", 90000000, 0, 0});
    household_.StoreAccount(3, ledger);
  }

  void AddCash(const Line& line) {
    household_.AddCash(line.date, {"給料", "本給", "", line.income, line.expense});
    cashLines_.push_back(line);
  }

  static std::string LedgerDateText(const Date& d) {
    return std::to_string(d.year) + "年" + std::to_string(d.month) + "月" + std::to_string(d.day) +
           "日";
  }

  // The plain sum of every line dated `day` or earlier.
  static int64_t SumThrough(const std::vector<Line>& lines, const Date& day) {
    int64_t sum = 0;
    for (const Line& line : lines) {
      if (line.date <= day) sum += int64_t{line.income} - line.expense;
    }
    return sum;
  }

  const Date today_{2027, 1, 10};
  TestHousehold household_;
  Session& session_ = household_.session();
  ScriptedDialogs dialogs_;
  std::vector<Line> cashLines_;
  std::vector<Line> accountLines_;
};

// Days on both sides of the month and year ends, today and the month's last day.
const Date kShownDays[] = {{2017, 2, 1},  {2026, 11, 30}, {2026, 12, 1}, {2026, 12, 30},
                           {2026, 12, 31}, {2027, 1, 1},  {2027, 1, 9},  {2027, 1, 10},
                           {2027, 1, 19},  {2027, 1, 31}};

TEST_F(CarriedBalanceTest, TheCashBookThroughADayIsEveryLineUpToIt) {
  CashCarriedBalance carried;
  for (const Date& day : kShownDays) {
    SCOPED_TRACE(LedgerDateText(day));
    ASSERT_TRUE(carried.Load(household_.path(), day, today_).ok());
    EXPECT_EQ(carried.Through(day, today_), SumThrough(cashLines_, day));
  }
}

TEST_F(CarriedBalanceTest, TheDayAsEditedCountsAndTheOtherDaysKeepTheirs) {
  CashCarriedBalance carried;
  ASSERT_TRUE(carried.Load(household_.path(), today_, today_).ok());
  DayRecord edited;
  edited.entryCount = 1;
  edited.entries[0] = {"食費", "外食", "", 0, 5};
  carried.SetDay({2026, 12, 31}, edited);  // the two lines of 12/31 replaced by one
  const int64_t before = SumThrough(cashLines_, {2026, 12, 30});
  EXPECT_EQ(carried.Through({2026, 12, 30}, today_), before);
  EXPECT_EQ(carried.Through({2026, 12, 31}, today_), before - 5);
  EXPECT_EQ(carried.Through(today_, today_), before - 5 + 60000 - 700000);
}

TEST_F(CarriedBalanceTest, AShownMonthAfterTodayTakesTheFilesUpToIt) {
  // In February 2027 the file of February holds 2027, no longer 2017: the 2017 line now counts as
  // a line of 2027-02-01.
  CashCarriedBalance carried;
  const Date day{2027, 2, 1};
  ASSERT_TRUE(carried.Load(household_.path(), day, today_).ok());
  EXPECT_EQ(carried.Through(day, today_), SumThrough(cashLines_, {2027, 1, 31}));
}

TEST_F(CarriedBalanceTest, TheTwentyNinthOfFebruaryIsReadWhenALeapYearNeedsIt) {
  // The file of February of years ending in 6 holds 2016 (leap) or 2026 (common).
  TestHousehold household;
  household.AddCash({2016, 2, 29}, {"給料", "本給", "", 7, 0});
  CashCarriedBalance carried;
  const Date common{2026, 3, 1};
  const Date leap{2016, 3, 1};
  ASSERT_TRUE(carried.Load(household.path(), common, common).ok());
  EXPECT_EQ(carried.Through(common, common), 0);
  ASSERT_TRUE(carried.Load(household.path(), leap, leap).ok());
  EXPECT_EQ(carried.Through(leap, leap), 7);
}

TEST_F(CarriedBalanceTest, AnUnreadableMonthFileIsReturned) {
  // A folder where a month file belongs cannot be read as one.
  const std::filesystem::path file = household_.path() / MonthFileName(2018, 6);
  ASSERT_FALSE(std::filesystem::exists(file));
  std::filesystem::create_directory(file);
  CashCarriedBalance carried;
  EXPECT_FALSE(carried.Load(household_.path(), today_, today_).ok());
}

TEST_F(CarriedBalanceTest, TheOverviewShowsTheBalancesThroughTodayBesideTheMonths) {
  BalanceOverviewModel model(session_, dialogs_);
  model.OpenBalanceOverview();
  const int64_t cash = SumThrough(cashLines_, today_);
  const int64_t account = SumThrough(accountLines_, today_);
  EXPECT_EQ(model.CarriedCash(), cash);
  EXPECT_EQ(model.CarriedAccountOf(3), account);
  EXPECT_EQ(model.CarriedAccountOf(1), 0);
  EXPECT_EQ(model.CarriedTotal(), cash + account);
  // The month's figures stay: the cash of 12/26 .. 1/25, every entry of the account.
  EXPECT_EQ(model.CashBalance(), -4000 + 50 + 60000 - 700000 + 8000000);
  EXPECT_EQ(model.AccountBalanceOf(3), 3 - 40 + 500 - 6000 + 90000000);
  EXPECT_EQ(model.CarriedCashText(), "  -643,669");
  EXPECT_EQ(model.CarriedAccountText(2), "        463");
  EXPECT_EQ(model.CarriedTotalText(), "   -643,206");
  EXPECT_TRUE(dialogs_.messages.empty());
}

}  // namespace
}  // namespace mirubo
