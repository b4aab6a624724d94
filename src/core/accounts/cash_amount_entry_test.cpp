/*
 * Checks the side a transfer line accepts and that amount entry replaces the chosen line's
 * columns. It also checks the mirrored account entries: exact name matching, one append per entry,
 * and no append for non-transfers, missing endings or unknown names. A row past the day's lines
 * must be refused without change.
 */
#include "accounts/cash_amount_entry.h"

#include <gtest/gtest.h>

#include "accounts/account_file.h"
#include "session/scripted_dialogs.h"
#include "storage/journal.h"
#include "storage/temp_dir_for_test.h"

namespace mirubo {
namespace {

TEST(CashTransferAcceptsSideTest, TheEndingOfTheMiddleItemChoosesTheSide) {
  // Trailing blanks after the ending are ignored, so "A銀行へ  " still takes expense.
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
    // Accounts 1 to 3: "AB" comes before "A" so a prefix match would pick the wrong one, and "へいわ"
    // itself contains the direction word.
    session_.master.accountNames[1] = "A";
    session_.master.accountNames[2] = "へいわ";
  }

  // The amount entry with its mirror written as the cash editor writes it.
  Status Apply(DayRecord* day, const AmountRequest& request, int32_t amount) {
    FileChange change(dir_.path());
    Status s = ApplyCashAmount(&session_, date_, day, request, amount, &change);
    // The gathered change is committed only on success, so a failure leaves the files unwritten.
    return s.ok() ? CommitFileChange(change) : s;
  }
  Status Mirror(const CashEntry& entry, bool incomeColumn, int32_t amount) {
    FileChange change(dir_.path());
    Status s = WriteCashTransferMirror(&session_, date_, entry, incomeColumn, amount, &change);
    return s.ok() ? CommitFileChange(change) : s;
  }

  AccountLedger Ledger(int n) {
    AccountLedger ledger;
    // Reads as many entries as the session's count for that account now says, which the mirror
    // appends raise.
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
  // The earlier 777 and 888 sit in the columns that receive the new amounts, so the checks show
  // replacement, not addition.
  day.entries[0] = {"資金移動", "Aへ", "", 0, 777};
  day.entries[1] = {"資金移動", "Aから", "", 888, 0};

  ASSERT_TRUE(Apply(&day, {1, false, 0}, 10000).ok());
  ASSERT_TRUE(Apply(&day, {2, true, 0}, 5000).ok());

  EXPECT_EQ(day.entries[0].expense, 10000);
  EXPECT_EQ(day.entries[0].income, 0);
  EXPECT_EQ(day.entries[1].income, 5000);
  EXPECT_EQ(day.entries[1].expense, 0);
  // Account "A", not "AB" listed before it.
  EXPECT_EQ(session_.accountCounts[0], 0);
  const AccountLedger ledger = Ledger(2);
  // Two entries on account 2, in the order applied: the expense-column line's mirror first, as
  // income.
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
  ASSERT_TRUE(Mirror(entry, false, 100).ok());
  // A zero amount still appends, so the ledger grows to two.
  ASSERT_TRUE(Mirror(entry, false, 0).ok());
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
    EXPECT_TRUE(Mirror(entry, false, 100).ok());
  }
  // No account's count was raised, so no case gathered an append.
  for (int16_t count : session_.accountCounts) EXPECT_EQ(count, 0);
}

TEST_F(CashMirrorTest, AnAccountNameMayItselfHoldTheDirectionWord) {
  const CashEntry entry{"資金移動", "へいわへ", "", 0, 0};
  ASSERT_TRUE(Mirror(entry, false, 300).ok());
  // Only the final "へ" is removed, leaving "へいわ", account 3.
  EXPECT_EQ(session_.accountCounts[2], 1);
}

TEST_F(CashMirrorTest, ALineOutsideTheDayIsRefusedUntouched) {
  DayRecord day;
  day.entryCount = 1;
  EXPECT_EQ(Apply(&day, {2, false, 0}, 100).code(),
            Status::Code::kInvalidArgument);
  // The second slot stays 0 because the row check runs before any write.
  EXPECT_EQ(day.entries[1].expense, 0);
}

}  // namespace
}  // namespace mirubo
