/*
 * Tests the account amount entry against a temporary data directory. The fixture names four
 * accounts, including "A" and "AB" so that matching by whole name can be checked. It also names
 * two major items, with 給料 marked as income, and saves an empty ledger for every account. Enter
 * runs ApplyAccountAmount on row 1 with a fresh FileChange and commits it only on success, so a
 * refused entry leaves the files untouched. Stored reads an account back using the session's
 * count, so it also checks that the count was raised. The cases cover the side each kind of row
 * takes, clearing of the other side, mirrors into other accounts, into the edited ledger and into
 * cash days, and refusals for full accounts and full days.
 */
#include "accounts/account_amount_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/account_file.h"
#include "storage/journal.h"
#include "storage/month_file.h"
#include "storage/slot_file.h"
#include "storage/temp_dir_for_test.h"

namespace mirubo {
namespace {

// Builds a row from its four text fields and leaves the amounts at their defaults.
AccountRecord Row(std::string date, std::string major, std::string middle, std::string minor) {
  AccountRecord row;
  row.date = std::move(date);
  row.majorItem = std::move(major);
  row.middleItem = std::move(middle);
  row.minorItem = std::move(minor);
  return row;
}

class AccountAmountEntryTest : public ::testing::Test {
 protected:
  // Every account file exists from the start with no entries, matching the session's counts of 0.
  void SetUp() override {
    session_.dataDir = dir_.path();
    session_.master.accountNames[0] = "A銀行";
    session_.master.accountNames[1] = "B銀行";
    session_.master.accountNames[2] = "A";
    session_.master.accountNames[3] = "AB";
    session_.master.majorNames[0] = "食費";
    session_.master.majorNames[1] = "給料";
    session_.master.incomeFlags[1] = "1";
    for (int n = 1; n <= kAccountCount; ++n) {
      ASSERT_TRUE(SaveAccountLedger(dir_.path(), n, {}).ok());
    }
  }

  // Reads only as many entries as session_.accountCounts names, so an append that did not raise
  // the count would not show up here.
  AccountLedger Stored(int n) {
    AccountLedger ledger;
    EXPECT_TRUE(LoadAccountLedger(dir_.path(), n, session_.accountCounts[n - 1], &ledger).ok());
    return ledger;
  }

  // Enters `amount` into row 1 of `ledger`, shown as account `account`.
  Status Enter(int account, AccountLedger* ledger, bool income, int32_t amount) {
    AmountRequest request;
    request.row = 1;
    request.incomeColumn = income;
    FileChange change(dir_.path());
    Status s = ApplyAccountAmount(&session_, account, ledger, request, amount, &change);
    // A failing entry returns its status without committing, so nothing gathered reaches the
    // files.
    return s.ok() ? CommitFileChange(change) : s;
  }

  TempDir dir_;
  Session session_;
};

// The table includes the edge rows. Trailing blanks after "から" still mean income, and an account
// move with no ending counts as expense. The unrecognised middle item "他の口座へ" takes neither side,
// and a major item missing from the master takes neither side.
TEST_F(AccountAmountEntryTest, EachKindOfRowTakesItsSide) {
  struct Case {
    AccountRecord row;
    bool income;
    bool expense;
  };
  const Case cases[] = {
      {Row("", "資金移動", "現金から", ""), true, false},
      {Row("", "資金移動", "現金へ", ""), false, true},
      {Row("", "資金移動", "口座移動", "B銀行から  "), true, false},
      {Row("", "資金移動", "口座移動", "B銀行へ"), false, true},
      {Row("", "資金移動", "口座移動", "B銀行"), false, true},
      {Row("", "資金移動", "他の口座へ", ""), false, false},
      {Row("", "給料", "本給", ""), true, false},
      {Row("", "食費", "外食", ""), false, true},
      {Row("", "未登録", "", ""), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row.majorItem + "/" + c.row.middleItem + "/" + c.row.minorItem);
    EXPECT_EQ(AccountRowAcceptsSide(session_.master, c.row, true), c.income);
    EXPECT_EQ(AccountRowAcceptsSide(session_.master, c.row, false), c.expense);
  }
}

// The food row starts with income 700. Entering an expense of 1200 clears that income, and as an
// ordinary row it raises no account's count.
TEST_F(AccountAmountEntryTest, AnAmountClearsTheOtherSideAndOrdinaryRowsWriteNoMirror) {
  AccountLedger ledger = {Row("1997年 3月 5日", "食費", "外食", "")};
  ledger[0].income = 700;
  ASSERT_TRUE(Enter(1, &ledger, false, 1200).ok());
  EXPECT_EQ(ledger[0].income, 0);
  EXPECT_EQ(ledger[0].expense, 1200);
  for (int n = 1; n <= kAccountCount; ++n) EXPECT_EQ(session_.accountCounts[n - 1], 0);
}

// The mirror on B銀行 carries this account's name with "から" and the amount as income. Each entry
// appends a new mirror, so entering the amount twice leaves two identical entries.
TEST_F(AccountAmountEntryTest, AMoveToAnotherAccountIsMirroredAsItsIncome) {
  AccountLedger ledger = {Row("1997年 3月 5日", "資金移動", "口座移動", "B銀行へ")};
  ASSERT_TRUE(Enter(1, &ledger, false, 20000).ok());
  ASSERT_TRUE(Enter(1, &ledger, false, 20000).ok());  // entered again: a second mirror

  const AccountLedger b = Stored(2);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0],
            (AccountRecord{"1997年 3月 5日", "資金移動", "口座移動", "A銀行から", 20000, 0, 0}));
  EXPECT_EQ(b[1], b[0]);
}

// The unpadded date text is copied into the mirror as it stands, and an amount of 0 still produces
// a mirror.
TEST_F(AccountAmountEntryTest, AMoveFromAnotherAccountIsMirroredAsItsExpense) {
  AccountLedger ledger = {Row("1997年3月5日", "資金移動", "口座移動", "B銀行から")};
  ASSERT_TRUE(Enter(1, &ledger, true, 0).ok());
  EXPECT_EQ(ledger[0].income, 0);
  const AccountLedger b = Stored(2);
  ASSERT_EQ(b.size(), 1u);  // amount 0 is mirrored all the same
  EXPECT_EQ(b[0], (AccountRecord{"1997年3月5日", "資金移動", "口座移動", "A銀行へ", 0, 0, 0}));
}

// "Aへ" must reach account 3 rather than "A銀行" or "AB", and "Cへ" reaches none. Files and counts are
// reset for each case so that one case's append does not leak into the next.
TEST_F(AccountAmountEntryTest, TheOtherAccountIsFoundByItsWholeName) {
  struct Case {
    std::string minor;
    int account;
  };
  for (const Case& c : {Case{"Aへ", 3}, Case{"ABへ", 4}, Case{"Cへ", 0}}) {
    SCOPED_TRACE(c.minor);
    session_.accountCounts.fill(0);
    for (int n = 1; n <= kAccountCount; ++n)
      ASSERT_TRUE(SaveAccountLedger(dir_.path(), n, {}).ok());
    AccountLedger ledger = {Row("1997年 3月 5日", "資金移動", "口座移動", c.minor)};
    ASSERT_TRUE(Enter(2, &ledger, false, 100).ok());
    for (int n = 1; n <= kAccountCount; ++n) {
      EXPECT_EQ(session_.accountCounts[n - 1], n == c.account ? 1 : 0) << "account " << n;
    }
  }
}

// The count is set to 1 to match the one edited entry. The mirror then joins the ledger, the count
// becomes 2, and the account's file is never written.
TEST_F(AccountAmountEntryTest, AMoveToTheShownAccountItselfJoinsTheEditedLedger) {
  AccountLedger ledger = {Row("1997年 3月 5日", "資金移動", "口座移動", "A銀行へ")};
  session_.accountCounts[0] = 1;
  ASSERT_TRUE(Enter(1, &ledger, false, 500).ok());
  ASSERT_EQ(ledger.size(), 2u);
  EXPECT_EQ(ledger[1].minorItem, "A銀行から");
  EXPECT_EQ(ledger[1].income, 500);
  EXPECT_EQ(session_.accountCounts[0], 2);
  std::vector<uint8_t> file;
  ASSERT_TRUE(ReadWholeFile(dir_.path() / AccountFileName(1), &file).ok());
  EXPECT_EQ(file.size(), kAccountSlotSize);  // the file still holds only its end marker
}

// The other account's count is set to the maximum. The refusal names B銀行, while the edited row
// keeps its expense of 100, because the row is set before the mirror is tried.
TEST_F(AccountAmountEntryTest, AFullOtherAccountIsRefusedByName) {
  session_.accountCounts[1] = kMaxLedgerEntries;
  AccountLedger ledger = {Row("1997年 3月 5日", "資金移動", "口座移動", "B銀行へ")};
  const Status status = Enter(1, &ledger, false, 100);
  EXPECT_EQ(status.code(), Status::Code::kRefused);
  EXPECT_EQ(status.message(), "口座「B銀行」は９９９件までしか入力できません");
  EXPECT_EQ(ledger[0].expense, 100);  // the amount itself stands
}

// Each case first writes a day holding one food line. The mirror must come second and leave the
// first line untouched: "現金へ" becomes cash income 3000 from A銀行, and "現金から" becomes cash expense
// 3000 to A銀行. The DisplayDate must land on that day.
TEST_F(AccountAmountEntryTest, CashTransfersGoIntoTheCashDayOfTheRowDate) {
  struct Case {
    std::string middle;
    bool income;
    CashEntry expected;
  };
  const Case cases[] = {
      {"現金へ", false, {"資金移動", "A銀行から", "", 3000, 0}},
      {"現金から", true, {"資金移動", "A銀行へ", "", 0, 3000}},
  };
  const Date day{1997, 3, 5};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.middle);
    DayRecord existing;
    existing.entryCount = 1;
    existing.entries[0] = {"食費", "外食", "", 0, 800};
    ASSERT_TRUE(WriteDayRecord(dir_.path(), day, existing).ok());
    AccountLedger ledger = {Row("1997年 3月 5日", "資金移動", c.middle, "")};
    ASSERT_TRUE(Enter(1, &ledger, c.income, 3000).ok());

    DayRecord stored;
    ASSERT_TRUE(ReadDayRecord(dir_.path(), day, &stored).ok());
    ASSERT_EQ(stored.entryCount, 2);
    EXPECT_EQ(stored.entries[0], existing.entries[0]);
    EXPECT_EQ(stored.entries[1], c.expected);
    EXPECT_EQ(session_.DisplayDate, day);
  }
}

// The month file's bytes are compared before and after the entry, so the test shows that the
// refused change wrote nothing at all, while the row itself keeps its expense.
TEST_F(AccountAmountEntryTest, AFullCashDayIsRefusedAndLeftAsItWas) {
  const Date day{1997, 3, 5};
  DayRecord full;
  full.entryCount = kMaxDayEntries;
  for (int i = 0; i < kMaxDayEntries; ++i) full.entries[i] = {"食費", "外食", "", 0, i + 1};
  ASSERT_TRUE(WriteDayRecord(dir_.path(), day, full).ok());
  std::vector<uint8_t> before;
  ASSERT_TRUE(ReadWholeFile(dir_.path() / MonthFileName(1997, 3), &before).ok());

  AccountLedger ledger = {Row("1997年 3月 5日", "資金移動", "現金へ", "")};
  const Status status = Enter(1, &ledger, false, 3000);
  EXPECT_EQ(status.code(), Status::Code::kRefused);
  EXPECT_EQ(status.message(), "入力エラー！！");
  EXPECT_EQ(ledger[0].expense, 3000);
  std::vector<uint8_t> after;
  ASSERT_TRUE(ReadWholeFile(dir_.path() / MonthFileName(1997, 3), &after).ok());
  EXPECT_EQ(after, before);
}

// "旧銀行へ" matches no account name, so the entry succeeds without touching any account.
TEST_F(AccountAmountEntryTest, ATransferNamingNoAccountWritesNothingAndSaysNothing) {
  AccountLedger ledger = {Row("1997年 3月 5日", "資金移動", "口座移動", "旧銀行へ")};
  EXPECT_TRUE(Enter(1, &ledger, false, 100).ok());
  for (int n = 1; n <= kAccountCount; ++n) EXPECT_EQ(session_.accountCounts[n - 1], 0);
}

}  // namespace
}  // namespace mirubo
