/*
 * Tests the number readers, PlainDecimal and AmountBoxModel against tables of inputs and expected
 * results. SCOPED_TRACE labels each case by its text. Each box test builds its own MasterRecord,
 * so the place stored on closing can be checked on it.
 */
#include "tools/amount_box.h"

#include <gtest/gtest.h>

#include <string>

namespace mirubo {
namespace {

TEST(NumberAtStartTest, ReadsLeadingNumber) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  // "12,345" reads 12 because NumberAtStart reads no grouping commas. "1.2.3" stops at its second
  // point. The full-width space, minus, digits and point in the last row read as their ASCII
  // forms.
  const Case cases[] = {
      {"12,345", 12},       {"  300", 300}, {"abc", std::nullopt}, {"", std::nullopt},
      {"-", std::nullopt},  {"5.", 5},      {".5", 0.5},           {"-12.5円", -12.5},
      {"1.2.3", 1.2},       {"+7", 7},      {"\t42 yen", 42},      {"１２３", 123},
      {"　－５．５", -5.5}, {"12 34", 12},  {"0012", 12},          {"x12", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NumberAtStart(c.text), c.value);
  }
}

TEST(NumberAtStartTest, WholeTextMustBeOneNumber) {
  EXPECT_EQ(WholeTextNumber(" 8 "), 8);
  EXPECT_EQ(WholeTextNumber("8.5"), 8.5);
  EXPECT_EQ(WholeTextNumber("8%"), std::nullopt);
  EXPECT_EQ(WholeTextNumber(""), std::nullopt);
  EXPECT_EQ(WholeTextNumber("8 8"), std::nullopt);
}

TEST(PlainDecimalTest, NoExponentNoNoise) {
  struct Case {
    double value;
    const char* text;
  };
  // 1234 * 1.05 is not exactly 1295.7 in binary; rounding to 15 significant digits removes the
  // noise. 1e-12 rounds to 0 at 10 decimals.
  const Case cases[] = {
      {5, "5"},
      {-5, "-5"},
      {0, "0"},
      {-0.0, "0"},
      {1234 * 1.05, "1295.7"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.3333333333"},
      {-2.0 / 3, "-0.6666666667"},
      {1e15, "1000000000000000"},
      {123456789012.34, "123456789012.34"},
      {1e-12, "0"},
      {2147483647, "2147483647"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(PlainDecimal(c.value), c.text);
  }
}

TEST(AmountBoxTest, OpensWithAmountAndFirstEightCharactersSelected) {
  MasterRecord master;
  AmountBoxModel box(master);
  box.Open(1234567890);
  EXPECT_EQ(box.text(), "1234567890");
  EXPECT_EQ(box.selectionStart(), 0);
  // "1234567890" has 10 characters, and only the first 8 are selected.
  EXPECT_EQ(box.selectionLength(), 8);
  box.Open(0);
  EXPECT_EQ(box.text(), "0");
  EXPECT_EQ(box.selectionLength(), 1);
  EXPECT_TRUE(box.isOpen());
}

TEST(AmountBoxTest, InputEntersTheAmountTheTextShows) {
  struct Case {
    const char* text;
    double entered;
  };
  for (const Case& c :
       {Case{"3,980", 3980}, Case{"12,345", 12345}, Case{"1,234,567", 1234567},
        Case{"１，２３４", 1234}, Case{"  300 ", 300}, Case{"3980円", 3980},
        Case{"-1,000.5", -1000.5}, Case{"1500.5", 1500.5}, Case{"", 0}, Case{"  ", 0}}) {
    SCOPED_TRACE(c.text);
    MasterRecord master;
    AmountBoxModel box(master);
    box.Open(999);
    box.SetText(c.text);
    EXPECT_TRUE(box.PressInput());
    EXPECT_EQ(box.entered(), c.entered);
    EXPECT_FALSE(box.isOpen());
  }
}

// A text that is no amount is never read as a smaller number: the box stays open with it.
TEST(AmountBoxTest, InputRefusesTextThatIsNoAmount) {
  // None of these is read as a shorter number. "3,98" has two digits after the comma, "1234,567"
  // has four before it, and "3,980," ends with a comma.
  for (const char* text : {"3,98", "39,80", "1,2345", "1234,567", ",980", "3,", "たくさん", "12a",
                           "1 2", "3,980,", "1,000.5.5"}) {
    SCOPED_TRACE(text);
    MasterRecord master;
    AmountBoxModel box(master);
    box.Open(999);
    box.SetText(text);
    EXPECT_FALSE(box.PressInput());
    EXPECT_TRUE(box.isOpen());
    EXPECT_FALSE(box.entered().has_value());
    // The refused text stays as typed, so the user can mend it.
    EXPECT_EQ(box.text(), text);
  }
}

TEST(AmountBoxTest, ClosingStoresPlaceAndEntersNothing) {
  MasterRecord master;
  AmountBoxModel box(master);
  box.Open(500);
  box.SetWindowPlace({40, 30}, 96);
  box.Close();
  EXPECT_FALSE(box.entered().has_value());
  EXPECT_FALSE(box.isOpen());
  // At 96 dpi a pixel is 15 twips, so 40 and 30 pixels become 600 and 450.
  EXPECT_EQ(master.calculatorLeft, 600);
  EXPECT_EQ(master.calculatorTop, 450);

  box.Open(500);
  box.SetWindowPlace({-10, 2}, 120);
  EXPECT_TRUE(box.PressInput());
  // At 120 dpi a pixel is 12 twips, so -10 and 2 become -120 and 24. The amount is the "500" that
  // Open put in the box.
  EXPECT_EQ(master.calculatorLeft, -120);
  EXPECT_EQ(master.calculatorTop, 24);
  EXPECT_EQ(box.entered(), 500);
}

TEST(DentakuPlaceTest, TwipsToPixelsAtScreenResolution) {
  MasterRecord master;
  master.calculatorLeft = 1500;
  master.calculatorTop = 3000;
  const DentakuPlace at96 = DentakuPlaceInPixels(master, 96);
  // 1500 twips is 100 pixels at 96 dpi. At 144 dpi, 10 twips per pixel, the same value is 150.
  EXPECT_EQ(at96.x, 100);
  EXPECT_EQ(at96.y, 200);
  const DentakuPlace at144 = DentakuPlaceInPixels(master, 144);
  EXPECT_EQ(at144.x, 150);
  EXPECT_EQ(at144.y, 300);
}

}  // namespace
}  // namespace mirubo
