/*
 * Checks the closing-day rule for debit dates across month and year ends, month-end closing, a
 * debit day the month lacks, and the old rule with no closing day. Also checks that the file
 * round-trips and rejects a card number out of range.
 */
#include "cards/card_closing_days.h"

#include <gtest/gtest.h>

#include "storage/temp_dir_for_test.h"

namespace mirubo {
namespace {

TEST(CardClosingDaysTest, DebitDatesAcrossMonthAndYearEnds) {
  struct Case {
    Date purchase;
    int closing;
    int months;  // 1: the next month, 2: the month after
    int debitDay;
    Date debit;
  };
  // Each row sets card index 2's debit day and month count. For example, 2026-05-16 closing on the
  // 15th moves to June, and one month later gives 2026-07-10. January 20 becomes February and then
  // March 31; 2027-12-20 becomes January 2028 and then February 29, since 2028 is a leap year.
  const Case cases[] = {
      // 15日締め翌月10日払い
      {{2026, 5, 14}, 15, 1, 10, {2026, 6, 10}},
      {{2026, 5, 15}, 15, 1, 10, {2026, 6, 10}},
      {{2026, 5, 16}, 15, 1, 10, {2026, 7, 10}},
      {{2026, 11, 16}, 15, 1, 10, {2027, 1, 10}},
      {{2026, 12, 14}, 15, 1, 10, {2027, 1, 10}},
      {{2026, 12, 16}, 15, 1, 10, {2027, 2, 10}},
      {{2026, 12, 31}, 15, 2, 27, {2027, 3, 27}},
      // month end: every purchase closes in its own month
      {{2026, 2, 28}, kMonthEndClosingDay, 1, 27, {2026, 3, 27}},
      {{2026, 12, 31}, kMonthEndClosingDay, 1, 27, {2027, 1, 27}},
      // a debit day the month lacks falls on its last day
      {{2026, 1, 20}, 15, 1, 31, {2026, 3, 31}},
      {{2027, 12, 20}, 15, 1, 31, {2028, 2, 29}},
      // no closing day: the old rule
      {{2026, 5, 16}, 0, 1, 10, {2026, 6, 10}},
      {{2026, 12, 16}, 0, 2, 10, {2027, 2, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.purchase.year) + "-" + std::to_string(c.purchase.month) + "-" +
                 std::to_string(c.purchase.day) + " closing " + std::to_string(c.closing));
    MasterRecord master;
    // Only card index 2 is set; the rest of the master stays at its defaults.
    master.cards[2].debitDay = static_cast<int16_t>(c.debitDay);
    master.cardDebitMonths[2] = static_cast<int16_t>(c.months);
    EXPECT_EQ(ComputeClosingDebitDate(c.purchase, master, 2, c.closing), c.debit);
  }
}

TEST(CardClosingDaysTest, FileKeepsOnlyTheCardsThatHaveOne) {
  TempDir dir;
  // Only cards 1 and 15 have a day, so the file shows both the number form and the month-end form
  // and has no other lines.
  CardClosingDays closing{};
  closing[0] = 15;
  closing[14] = kMonthEndClosingDay;
  FileChange change(dir.path());
  WriteCardClosingDays(&change, closing);
  CardClosingDays read{};
  // Read back through the same change, with nothing committed.
  ASSERT_TRUE(ReadCardClosingDays(change, &read).ok());
  EXPECT_EQ(read, closing);
  const std::vector<uint8_t>* bytes = nullptr;
  ASSERT_TRUE(change.View(kCardClosingDaysFileName, &bytes).ok());
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "card1=15\ncard15=末\n");

  FileChange damaged(dir.path());
  const std::string text = "card1=15\ncard16=3\n";
  damaged.Replace(kCardClosingDaysFileName, std::vector<uint8_t>(text.begin(), text.end()));
  const Status s = ReadCardClosingDays(damaged, &read);
  EXPECT_EQ(s.code(), Status::Code::kCorrupt);
  EXPECT_EQ(s.message(), "card_closing_days.txt: 2行目が読めません: card16=3");
}

}  // namespace
}  // namespace mirubo
