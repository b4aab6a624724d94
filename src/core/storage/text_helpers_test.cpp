/*
 * Table-driven tests of the text helpers: counting and cutting by code points, right alignment
 * that never cuts, fitting to display columns, comparing stored name fields, comma-grouped amounts
 * and bounded number parsing. Each table row runs under a SCOPED_TRACE that names its input, so a
 * failing row can be told apart from the others in the output.
 */
#include "storage/text_helpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace mirubo {
namespace {

TEST(TextHelpersTest, CharactersAreCountedAsCodePoints) {
  // In UTF-8 the two kanji take three bytes each, so the text is 9 bytes long but 5 characters; a
  // byte count would give 9 here.
  EXPECT_EQ(CharCount("食費ABC"), 5u);
  EXPECT_EQ(FirstChars("食費ABC", 3), "食費A");
  EXPECT_EQ(FirstChars("食費", 9), "食費");
  // Only the trailing blanks go; the blank between the two characters stays.
  EXPECT_EQ(TrimRight("食 費  "), "食 費");
}

TEST(TextHelpersTest, PadLeftRightAlignsAndNeverCuts) {
  struct Case {
    const char* text;
    int width;
    const char* expected;
  };
  // The second row shows that a text wider than the width comes back whole (13 characters in 9)
  // rather than being cut to fit.
  const Case cases[] = {
      {"1,234", 9, "    1,234"},
      {"1,234,567,890", 9, "1,234,567,890"},
      {"123", 3, "123"},
      {"", 3, "   "},
      {"食費", 4, "  食費"},  // full-width characters count one each
      {"5", 0, "5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width));
    EXPECT_EQ(PadLeft(c.text, c.width), c.expected);
  }
}

TEST(TextHelpersTest, FitColumnsPadsByDisplayColumns) {
  struct Case {
    const char* text;
    int columns;
    const char* expected;
  };
  // Worked widths: nine full-width characters take 18 columns, so 2 blanks reach 20; "ABC" in 4 is
  // exactly one column short and gets no padding, while in 6 it gets 3 blanks; "食費A" takes 2+2+1 =
  // 5 columns, so 3 blanks reach 8.
  const Case cases[] = {
      {"あいうえおかきくけ", 20, "あいうえおかきくけ  "},  // 18 columns + 2
      {"ABC", 4, "ABC"},                                   // one column short: no padding
      {"ABC", 6, "ABC   "},
      {"AB   ", 3, "AB"},           // trailing blanks go before counting
      {"", 4, "    "},              // empty head: the whole width
      {"ABCDEFG", 5, "ABCDE"},      // cut to n characters
      {"あいうえお", 3, "あいう"},  // cut by characters, even past the columns
      {"ｱｱ", 6, "ｱｱ  "},            // U+FF71 and below count two columns
      {"ｲｲ", 6, "ｲｲ    "},          // U+FF72 and above count one
      {"食費A", 8, "食費A   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.columns));
    EXPECT_EQ(FitColumns(c.text, c.columns), c.expected);
  }
}

TEST(TextHelpersTest, SameNameComparesFieldsAsTheFilesHoldThem) {
  using namespace std::string_literals;
  struct Case {
    std::string a;
    std::string b;
    int width;
    int expected;
  };
  // The width argument bounds the comparison: the 14-character pair differs only past the twelfth
  // character and counts as equal, while the pair differing in the twelfth character does not.
  const Case cases[] = {
      {std::string(12, '\0'), std::string(12, ' '), 12, 1},  // never written vs blank
      {"食費\0xyz"s, "食費    ", 12, 1},                     // stale bytes after the NUL
      {"食費", "食費 ", 12, 1},
      {"abc", "ABC", 12, 0},                        // case-sensitive
      {"Ａ", "A", 12, 0},                           // width-sensitive
      {"ABCDEFGHIJKLMN", "ABCDEFGHIJKLZZ", 12, 1},  // taken at the field width
      {"ABCDEFGHIJKL", "ABCDEFGHIJKM", 12, 0},
      {" 食費", "食費", 12, 0},  // leading blanks count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a + " / " + c.b);
    EXPECT_EQ(SameName(c.a, c.b, c.width), c.expected);
  }
}

TEST(TextHelpersTest, AmountsAreGroupedByThousands) {
  struct Case {
    int64_t amount;
    const char* amount_text;
    const char* total_text;
  };
  // The int64 minimum has no positive counterpart, so this row checks that its magnitude is still
  // grouped and printed in full.
  const Case cases[] = {
      {0, "", "0"},
      {7, "7", "7"},
      {999, "999", "999"},
      {1000, "1,000", "1,000"},
      {-1234, "-1,234", "-1,234"},
      {1234567, "1,234,567", "1,234,567"},
      {-100000, "-100,000", "-100,000"},
      {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808",
       "-9,223,372,036,854,775,808"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    EXPECT_EQ(AmountText(c.amount), c.amount_text);
    EXPECT_EQ(TotalText(c.amount), c.total_text);
  }
}

TEST(TextHelpersTest, NumberBoxesTakeWholeNumbersInTheirRange) {
  struct Case {
    const char* text;
    std::optional<int> day;    // 1..31
    std::optional<int> count;  // 0..99
  };
  // One text can pass one range and fail the other: "0" lies outside 1..31 but inside 0..99. The
  // 20-digit row must give nothing rather than wrapping to some in-range value.
  const Case cases[] = {
      {"1", 1, 1},
      {" 31 ", 31, 31},
      {"0", std::nullopt, 0},
      {"32", std::nullopt, 32},
      {"99", std::nullopt, 99},
      {"-1", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"a", std::nullopt, std::nullopt},
      {"1a", std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt},
      {"99999999999999999999", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseNumberInRange(c.text, 1, 31), c.day);
    EXPECT_EQ(ParseNumberInRange(c.text, 0, 99), c.count);
  }
}

}  // namespace
}  // namespace mirubo
