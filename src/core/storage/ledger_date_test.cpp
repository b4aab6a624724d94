#include "storage/ledger_date.h"

#include <gtest/gtest.h>

namespace mirubo {
namespace {

TEST(ParseLedgerDateTest, BothFormsGiveTheSameKey) {
  const std::optional<Date> padded = ParseLedgerDate("1997年 3月 5日");
  const std::optional<Date> plain = ParseLedgerDate("1997年3月5日");
  ASSERT_TRUE(padded.has_value());
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(*padded, (Date{1997, 3, 5}));
  EXPECT_EQ(DateKey(*padded), 19970305);
  EXPECT_EQ(DateKey(*plain), 19970305);
}

TEST(ParseLedgerDateTest, TextsThatAreNoDateGiveNothing) {
  for (const char* text : {"", "EOF", "1997年3月", "1997年3月5", "年3月5日", "1997年月5日",
                           "1997年3月日", "1997年3月x5日", "1997年13月5日", "1997年3月32日",
                           "1997年0月5日", "19970年3月5日", "1997/3/5"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseLedgerDate(text).has_value());
  }
}

TEST(ParseLedgerDateTest, ADayTheMonthLacksIsKeptButNeverARealDay) {
  // Debit dates written for day 30 in February by older versions stay readable.
  const std::optional<Date> date = ParseLedgerDate("1997年2月30日");
  ASSERT_TRUE(date.has_value());
  EXPECT_EQ(DateKey(*date), 19970230);
}

TEST(LedgerDateTextTest, PlainAndPaddedFormsRoundTrip) {
  const Date date{1997, 3, 5};
  EXPECT_EQ(PlainDateText(date), "1997年3月5日");
  EXPECT_EQ(PaddedDateText(date), "1997年 3月 5日");
  EXPECT_EQ(PaddedDateText(Date{2001, 12, 31}), "2001年12月31日");
  EXPECT_EQ(DateFromKey(DateKey(Date{2001, 12, 31})), (Date{2001, 12, 31}));
  EXPECT_EQ(ParseLedgerDate(PaddedDateText(date)), date);
}

}  // namespace
}  // namespace mirubo
