/*
 * Tests both date text forms against the parser, the text writers and the key. It then checks that
 * every byte-level reader of a stored field agrees with parsing the decoded text, over fixed
 * samples and 20000 randomly assembled fields.
 */
#include "storage/ledger_date.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "storage/text_field.h"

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

// Among these, "19970年3月5日" fails on its fifth year digit and "1997年3月x5日" on the letter before
// the day.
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
  // The key 20011231 splits back into the same year, month and day.
  EXPECT_EQ(DateFromKey(DateKey(Date{2001, 12, 31})), (Date{2001, 12, 31}));
  EXPECT_EQ(ParseLedgerDate(PaddedDateText(date)), date);
}

TEST(PaddedDateKeyTest, ReadsThePaddedFormFromItsPlaces) {
  const auto key = [](const std::string& text) {
    // The padded text encodes to 14 bytes (four digits, then five two-byte parts), and two blanks
    // pad the field to the 16 bytes passed.
    const std::string field = EncodeCp932(text) + std::string(2, ' ');
    return PaddedDateKey(reinterpret_cast<const uint8_t*>(field.data()), 16);
  };
  EXPECT_EQ(key("1997年 3月 5日"), 19970305);
  EXPECT_EQ(key("2001年12月31日"), 20011231);
  // In the plain form the month digit sits at byte 6 and 月 at bytes 7 and 8, so the fixed check
  // for 月 at bytes 8 and 9 refuses it.
  EXPECT_EQ(key("1997年3月5日  "), std::nullopt);  // read by the general reader
  EXPECT_EQ(key("1997年 0月 5日"), std::nullopt);
}

// The field reader must read every stored field exactly as decoding it first does: fields built
// from the pieces a date is made of, cut and shuffled, with stray lead bytes, NULs and blanks.
// The year read ahead of a field, and the date read from the padded form's places, agree with the
// date read whole.
TEST(ParseLedgerDateFieldTest, ReadsEveryFieldAsTheDecodedTextReads) {
  // CP932 bytes.
  const std::vector<std::string> pieces = {"1997",
                                           "2",
                                           "12",
                                           " ",
                                           "  3",
                                           "0",
                                           "31",
                                           "32",
                                           "12345",
                                           EncodeCp932("年"),
                                           EncodeCp932("月"),
                                           EncodeCp932("日"),
                                           "x",
                                           "\x94",
                                           "\x8C",
                                           "\x93",
                                           "\x4E",
                                           "\x81\x94\x4E",
                                           std::string(1, '\0'),
                                           EncodeCp932("食費"),
                                           "\xFD"};
  // A fixed seed makes every run repeat the same fields.
  std::mt19937 random(12);
  const auto check = [](const std::string& field) {
    std::vector<uint8_t> bytes(field.begin(), field.end());
    // Each field is read at full width and one byte shorter, so a double-byte mark cut in half at
    // the end is tested too; an empty field is read at width 0 twice.
    for (const size_t width : {bytes.size(), bytes.size() > 0 ? bytes.size() - 1 : 0}) {
      const std::optional<Date> decoded = ParseLedgerDate(DecodeTextField(bytes.data(), width));
      EXPECT_EQ(ParseLedgerDateField(bytes.data(), width), decoded)
          << "field of " << width << " bytes: " << field;
      // The year read ahead is compared only when the whole field reads as a date.
      if (const std::optional<int> year = LeadingYear(bytes.data(), width); year && decoded) {
        EXPECT_EQ(*year, decoded->year) << field;
      }
      // Any key read from the fixed places must come with a date read whole, and must equal that
      // date's key.
      if (const std::optional<int32_t> key = PaddedDateKey(bytes.data(), width)) {
        ASSERT_TRUE(decoded.has_value()) << field;
        EXPECT_EQ(*key, DateKey(*decoded)) << field;
      }
    }
  };
  for (const char* text :
       {"1997年 3月 5日", "1997年3 月5 日", "1997年03月 0日", "1997年13月 5日",
        "1997年 3月 5日\0\x81", "1997年1 2月31日", "1997年3月5日", "2001年12月31日",
        "1997年2月30日  ", "1997年3月5日\0\x81", "1997年3月x5日", "19970年3月5日"}) {
    check(EncodeCp932(text));
  }
  for (int round = 0; round < 20000; ++round) {
    std::string field;
    // Zero to seven pieces, so empty fields and fields made only of pieces both occur.
    const int count = static_cast<int>(random() % 8);
    for (int k = 0; k < count; ++k) field += pieces[random() % pieces.size()];
    // Two rounds in three start from a valid year and month, plain or padded, so the random pieces
    // reach the day part.
    if (round % 3 == 0) field = "1997" + EncodeCp932("年") + "3" + EncodeCp932("月") + field;
    if (round % 3 == 1) field = "1997" + EncodeCp932("年") + " 3" + EncodeCp932("月") + field;
    check(field);
  }
}

}  // namespace
}  // namespace mirubo
