/*
 * Checks the free functions of the card purchase list against the two cards from TwoCards. The
 * tests cover insertion by date, debit dates that fall at month and year ends, and redating. They
 * also cover deletion with clipping, a single amount write checked against the file on disk, and
 * the label's six-character cut.
 */
#include "cards/card_purchase_list.h"

#include <gtest/gtest.h>

#include "cards/card_file.h"
#include "storage/temp_dir_for_test.h"

namespace mirubo {
namespace {

// Card 1: debit day 10, two months later; card 2: month end, one month later.
MasterRecord TwoCards() {
  MasterRecord master;
  master.cards[0] = {"VISAゴールドカード", 10, "銀行"};
  master.cardDebitMonths[0] = 2;
  master.cards[1] = {"JCB", 31, "銀行"};
  master.cardDebitMonths[1] = 1;
  master.cardCount = 2;
  return master;
}

// The text of one grid column for every row, from top to bottom.
std::vector<std::string> Column(const CardPurchases& purchases, int column) {
  std::vector<std::string> texts;
  for (int row = 1; row <= static_cast<int>(purchases.size()); ++row) {
    texts.push_back(PurchaseCellText(purchases, row, column));
  }
  return texts;
}

TEST(CardPurchaseListTest, PurchasesGoInByDateWithTheirDebitDates) {
  const MasterRecord master = TwoCards();
  CardPurchases purchases;
  // Each call returns the 1-based row of the new purchase: 11/20 alone is row 1, 3/5 goes before
  // it, a second 11/20 goes after the first, and 11/1 goes between them.
  EXPECT_EQ(InsertPurchase(&purchases, {1997, 11, 20}, master, 1, 0), 1);
  EXPECT_EQ(InsertPurchase(&purchases, {1997, 3, 5}, master, 1, 0), 1);
  EXPECT_EQ(InsertPurchase(&purchases, {1997, 11, 20}, master, 1, 0), 3);  // after the same date
  EXPECT_EQ(InsertPurchase(&purchases, {1997, 11, 1}, master, 1, 0), 2);
  purchases[2].minorItem = "first";
  EXPECT_EQ(Column(purchases, 1), (std::vector<std::string>{"1997年3月5日", "1997年11月1日",
                                                            "1997年11月20日", "1997年11月20日"}));
  // Card 1 adds two months and takes day 10, so March purchases debit on 5月10日 and November ones
  // on 1998年1月10日.
  EXPECT_EQ(Column(purchases, 6), (std::vector<std::string>{"1997年5月10日", "1998年1月10日",
                                                            "1998年1月10日", "1998年1月10日"}));
  EXPECT_EQ(purchases[2].minorItem, "first");
}

TEST(CardPurchaseListTest, DebitDatesAtMonthAndYearEnds) {
  const MasterRecord master = TwoCards();
  struct Case {
    Date purchase;
    int card;
    const char* debit;
  };
  // Card 2's day 31 falls back to the month's last day: Feb 28 in 1997, Feb 29 in leap-year 1996,
  // and a December purchase moves into the next year.
  const Case cases[] = {
      {{1997, 1, 15}, 2, "1997年2月28日"},  {{1996, 1, 15}, 2, "1996年2月29日"},
      {{1997, 1, 31}, 2, "1997年2月28日"},  {{1997, 12, 31}, 2, "1998年1月31日"},
      {{1997, 11, 20}, 1, "1998年1月10日"}, {{1997, 12, 1}, 1, "1998年2月10日"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.debit);
    CardPurchases purchases;
    InsertPurchase(&purchases, c.purchase, master, c.card, 0);
    EXPECT_EQ(purchases[0].debitDate, c.debit);
  }
}

TEST(CardPurchaseListTest, RedatingMovesThePurchaseAndRecomputesItsDebitDate) {
  const MasterRecord master = TwoCards();
  CardPurchases purchases;
  for (int day : {1, 2, 3}) InsertPurchase(&purchases, {1997, 3, day}, master, 2, 0);
  purchases[0].minorItem = "moved";
  purchases[0].amount = 500;
  // A hand-typed debit date that redating must replace.
  purchases[0].debitDate = "1999年1月1日";  // typed by hand
  // Redating the 3/1 purchase to 4/30 moves it after 3/2 and 3/3, to row 3, and card 2 gives it
  // 5月31日.
  EXPECT_EQ(RedatePurchase(&purchases, 1, {1997, 4, 30}, master, 2, 0), 3);
  EXPECT_EQ(purchases[2].minorItem, "moved");
  EXPECT_EQ(purchases[2].amount, 500);
  EXPECT_EQ(purchases[2].debitDate, "1997年5月31日");
  EXPECT_EQ(purchases[0].purchaseDate, "1997年3月2日");
}

TEST(CardPurchaseListTest, DeletingMovesLaterPurchasesUpWithTheirAmounts) {
  const MasterRecord master = TwoCards();
  CardPurchases purchases;
  for (int day : {1, 2, 3, 4}) {
    // InsertPurchase's row minus one indexes the new purchase, so each purchase gets its day times
    // 100 as its amount.
    purchases[InsertPurchase(&purchases, {1997, 3, day}, master, 1, 0) - 1].amount = day * 100;
  }
  // Removing rows 2..3 drops 200 and 300; the range 2..99 is then clipped to the list.
  DeletePurchases(&purchases, 2, 3);
  ASSERT_EQ(purchases.size(), 2u);
  EXPECT_EQ(Column(purchases, kPurchaseAmountColumn),
            (std::vector<std::string>{"       100", "       400"}));
  DeletePurchases(&purchases, 2, 99);
  EXPECT_EQ(purchases.size(), 1u);
}

TEST(CardPurchaseListTest, AnEnteredAmountIsWrittenIntoItsSlotAtOnce) {
  TempDir dir;
  Session session;
  session.dataDir = dir.path();
  session.master = TwoCards();
  CardPurchases purchases;
  for (int day : {1, 2}) InsertPurchase(&purchases, {1997, 3, day}, session.master, 1, 0);
  ASSERT_TRUE(StoreCardPurchases(&session, 1, purchases).ok());
  EXPECT_EQ(session.cardCounts[0], 2);

  AmountRequest request;
  request.row = 2;
  // Row 2's amount goes straight into its slot on disk; the file then matches the list, and the
  // scanned entry count is still 2.
  ASSERT_TRUE(ApplyCardAmount(&session, 1, &purchases, request, 12345).ok());
  CardPurchases onDisk;
  ASSERT_TRUE(LoadCardPurchases(dir.path(), 1, 2, &onDisk).ok());
  EXPECT_EQ(onDisk[1].amount, 12345);
  EXPECT_EQ(onDisk, purchases);
  SlotScan scan;
  ASSERT_TRUE(ScanCardCount(dir.path(), 1, &scan).ok());
  EXPECT_EQ(scan.count, 2);

  // Row 3 lies beyond the two purchases.
  request.row = 3;
  EXPECT_EQ(ApplyCardAmount(&session, 1, &purchases, request, 1).code(),
            Status::Code::kInvalidArgument);
}

TEST(CardPurchaseListTest, LabelCutsTheNameToSixCharacters) {
  // Without a closing day the label has no 締め part.
  EXPECT_EQ(CardLabel(TwoCards(), 1), "VISAゴー(引落日:10日)");
  EXPECT_EQ(CardLabel(TwoCards(), 2), "JCB(引落日:31日)");
}

}  // namespace
}  // namespace mirubo
