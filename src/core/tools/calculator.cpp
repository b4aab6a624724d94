/*
 * A keypad calculator whose state is a display string plus flags. lastInput records the kind of
 * the last key ("NUMS" digits, "OPS" operator, "NEG" leading minus, "CE"), operandCount how many
 * numbers are held, and pendingOperator the operator waiting for its second number. Operate folds
 * the display into firstOperand once two numbers exist; PressInput finishes with "=", keeps whole
 * yen and leaves the amount in entered_. PressInput does nothing until BeginEntry sets shown_. The
 * place from SetWindowPlace is written to the master record on C, on input and on Close.
 */
#include "tools/calculator.h"

#include <charconv>
#include <cmath>

#include "session/dialogs.h"

namespace mirubo {
namespace {

constexpr char kInputError[] = "入力エラー！！";
constexpr char kDivisionByZero[] = "ゼロで割れません。";
constexpr char kCalculatorTitle[] = "電卓";

}  // namespace

std::string TaxRateText(float rate) {
  // Other rates use shortest fixed notation, e.g. 8.5f gives "8.5".
  if (!std::isfinite(rate) || rate == 0.0f) return "0";
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, rate, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

CalculatorModel::CalculatorModel(MasterRecord& master, Dialogs& dialogs)
    : master_(master), dialogs_(dialogs) {}

void CalculatorModel::BeginEntry(int64_t initialAmount) {
  shown_ = true;
  entered_.reset();
  ShowInitialAmount(initialAmount);
}

void CalculatorModel::ShowInitialAmount(int64_t initialAmount) {
  state_.display = std::to_string(initialAmount);
  state_.displayIsValue = true;
}

void CalculatorModel::PressDigit(int digit) {
  if (digit < 0 || digit > 9) return;
  const char d = static_cast<char>('0' + digit);
  // The first digit after an operator, a leading minus or a shown value starts a new number.
  if (state_.lastInput != "NUMS" || state_.displayIsValue) {
    state_.display = ".";
    state_.pointTyped = false;
  }
  if (state_.pointTyped) {
    state_.display += d;
  } else {
    // Before a point is typed, the display keeps a trailing point and each digit goes before it:
    // "1." then 2 gives "12.".
    state_.display = state_.display.substr(0, state_.display.find('.')) + d + ".";
  }
  // After a leading minus, the new number gets the sign: "1." becomes "-1.".
  if (state_.lastInput == "NEG") state_.display = "-" + state_.display;
  state_.lastInput = "NUMS";
  state_.displayIsValue = false;
}

void CalculatorModel::PressDecimal() {
  // Keeps the digits typed so far, e.g. "12." stays and later digits append to give "12.5".
  if (state_.lastInput == "NEG") {
    state_.display = "-0.";
  } else if (state_.lastInput != "NUMS" || state_.displayIsValue) {
    state_.display = "0.";
  }
  state_.pointTyped = true;
  state_.lastInput = "NUMS";
  state_.displayIsValue = false;
}

void CalculatorModel::PressOperator(std::string_view op) {
  for (std::string_view caption : kOperatorCaptions) {
    if (op == caption) {
      Operate(op);
      return;
    }
  }
}

bool CalculatorModel::Operate(std::string_view op) {
  bool succeeded = true;
  const std::string operand = state_.display;
  // The display counts as a new number only if digits were typed since the last operator, so two
  // operators in a row count it once.
  if (state_.lastInput == "NUMS") ++state_.operandCount;

  if (state_.operandCount == 0) {
    // With no number yet, "-" becomes the sign of the first one.
    if (op == "-" && state_.lastInput != "NEG") {
      state_.display = "-" + state_.display;
      state_.lastInput = "NEG";
    }
  } else if (state_.operandCount == 1) {
    state_.firstOperand = NumberAtStart(state_.display);
    // A "-" right after an operator, but not after "=", starts a negative second number.
    if (op == "-" && state_.lastInput != "NUMS" && state_.pendingOperator != "=") {
      state_.display = "-";
      state_.lastInput = "NEG";
    }
  } else {
    state_.secondOperand = NumberAtStart(operand);
    const std::optional<double> first = state_.firstOperand;
    const std::optional<double> second = state_.secondOperand;
    const std::string& pending = state_.pendingOperator;
    bool failed = false;
    // After "=", a newly typed number replaces the result.
    if (pending == "=") {
      state_.firstOperand = second;
      failed = !second;
    } else if (pending != " ") {
      if (!first || !second) {
        failed = true;
      } else if (pending == "+") {
        state_.firstOperand = *first + *second;
      } else if (pending == "-") {
        state_.firstOperand = *first - *second;
      } else if (pending == "X") {
        state_.firstOperand = *first * *second;
      } else if (*second == 0) {
        dialogs_.Message(kDivisionByZero, kCalculatorTitle, Dialogs::Buttons::kOk,
                         Dialogs::Icon::kExclamation);
        succeeded = false;
      } else {
        state_.firstOperand = *first / *second;
      }
    }
    // A result beyond the range of a double cannot be shown or entered either.
    if (failed || (state_.firstOperand && !std::isfinite(*state_.firstOperand))) {
      state_.firstOperand = 0.0;
      state_.secondOperand = 0.0;
      ShowError();
      succeeded = false;
    }
    // Example: 12 + 3 then "=" gives firstOperand 15, display "15", one number held and "="
    // pending.
    state_.display = PlainDecimal(state_.firstOperand.value_or(0.0));
    state_.operandCount = 1;
  }

  // After a leading minus the pending operator stays, so the minus is not taken as one.
  if (state_.lastInput != "NEG") {
    state_.lastInput = "OPS";
    state_.pendingOperator = std::string(op);
  }
  state_.displayIsValue = false;
  return succeeded;
}

void CalculatorModel::PressC() {
  state_.display = "0.";
  state_.firstOperand = 0.0;
  state_.secondOperand = 0.0;
  StorePlace();
  Reset();
}

void CalculatorModel::PressCE() {
  state_.display = "0.";
  state_.pointTyped = false;
  // "CE" is not "NUMS", so the cleared display is not counted as a number until digits are typed;
  // operands and the pending operator stay.
  state_.lastInput = "CE";
  state_.displayIsValue = false;
}

void CalculatorModel::PressTax() {
  const std::optional<double> value = NumberAtStart(state_.display);
  if (!value) {
    ShowError();
    return;
  }
  // The rate is read back from its text, e.g. rate 10 turns 1000 into 1100.
  const double rate = NumberAtStart(TaxRateText(master_.consumptionTaxRate)).value_or(0.0);
  const double taxed = *value * (1 + rate / 100);
  if (!std::isfinite(taxed)) {
    ShowError();
    return;
  }
  state_.display = PlainDecimal(taxed);
  state_.displayIsValue = true;
}

void CalculatorModel::PressInput() {
  if (!shown_) return;
  if (!NumberAtStart(state_.display)) {
    ShowError();
    return;
  }
  // On a failed step, such as division by zero, the calculator stays open for correction.
  if (!Operate("=")) return;
  // Drops the fraction: whole yen, cut toward zero for amounts with at most two decimals.
  const double scaled = NumberAtStart(state_.display).value_or(0.0) * 100;
  state_.display = PlainDecimal((scaled - std::fmod(std::nearbyint(scaled), 100.0)) / 100);
  entered_ = NumberAtStart(state_.display).value_or(0.0);
  StorePlace();
  state_.display = "0";
  // Further keys are ignored until BeginEntry.
  shown_ = false;
}

void CalculatorModel::TypeCharacter(char c) {
  switch (c) {
    case '+':
    case '-':
    case '/':
    case '=':
      // Passed as a one-character view; PressOperator ignores anything that is not in
      // kOperatorCaptions.
      PressOperator(std::string_view(&c, 1));
      break;
    case 'X':
    case 'x':
    case '*':
      PressOperator("X");
      break;
    case '.':
      PressDecimal();
      break;
    case '\x1b':
      PressCE();
      break;
    case 'C':
    case 'c':
      PressC();
      break;
    case '%':
      PressTax();
      break;
    case '\r':
    case '\n':
      PressInput();
      break;
    default:
      if (c >= '0' && c <= '9') PressDigit(c - '0');
      break;
  }
}

void CalculatorModel::SetWindowPlace(DentakuPlace pixels, double dotsPerInch) {
  place_ = pixels;
  dotsPerInch_ = dotsPerInch;
}

void CalculatorModel::Close() {
  StorePlace();
  // entered_ is kept, so the amount survives Close.
  state_ = CalculatorState{};
  shown_ = false;
}

void CalculatorModel::Reset() {
  // The display and operands are left as they are; PressC clears them first.
  state_.pointTyped = false;
  state_.operandCount = 0;
  state_.lastInput = "NONE";
  state_.pendingOperator = " ";
  state_.displayIsValue = false;
}

void CalculatorModel::StorePlace() {
  // Nothing is stored until SetWindowPlace has given a place.
  if (place_) StoreDentakuPlace(master_, *place_, dotsPerInch_);
}

void CalculatorModel::ShowError() {
  dialogs_.Message(kInputError, "", Dialogs::Buttons::kOk, Dialogs::Icon::kNone);
}

}  // namespace mirubo
