/*
 * Tests the balance overview on households stored for each test. It covers which cash days fall in
 * today's accounting month under different closing days, the padded label texts and total, and the
 * screen marks set on open and close. It also covers the account-name labels and how name edits
 * are accepted and cut to the field.
 */
#include "accounts/balance_overview_model.h"

#include <gtest/gtest.h>

#include "accounts/account_names_model.h"
#include "session/scripted_dialogs.h"
#include "testing/test_household.h"

namespace mirubo {
namespace {

class BalanceOverviewModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every account starts with an empty ledger, so each reads as 0 and a test stores only the
    // accounts it uses.
    for (int n = 1; n <= kAccountCount; ++n) Store(n, {});
  }

  void Store(int n, const AccountLedger& ledger) { household_.StoreAccount(n, ledger); }

  // One line of `income` on `date`.
  void CashLine(const Date& date, int32_t income) {
    household_.StoreCashDay(date, {{"給料", "本給", "", income, 0}});
  }

  TestHousehold household_;
  Session& session_ = household_.session();
  ScriptedDialogs dialogs_;
};

TEST_F(BalanceOverviewModelTest, TheCashBalanceCoversTheAccountingMonthOfToday) {
  // Each line's amount tells its day apart: 2/25 1, 2/26 10, 3/25 100, 3/26 1000, 4/25 10000.
  CashLine({1997, 2, 25}, 1);
  CashLine({1997, 2, 26}, 10);
  CashLine({1997, 3, 25}, 100);
  CashLine({1997, 3, 26}, 1000);
  CashLine({1997, 4, 25}, 10000);
  CashLine({1997, 3, 1}, 100000);
  struct Case {
    int closingDay;
    Date today;
    int64_t balance;
  };
  // Traced: closing day 25 with today 3/20 takes 2/26 (10), 3/1 (100000) and 3/25 (100); today
  // 3/26 takes 3/26 (1000) and 4/25 (10000); closing day 31 takes March, 100000 + 100 + 1000.
  const Case cases[] = {
      {25, {1997, 3, 20}, 100110},  // 2/26 .. 3/25
      {25, {1997, 3, 26}, 11000},   // 3/26 .. 4/25
      {31, {1997, 3, 20}, 101100},  // the calendar month
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.today.day);
    session_.master.closingDay = static_cast<int16_t>(c.closingDay);
    session_.TodayDate = c.today;
    // A new model for each case, so nothing from the previous case's open carries over.
    BalanceOverviewModel model(session_, dialogs_);
    model.OpenBalanceOverview();
    EXPECT_EQ(model.CashBalance(), c.balance);
    EXPECT_EQ(session_.DisplayDate, c.today);
    EXPECT_EQ(session_.CurrentScreen, ScreenId::kBalance);
  }
}

TEST_F(BalanceOverviewModelTest, TheLabelsShowEveryBalanceAndTheTotal) {
  session_.TodayDate = {1997, 3, 5};
  // Account 2 counts both entries, the 1996 one as well as March's: 3000 − 8000 = −5000, and the
  // total adds the cash 1234 to give −3766.
  Store(2, {{"1997年 3月 1日", "食費", "外食", "", 0, 8000, 0},
            {"1996年12月 1日", "給料", "本給", "", 3000, 0, 0}});
  CashLine({1997, 3, 1}, 1234);
  BalanceOverviewModel model(session_, dialogs_);
  model.OpenBalanceOverview();
  EXPECT_EQ(model.DateCaption(), "1997年3月5日現在の残高");
  EXPECT_EQ(model.CashText(), "     1,234");
  EXPECT_EQ(model.AccountText(0), "          0");
  EXPECT_EQ(model.AccountText(1), "     -5,000");
  EXPECT_EQ(model.TotalText(), "     -3,766");
  EXPECT_TRUE(dialogs_.messages.empty());
  model.CloseBalanceOverview();
  EXPECT_EQ(session_.CurrentScreen, ScreenId::kNone);
}

TEST_F(BalanceOverviewModelTest, AllZeroShowsZeroes) {
  session_.TodayDate = {1997, 3, 5};
  BalanceOverviewModel model(session_, dialogs_);
  model.OpenBalanceOverview();
  // Cash and account texts keep their padded widths of 10 and 11 characters even at zero, while
  // the zero total below is a bare "0".
  EXPECT_EQ(model.CashText(), "         0");
  EXPECT_EQ(model.AccountText(14), "          0");
  EXPECT_EQ(model.TotalText(), "0");
}

TEST(AccountNamesModelTest, LabelsAndStoredNames) {
  // Indexes 0 to 8 get a full-width digit, indexes 9 and up two ASCII digits.
  EXPECT_EQ(AccountNamesModel::Label(0), "口座名１：");
  EXPECT_EQ(AccountNamesModel::Label(8), "口座名９：");
  EXPECT_EQ(AccountNamesModel::Label(9), "口座名10：");
  EXPECT_EQ(AccountNamesModel::Label(14), "口座名15：");

  Session session;
  session.master.accountNames[1] = "B銀行";
  AccountNamesModel model(session);
  EXPECT_EQ(model.Text(1), "B銀行");
  model.SetText(0, "みずほ銀行本店普通");  // 18 bytes: only 12 fit the field
  model.SetText(1, "B信金 ");
  EXPECT_EQ(session.master.accountNames[1], "B銀行");  // nothing changes before OK
  // Accept writes the edits: the long name keeps its first six characters and the trailing blank
  // of "B信金 " is dropped.
  model.Accept();
  EXPECT_EQ(session.master.accountNames[0], "みずほ銀行本");
  EXPECT_EQ(session.master.accountNames[1], "B信金");
}

}  // namespace
}  // namespace mirubo
