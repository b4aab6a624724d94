/*
 * Tests for amount entry: rounding of the typed number, which screens ApplyEnteredAmount serves,
 * which side a cash transfer line takes, and the mirror entries that a cash transfer appends to an
 * account file. The CashMirrorTest fixture names three accounts in the session and reads each
 * ledger back with the counts that the mirror writes have raised.
 */
#include "accounts/amount_entry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "accounts/account_file.h"
#include "shell/scripted_dialogs.h"
#include "storage/temp_dir_for_test.h"

namespace mirubo {
namespace {

TEST(RoundEnteredAmountTest, RoundsHalfToEvenWithinTheInt32Range) {
  struct Case {
    double entered;
    std::optional<int32_t> expected;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Halves round to even: 2.5 gives 2 and 3.5 gives 4. 2147483647.5 rounds up to 2^31, one past
  // the top, so it gives nullopt, while -2147483648.5 rounds to -2^31, which still fits.
  const Case cases[] = {
      {2.5, 2},
      {3.5, 4},
      {-2.5, -2},
      {-3.5, -4},
      {1234.4999, 1234},
      {1234.5001, 1235},
      {0.0, 0},
      {2147483647.0, 2147483647},
      {2147483646.5, 2147483646},
      {2147483647.5, std::nullopt},  // rounds to 2^31, one past the top
      {-2147483648.5, -2147483647 - 1},
      {-2147483649.0, std::nullopt},
      {1e300, std::nullopt},
      {nan, std::nullopt},
      {inf, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entered);
    EXPECT_EQ(RoundEnteredAmount(c.entered), c.expected);
  }
}

class RecordingReceiver : public AmountReceiver {
 public:
  void ReceiveAmount(const AmountRequest& request, int32_t amount) override {
    targets.push_back(request.target);
    amounts.push_back(amount);
  }
  std::vector<int> targets;
  std::vector<int32_t> amounts;
};

TEST(ApplyEnteredAmountTest, ServesOnlyTheAmountScreensAndReportsAnUnusableNumber) {
  ScriptedDialogs dialogs;
  RecordingReceiver receiver;
  for (int target : {1, 8, 11, 13, 14}) {
    // 1500.5 is a half, so it rounds down to the even 1500.
    EXPECT_EQ(ApplyEnteredAmount({target, 1, false, 0}, 1500.5, dialogs, receiver), 1500);
  }
  for (int target : {0, 2, 9, 15}) {
    // Other targets return nullopt and never reach the receiver, as the recorded targets show.
    EXPECT_EQ(ApplyEnteredAmount({target, 1, false, 0}, 1500, dialogs, receiver), std::nullopt);
  }
  EXPECT_EQ(receiver.targets, (std::vector<int>{1, 8, 11, 13, 14}));
  EXPECT_TRUE(dialogs.messages.empty());

  // 3e9 is out of range: one plain OK message is shown, and both the return value and the amount
  // passed on are 0.
  EXPECT_EQ(ApplyEnteredAmount({1, 1, false, 0}, 3e9, dialogs, receiver), 0);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "入力エラー！！");
  EXPECT_EQ(dialogs.messages[0].buttons, Dialogs::Buttons::kOk);
  EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::kNone);
  EXPECT_EQ(receiver.amounts.back(), 0);  // 0 stands in for the unusable number
}

TEST(CashTransferAcceptsSideTest, TheEndingOfTheMiddleItemChoosesTheSide) {
  // The trailing blanks are trimmed before the ending is checked, so this line still ends in "へ".
  CashEntry to{"資金移動", "A銀行へ  ", "", 0, 0};
  CashEntry from{"資金移動", "A銀行から", "", 0, 0};
  EXPECT_FALSE(CashTransferAcceptsSide(to, true));
  EXPECT_TRUE(CashTransferAcceptsSide(to, false));
  EXPECT_TRUE(CashTransferAcceptsSide(from, true));
  EXPECT_FALSE(CashTransferAcceptsSide(from, false));
}

class CashMirrorTest : public ::testing::Test {
 protected:
  CashMirrorTest() {
    session_.dataDir = dir_.path();
    session_.master.accountNames[0] = "AB";
    session_.master.accountNames[1] = "A";
    session_.master.accountNames[2] = "へいわ";
  }

  AccountLedger Ledger(int n) {
    AccountLedger ledger;
    EXPECT_TRUE(LoadAccountLedger(dir_.path(), n, session_.accountCounts[n - 1], &ledger).ok());
    return ledger;
  }

  TempDir dir_;
  Session session_;
  const Date date_{1997, 3, 5};
};

TEST_F(CashMirrorTest, CashIntoAnAccountBecomesItsIncomeAndCashFromItItsExpense) {
  DayRecord day;
  day.entryCount = 2;
  day.entries[0] = {"資金移動", "Aへ", "", 0, 777};
  day.entries[1] = {"資金移動", "Aから", "", 888, 0};

  // Row 1 is filled on the expense side and row 2 on the income side; each call zeroes the other
  // side, clearing 777 and 888.
  ASSERT_TRUE(ApplyCashAmount(&session_, date_, &day, {1, 1, false, 0}, 10000).ok());
  ASSERT_TRUE(ApplyCashAmount(&session_, date_, &day, {1, 2, true, 0}, 5000).ok());

  EXPECT_EQ(day.entries[0].expense, 10000);
  EXPECT_EQ(day.entries[0].income, 0);
  EXPECT_EQ(day.entries[1].income, 5000);
  EXPECT_EQ(day.entries[1].expense, 0);
  // Account "A", not "AB" listed before it.
  EXPECT_EQ(session_.accountCounts[0], 0);
  // The name is the whole text before the ending, so "Aへ" names account 2 ("A"), not account 1
  // ("AB"), even though account 1 is listed first.
  const AccountLedger ledger = Ledger(2);
  ASSERT_EQ(ledger.size(), 2u);
  EXPECT_EQ(ledger[0].date, "1997年3月5日");
  EXPECT_EQ(ledger[0].majorItem, "資金移動");
  EXPECT_EQ(ledger[0].middleItem, "現金から");
  EXPECT_EQ(ledger[0].minorItem, "");
  EXPECT_EQ(ledger[0].income, 10000);
  EXPECT_EQ(ledger[0].expense, 0);
  EXPECT_EQ(ledger[1].middleItem, "現金へ");
  EXPECT_EQ(ledger[1].income, 0);
  EXPECT_EQ(ledger[1].expense, 5000);
}

TEST_F(CashMirrorTest, EveryEntryOfTheAmountWritesAnotherMirror) {
  const CashEntry entry{"資金移動", "Aへ", "", 0, 0};
  ASSERT_TRUE(WriteCashTransferMirror(&session_, date_, entry, false, 100).ok());
  // An amount of 0 still appends a second mirror; mirrors are not merged or replaced.
  ASSERT_TRUE(WriteCashTransferMirror(&session_, date_, entry, false, 0).ok());
  const AccountLedger ledger = Ledger(2);
  ASSERT_EQ(ledger.size(), 2u);
  EXPECT_EQ(ledger[1].income, 0);
}

TEST_F(CashMirrorTest, NoMirrorWithoutATransferAnEndingOrAnAccountOfThatName) {
  const CashEntry cases[] = {
      {"食費", "Aへ", "", 0, 0},          // not a transfer
      {"資金移動", "Aから", "", 0, 0},    // expense column, but the money came from A
      {"資金移動", "C銀行へ", "", 0, 0},  // renamed or unknown account
      {"資金移動", "へ", "", 0, 0},       // blank name
  };
  for (const CashEntry& entry : cases) {
    SCOPED_TRACE(entry.majorItem + "/" + entry.middleItem);
    EXPECT_TRUE(WriteCashTransferMirror(&session_, date_, entry, false, 100).ok());
  }
  // Each case returns Ok, and no account count has risen.
  for (int16_t count : session_.accountCounts) EXPECT_EQ(count, 0);
}

TEST_F(CashMirrorTest, AnAccountNameMayItselfHoldTheDirectionWord) {
  const CashEntry entry{"資金移動", "へいわへ", "", 0, 0};
  // Only the last "へ" is stripped, leaving "へいわ", account 3.
  ASSERT_TRUE(WriteCashTransferMirror(&session_, date_, entry, false, 300).ok());
  EXPECT_EQ(session_.accountCounts[2], 1);
}

TEST_F(CashMirrorTest, ALineOutsideTheDayIsRefusedUntouched) {
  DayRecord day;
  day.entryCount = 1;
  // Row 2 of a one-line day is refused, and the slot past the day's lines keeps its zero.
  EXPECT_EQ(ApplyCashAmount(&session_, date_, &day, {1, 2, false, 0}, 100).code(),
            Status::Code::kInvalidArgument);
  EXPECT_EQ(day.entries[1].expense, 0);
}

}  // namespace
}  // namespace mirubo
