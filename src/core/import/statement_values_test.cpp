/*
 * Table-driven tests for the statement value parsers and the statement CSV reader: each case pairs
 * an input with the date, amount, encoding or cells it must give, and SCOPED_TRACE names the
 * failing case. The date and amount tables hold accepted forms next to near misses that must give
 * nothing, such as a day the month lacks, a trailing letter or a fraction. The CSV tests are round
 * trips: text turned into CP932 or given a BOM must be detected as such and decoded back to the
 * same UTF-8 text.
 */
#include "import/statement_values.h"

#include <gtest/gtest.h>

#include "import/statement_csv.h"
#include "storage/text_field.h"

namespace mirubo {
namespace {

// Era years count from each era's start, so 令和8 is 2026 and 令和元 is 2019; 平成元年1月8日 and S64.1.7 fall
// on either side of one era change in 1989. 2026/2/29 gives nothing while 2028/2/29 is a date, so
// leap years are checked, and 20261314 fails on month 13.
TEST(StatementValuesTest, DatesInEveryFormBanksWrite) {
  struct Case {
    const char* text;
    std::optional<Date> date;
  };
  const Case cases[] = {
      {"2026/12/14", Date{2026, 12, 14}},
      {"2026/1/5", Date{2026, 1, 5}},
      {"2026-01-05", Date{2026, 1, 5}},
      {"2026.1.5", Date{2026, 1, 5}},
      {"20261214", Date{2026, 12, 14}},
      {"2026年12月14日", Date{2026, 12, 14}},
      {"２０２６／１２／１４", Date{2026, 12, 14}},
      {"R8.12.14", Date{2026, 12, 14}},
      {"r8/1/5", Date{2026, 1, 5}},
      {"令和8年12月14日", Date{2026, 12, 14}},
      {"令和元年5月1日", Date{2019, 5, 1}},
      {"Ｈ31.4.30", Date{2019, 4, 30}},
      {"平成元年1月8日", Date{1989, 1, 8}},
      {"S64.1.7", Date{1989, 1, 7}},
      {" 2026/12/14 ", Date{2026, 12, 14}},
      {"2026/2/29", std::nullopt},
      {"2028/2/29", Date{2028, 2, 29}},
      {"20261314", std::nullopt},
      {"2026/12", std::nullopt},
      {"2026/12/14x", std::nullopt},
      {"合計", std::nullopt},
      {"", std::nullopt},
      {"X8.12.14", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseStatementDate(c.text), c.date);
  }
  // The parts form takes an era year in the year cell, full-width digits and trailing 年, 月 and 日
  // marks; 2月30日 gives nothing because February has no 30th.
  EXPECT_EQ(ParseStatementDateParts("2026", "12", "14"), (Date{2026, 12, 14}));
  EXPECT_EQ(ParseStatementDateParts("令和8", "１", "５"), (Date{2026, 1, 5}));
  EXPECT_EQ(ParseStatementDateParts("2026年", "2月", "30日"), std::nullopt);
}

TEST(StatementValuesTest, AmountsWithGroupingSignsAndNegatives) {
  struct Case {
    const char* text;
    std::optional<int64_t> amount;
  };
  // A yen sign may stand before a minus ("￥-300"); a separator at either end ("1,", ",1") or a
  // bare sign gives nothing, and a decimal point is refused rather than rounded.
  const Case cases[] = {
      {"1234", 1234},        {"1,234", 1234},      {"１，２３４", 1234}, {"￥1,234", 1234},
      {"¥1234", 1234},       {"\\1,234", 1234},    {"1,234円", 1234},    {"-1,234", -1234},
      {"△1,234", -1234},     {"▲500", -500},       {"(300)", -300},      {"￥-300", -300},
      {"−42", -42},          {" 12 ", 12},         {"", std::nullopt},   {"1.5", std::nullopt},
      {"12a", std::nullopt}, {"1,", std::nullopt}, {",1", std::nullopt}, {"-", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseStatementAmount(c.text), c.amount);
  }
}

// Half-width katakana with its separate voiced mark becomes one full-width kana, and the
// ideographic space becomes an ASCII blank, so names typed in either width compare equal.
TEST(StatementValuesTest, NfkcMakesTheStoreNamesMeet) {
  EXPECT_EQ(NfkcText("ｱﾏｿﾞﾝ"), "アマゾン");
  EXPECT_EQ(NfkcText("ＡＭＡＺＯＮ　１２３"), "AMAZON 123");
}

// Detection is checked on the raw bytes and StatementText on their decoding: all three byte forms
// must come back as the same UTF-8 text, the BOM dropped.
TEST(StatementCsvTest, EncodingsAreDetected) {
  const std::string text = "日付,摘要\n2026/12/14,ｱﾏｿﾞﾝ\n";
  struct Case {
    const char* name;
    std::string bytes;
    StatementEncoding encoding;
  };
  const Case cases[] = {
      {"utf-8", text, StatementEncoding::kUtf8},
      {"utf-8 bom", "\xEF\xBB\xBF" + text, StatementEncoding::kUtf8Bom},
      {"cp932", EncodeCp932(text), StatementEncoding::kCp932},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DetectStatementEncoding(c.bytes), c.encoding);
    EXPECT_EQ(StatementText(c.bytes), text);
  }
}

TEST(StatementCsvTest, QuotedFieldsTabsAndLineEnds) {
  // One input covers a quoted comma, a doubled quote read as one quote, a line break kept inside a
  // quoted cell, CRLF line ends, a trailing empty cell, a blank line read as one empty cell and a
  // last line without a line end.
  const std::vector<StatementCells> rows =
      SplitStatementRows("a,\"1,234\",\"say \"\"hi\"\"\"\r\nb,\"two\nlines\",\r\n\nlast", ',');
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], (StatementCells{"a", "1,234", "say \"hi\""}));
  EXPECT_EQ(rows[1], (StatementCells{"b", "two\nlines", ""}));
  EXPECT_EQ(rows[2], (StatementCells{""}));
  EXPECT_EQ(rows[3], (StatementCells{"last"}));
  // Counted over the whole text the first input has two tabs and two commas yet tab wins, and in
  // the second, one of each gives comma; both results follow the first line alone.
  EXPECT_EQ(DetectSeparator("a\tb\tc,d\n1,2"), '\t');
  EXPECT_EQ(DetectSeparator("a,b\tc\n"), ',');
  EXPECT_EQ(SplitStatementRows("x\ty\n", '\t')[0], (StatementCells{"x", "y"}));
}

}  // namespace
}  // namespace mirubo
