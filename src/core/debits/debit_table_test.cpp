/*
 * Tests for the working copy of the automatic-debit table. They cover where a debit lands when its
 * day is set, the limit of kDebitSlots debits, how each grid cell is laid out, deleting a
 * selection, storing the rows back into the master record, the ranges the day and count boxes
 * accept, and the list of destinations.
 */
#include "debits/debit_table.h"

#include <gtest/gtest.h>

namespace mirubo {
namespace {

// Lists the days in row order, so an ordering check can compare against a plain vector.
std::vector<int> Days(const DebitRows& rows) {
  std::vector<int> days;
  for (const DebitRow& row : rows) days.push_back(row.day);
  return days;
}

TEST(DebitTableTest, NewDebitsGoBelowEveryDebitOfTheSameOrAnEarlierDay) {
  DebitRows rows;
  EXPECT_EQ(PlaceDebitRow(&rows, 1, 25), 1);
  rows[0].minorItem = "first";
  // No row has day 10 or less, so row 2 becomes row 1 and the day-25 debit named "first" moves
  // down to row 2.
  EXPECT_EQ(PlaceDebitRow(&rows, 2, 10), 1);
  // Row 9 is beyond the debits, so it is a new debit; it goes below the last row with a day of 25
  // or less (row 2) and becomes row 3.
  EXPECT_EQ(PlaceDebitRow(&rows, 9, 25), 3);  // a row far below starts right under the last
  EXPECT_EQ(Days(rows), (std::vector<int>{10, 25, 25}));
  EXPECT_EQ(rows[1].minorItem, "first");
  EXPECT_EQ(PlaceDebitRow(&rows, 4, 1), 1);
  EXPECT_EQ(Days(rows), (std::vector<int>{1, 10, 25, 25}));
}

TEST(DebitTableTest, ChangingADayMovesTheDebitWithAllItsFields) {
  DebitRows rows;
  // Each call names the row one past the end and the days ascend, so every debit is appended.
  for (int day : {5, 28, 28, 30}) PlaceDebitRow(&rows, static_cast<int>(rows.size()) + 1, day);
  rows[0] = {5, "住居費", "家賃", "アパート", 60000, "銀行", 99};
  // Row 1 is taken out and placed below the last of the remaining rows (28, 28, 30) with a day of
  // 28 or less, which makes it row 3.
  EXPECT_EQ(PlaceDebitRow(&rows, 1, 28), 3);
  EXPECT_EQ(Days(rows), (std::vector<int>{28, 28, 28, 30}));
  const DebitRow moved{28, "住居費", "家賃", "アパート", 60000, "銀行", 99};
  EXPECT_EQ(rows[2].majorItem, moved.majorItem);
  EXPECT_EQ(rows[2].amount, moved.amount);
  EXPECT_EQ(rows[2].count, moved.count);
}

TEST(DebitTableTest, ATwentyFirstDebitIsRefused) {
  // All kDebitSlots rows have day 0.
  DebitRows rows(kDebitSlots);
  EXPECT_EQ(PlaceDebitRow(&rows, kDebitSlots + 1, 3), 0);
  EXPECT_EQ(rows.size(), static_cast<size_t>(kDebitSlots));
  // Every other row's day (0) is 3 or less, so the moved row goes to the bottom.
  EXPECT_EQ(PlaceDebitRow(&rows, 1, 3), kDebitSlots);  // an existing one still moves
}

TEST(DebitTableTest, CellsShowTheDebitAsTheGridLaysItOut) {
  DebitRows rows{{7, "住居費", "家賃", "", 1234567, "ミルボ", 99}, {31, "", "", "", 0, "", {}}};
  // The number is padded to 3 characters, the day and count to 4, and the amount is comma-grouped
  // and padded to 12.
  const char* first[] = {"  1", "   7", "住居費", "家賃", "", "   1,234,567", "ミルボ", "  99"};
  for (int c = 0; c < kDebitGridColumns; ++c) EXPECT_EQ(DebitCellText(rows, 1, c), first[c]);
  // An amount of 0 and a blank count both show as empty text.
  EXPECT_EQ(DebitCellText(rows, 2, kDebitAmountColumn), "");
  EXPECT_EQ(DebitCellText(rows, 2, kDebitCountColumn), "");
  EXPECT_EQ(DebitCellText(rows, 3, 0), "");
}

TEST(DebitTableTest, DeletingRemovesTheSelectedRowsClippedToTheDebits) {
  DebitRows rows;
  for (int day : {1, 2, 3, 4}) PlaceDebitRow(&rows, day, day);
  DeleteDebitRows(&rows, 2, 3);
  EXPECT_EQ(Days(rows), (std::vector<int>{1, 4}));
  // kDebitSlots is clipped to the two debits that remain.
  DeleteDebitRows(&rows, 1, kDebitSlots);  // the header selects every row
  EXPECT_TRUE(rows.empty());
}

TEST(DebitTableTest, ClosingRebuildsTheTableFromTheRows) {
  MasterRecord master;
  // A third slot left over from before; storing two rows must bring the count down to 2.
  master.debitCount = 3;
  master.debits[2].debitDay = 9;
  DebitRows rows = {{10, "住居費", "家賃", "ダイナースクラブカード", 12345, "ミルボ", 1},
                    {25, "通信費", "電話", "", 0, "銀行", {}}};
  StoreDebitTable(rows, &master);
  EXPECT_EQ(master.debitCount, 2);
  // The minor item keeps only what fits its 12-byte field.
  EXPECT_EQ(master.debits[0].minorItem, "ダイナースク");
  EXPECT_EQ(master.debits[0].amount, 12345);
  // A blank count is stored as 0.
  EXPECT_EQ(master.debits[1].remainingCount, 0);
  EXPECT_EQ(master.debits[1].destination, "銀行");
  EXPECT_EQ(LoadDebitRows(master).size(), 2u);
  EXPECT_EQ(LoadDebitRows(master)[0].count, 1);
}

TEST(DebitTableTest, BoxesTakeOnlyTheirRanges) {
  // "0" and "32" fall outside 1..31, and "a" is no number.
  for (const char* bad : {"0", "32", "a"}) EXPECT_FALSE(ParseDebitDay(bad)) << bad;
  EXPECT_EQ(ParseDebitDay("31"), 31);
  EXPECT_FALSE(ParseDebitCount("-1"));
  EXPECT_EQ(ParseDebitCount("0"), 0);
  EXPECT_EQ(ParseDebitCount("99"), 99);
}

TEST(DebitTableTest, DestinationsAreTheCashLedgerThenEveryAccount) {
  MasterRecord master;
  master.accountNames[0] = "銀行";
  const std::vector<std::string> items = DebitDestinations(master);
  // The cash destination followed by all fifteen account names, so the unnamed ones show up as
  // blank items.
  ASSERT_EQ(items.size(), 16u);
  EXPECT_EQ(items[0], "ミルボ");
  EXPECT_EQ(items[1], "銀行");
  EXPECT_EQ(items[15], "");
}

}  // namespace
}  // namespace mirubo
