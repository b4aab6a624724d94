/*
 * Tests the calculator model through key sequences typed one character at a time. It uses a master
 * record with a 5% tax rate and scripted dialogs that record each message. The tests cover display
 * formatting, operator chaining, tax and 入力, state carried between uses, and failures. They also
 * check the window place stored in the master record.
 */
#include "tools/calculator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/scripted_dialogs.h"

namespace mirubo {
namespace {

// Keys as typed on the keyboard: "%" is 税, "E" stands for Escape (CE), "\r" for Enter (入力).
void Type(CalculatorModel& calculator, const std::string& keys) {
  // 'E' becomes the Escape character so the case strings stay printable, so a letter E itself
  // cannot be typed through this helper.
  for (char c : keys) calculator.TypeCharacter(c == 'E' ? '\x1b' : c);
}

class CalculatorTest : public ::testing::Test {
 protected:
  // A rate of 5 gives the tax results the cases expect, for example 1000 becomes 1050.
  CalculatorTest() { master.consumptionTaxRate = 5.0f; }

  MasterRecord master;
  ScriptedDialogs dialogs;
  // Declared after master and dialogs because it keeps references to both, and members are built
  // in declaration order.
  CalculatorModel calculator{master, dialogs};
};

struct KeyCase {
  const char* name;
  int64_t initialAmount;
  const char* keys;
  const char* display;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.name << ": \"" << c.keys << "\" from " << c.initialAmount << " shows \"" << c.display
      << "\"";
}

class CalculatorKeysTest : public CalculatorTest, public ::testing::WithParamInterface<KeyCase> {};

// Each case on a freshly opened calculator; no message is expected.
TEST_P(CalculatorKeysTest, ShowsDisplay) {
  const KeyCase& c = GetParam();
  calculator.BeginEntry(c.initialAmount);
  Type(calculator, c.keys);
  EXPECT_EQ(calculator.Readout(), c.display);
  EXPECT_TRUE(dialogs.messages.empty());
}

// A typed number keeps its trailing point, as in "123.", while results and shown amounts do not.
// In "2+3X4=" each operator completes the previous one from left to right: 5 × 4 = 20. Tax on 1234
// at 5% keeps its fraction, 1295.7. On a first use the initial 300 is no operand, so "+5=" shows
// "5.".
const KeyCase kKeyCases[] = {
    {"DigitsKeepTrailingPoint", 0, "123", "123."},
    {"InitialAmountWithoutPoint", 12345, "", "12345"},
    {"FirstDigitReplacesInitialZero", 0, "7", "7."},
    {"Addition", 0, "2+3=", "5"},
    {"RepeatedEqualsKeepsResult", 0, "2+3==", "5"},
    {"MinusAfterOperatorStartsNegativeOperand", 0, "5+-3=", "2"},
    {"ChainedOperatorsApplyInOrder", 0, "2+3X4=", "20"},
    {"KeyboardTimesAliases", 0, "2x3*4=", "24"},
    {"SecondPointIgnored", 0, "1.5.2", "1.52"},
    {"PointStartsZero", 0, ".5", "0.5"},
    {"InitialAmountIsNoOperandOnFirstUse", 300, "+5=", "5."},
    {"LeadingMinusOnFirstUse", 300, "-5", "-5."},
    {"NegativePoint", 0, "-.5", "-0.5"},
    {"ResultsWithoutBinaryNoise", 0, ".1+.2=", "0.3"},
    {"DivisionShowsTenDecimals", 0, "10/3=", "3.3333333333"},
    {"ResultKeepsFullPrecision", 0, "1/3X3=", "1"},
    {"TaxAtFivePercent", 0, "1000%", "1050"},
    {"TaxKeepsFraction", 0, "1234%", "1295.7"},
    {"DigitAfterTaxStartsNewNumber", 0, "1000%7", "7."},
    {"PointAfterTaxStartsNewNumber", 0, "1.5%.7", "0.7"},
    {"OperatorTakesTaxedValue", 0, "1000%+7=", "1057"},
    {"TaxOnInitialAmount", 2000, "%", "2100"},
    {"ClearEntryKeepsPendingOperation", 0, "2+9E3=", "5"},
    {"ClearStartsAfresh", 0, "2+3C4=", "4."},
    {"OtherCharactersIgnored", 0, "1a2 #", "12."},
};

// Each case's name becomes its test name, so names must stay unique and valid as identifiers.
INSTANTIATE_TEST_SUITE_P(Keys, CalculatorKeysTest, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// After the division by zero the display falls back to the left operand 10, and the next operation
// continues from it: 10 + 5 = 15.
TEST_F(CalculatorTest, DivisionByZeroWarnsAndKeepsLeftOperand) {
  calculator.BeginEntry(0);
  Type(calculator, "10/0=");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "ゼロで割れません。");
  EXPECT_EQ(dialogs.messages[0].title, "電卓");
  EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::kExclamation);
  EXPECT_EQ(calculator.Readout(), "10");
  Type(calculator, "+5=");
  EXPECT_EQ(calculator.Readout(), "15");
}

TEST_F(CalculatorTest, InputHandsOverWholeYenAndHides) {
  struct Case {
    const char* keys;
    double entered;
  };
  // 入力 drops the fraction toward zero: 1295.7 becomes 1295, and -1050.75 becomes -1050. A bare
  // Enter on a fresh 0 hands over 0. Each case builds a fresh model so that no state carries over.
  for (const Case& c : {Case{"1000%\r", 1050}, Case{"1234%\r", 1295}, Case{"2+3\r", 5},
                        Case{"-1050.75\r", -1050}, Case{"\r", 0}}) {
    SCOPED_TRACE(c.keys);
    CalculatorModel fresh(master, dialogs);
    fresh.BeginEntry(0);
    Type(fresh, c.keys);
    EXPECT_EQ(fresh.entered(), c.entered);
    EXPECT_FALSE(fresh.isShown());
    EXPECT_EQ(fresh.Readout(), "0");
  }
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(CalculatorTest, InputOfInitialAmountEntersIt) {
  calculator.BeginEntry(12345);
  calculator.PressInput();
  EXPECT_EQ(calculator.entered(), 12345);
}

// After a use in which a number was typed, one operand and "=" are left over, so the next use's
// first operator takes the shown amount as its left operand.
TEST_F(CalculatorTest, LaterUseCarriesStateOver) {
  for (const auto& [keys, display] : {std::pair{"+5=", "305"}, std::pair{"-5=", "295"}}) {
    SCOPED_TRACE(keys);
    calculator.BeginEntry(0);
    Type(calculator, "12\r");
    ASSERT_EQ(calculator.entered(), 12);
    calculator.BeginEntry(300);
    EXPECT_EQ(calculator.Readout(), "300");
    // BeginEntry forgets the amount handed over in the previous use.
    EXPECT_FALSE(calculator.entered().has_value());
    Type(calculator, keys);
    EXPECT_EQ(calculator.Readout(), display);
    calculator.PressInput();
  }
}

// Close unloads the model. The following use treats the initial 300 as no operand again, as on a
// first use.
TEST_F(CalculatorTest, ClosingStartsTheNextUseAfresh) {
  calculator.BeginEntry(0);
  Type(calculator, "12\r");
  calculator.BeginEntry(300);
  calculator.Close();
  EXPECT_FALSE(calculator.isShown());
  EXPECT_FALSE(calculator.entered().has_value());
  calculator.BeginEntry(300);
  Type(calculator, "+5=");
  EXPECT_EQ(calculator.Readout(), "5.");
}

// A display holding only a minus sign has no number: 入力 and 税 refuse it and the user can go
// on typing the negative operand.
TEST_F(CalculatorTest, LoneMinusIsRefusedAndStaysUsable) {
  calculator.BeginEntry(0);
  // 入力 and 税 each show one input-error message, with no title and no icon.
  Type(calculator, "5+-\r%");
  EXPECT_EQ(dialogs.MessageTexts(), (std::vector<std::string>{"入力エラー！！", "入力エラー！！"}));
  EXPECT_EQ(dialogs.messages[0].title, "");
  EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::kNone);
  EXPECT_TRUE(calculator.isShown());
  EXPECT_FALSE(calculator.entered().has_value());
  EXPECT_EQ(calculator.Readout(), "-");
  // Typing 3 completes the negative operand, so 5 + -3 is handed over as 2.
  Type(calculator, "3\r");
  EXPECT_EQ(calculator.entered(), 2);
}

// An operator taken while the display held only "-" leaves no left operand: the next operation
// fails, both operands become 0, and 入力 enters nothing.
TEST_F(CalculatorTest, OperationWithoutNumberFailsToZero) {
  calculator.BeginEntry(0);
  // The second "+" is taken while the display holds only "-", so the left operand is left empty
  // and "=" fails.
  Type(calculator, "5+-+3=");
  EXPECT_EQ(dialogs.MessageTexts(), std::vector<std::string>{"入力エラー！！"});
  EXPECT_EQ(calculator.Readout(), "0");
  EXPECT_EQ(calculator.state().firstOperand, 0.0);

  Type(calculator, "5+-+3\r");
  EXPECT_EQ(dialogs.messages.size(), 2u);
  EXPECT_TRUE(calculator.isShown());
  EXPECT_FALSE(calculator.entered().has_value());
}

TEST_F(CalculatorTest, DivisionByZeroInInputEntersNothing) {
  calculator.BeginEntry(0);
  Type(calculator, "10/0\r");
  EXPECT_EQ(dialogs.MessageTexts(), std::vector<std::string>{"ゼロで割れません。"});
  EXPECT_TRUE(calculator.isShown());
  EXPECT_EQ(calculator.Readout(), "10");
  // A second 入力 hands over the 10 left on the display after the failed division.
  calculator.PressInput();
  EXPECT_EQ(calculator.entered(), 10);
}

TEST_F(CalculatorTest, TaxUsesStoredRate) {
  // A rate of 0.1 adds 1 to 1000, and 0 leaves 1000 unchanged. Each BeginEntry(1000) replaces the
  // display, so the loop rounds do not stack.
  for (const auto& [rate, display] : {std::pair{8.0f, "1080"}, std::pair{0.1f, "1001"},
                                      std::pair{0.0f, "1000"}, std::pair{10.0f, "1100"}}) {
    SCOPED_TRACE(rate);
    master.consumptionTaxRate = rate;
    calculator.BeginEntry(1000);
    calculator.PressTax();
    EXPECT_EQ(calculator.Readout(), display);
  }
}

TEST_F(CalculatorTest, StoresWindowPlaceOnClearInputAndClose) {
  calculator.BeginEntry(0);
  // At 96 dpi each pixel counts 15: 10 → 150 and 20 → 300.
  calculator.SetWindowPlace({10, 20}, 96);
  calculator.PressC();
  EXPECT_EQ(master.calculatorLeft, 150);
  EXPECT_EQ(master.calculatorTop, 300);

  // At 192 dpi each pixel counts 7.5, so {20, 40} gives the same 150 and 300.
  calculator.SetWindowPlace({20, 40}, 192);
  calculator.PressInput();
  EXPECT_EQ(master.calculatorLeft, 150);
  EXPECT_EQ(master.calculatorTop, 300);

  calculator.BeginEntry(0);
  // 30 → 450 and 5000 → 75000. The top is stored as 32767 because 75000 does not fit in the 16-bit
  // field.
  calculator.SetWindowPlace({30, 5000}, 96);
  calculator.Close();
  EXPECT_EQ(master.calculatorLeft, 450);
  EXPECT_EQ(master.calculatorTop, 32767);
}

// Whole rates show no point, and 8.1f shows as "8.1" rather than its nearest float digits.
TEST(TaxRateTextTest, ShortestDecimal) {
  EXPECT_EQ(TaxRateText(8.0f), "8");
  EXPECT_EQ(TaxRateText(8.1f), "8.1");
  EXPECT_EQ(TaxRateText(0.0f), "0");
  EXPECT_EQ(TaxRateText(12.5f), "12.5");
}

}  // namespace
}  // namespace mirubo
