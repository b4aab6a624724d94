#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "storage/records.h"
#include "tools/amount_box.h"

namespace mirubo {

class Dialogs;

// What the calculator remembers between keys, and between uses while its window stays loaded.
struct CalculatorState {
  // What the display shows: while a number is typed without a point, its digits and a point.
  std::string display = "0.";
  // The accumulated left operand; nothing when it was taken from a display without a number (a
  // lone "-"), which makes the next operation fail.
  std::optional<double> firstOperand = 0.0;
  // The right operand of the operation being completed.
  std::optional<double> secondOperand = 0.0;
  // "+", "-", "X", "/", "=", or " " for none.
  std::string pendingOperator = " ";
  int operandCount = 0;  // operands entered since the last result, 0 to 2
  // "NONE", "NUMS" (digits or point), "OPS" (an operator), "NEG" (a minus that starts a negative
  // number), "CE" (clear entry).
  std::string lastInput = "NONE";
  bool pointTyped = false;
  // The display holds a shown value (the initial amount or a taxed amount) rather than a number
  // being typed, so the next digit or point starts a new number.
  bool displayIsValue = false;
};

// The captions of the operator buttons `Operator_0` to `Operator_4`.
inline constexpr std::array<std::string_view, 5> kOperatorCaptions = {"/", "+", "X", "-", "="};

// The calculator `Calculator`: a four-function pocket calculator with a consumption-tax key. It
// reads the tax rate from the master record and stores its window place there (`Dentaku_Top`,
// `Dentaku_Left`); its messages go through `dialogs`.
class CalculatorModel {
 public:
  CalculatorModel(MasterRecord& master, Dialogs& dialogs);

  // Shows the window for one amount: the display holds `initialAmount` as a whole number.
  void BeginEntry(int64_t initialAmount);
  void ShowInitialAmount(int64_t initialAmount);

  void PressDigit(int digit);
  void PressDecimal();
  // `op` is one of kOperatorCaptions; anything else is ignored.
  void PressOperator(std::string_view op);
  void PressC();
  void PressCE();
  void PressTax();
  // 入力: completes the calculation as "=" does, drops the fraction and hands the amount over;
  // the window is then hidden with its state kept, the display reset to "0". When the display
  // holds no number or the calculation fails, nothing is handed over and the window stays.
  void PressInput();
  // A typed character: operators, digits, ".", Escape (CE), "C"/"c", "%" (税), Enter (入力);
  // every other character is ignored.
  void TypeCharacter(char c);

  // The window now stands at `pixels`; stored in the master record by C, 入力 and closing.
  void SetWindowPlace(DentakuPlace pixels, double dotsPerInch);
  // The close box: stores the window place, hands nothing over and unloads the calculator, so
  // the next use starts afresh.
  void Close();

  const CalculatorState& state() const { return state_; }
  const std::string& Readout() const { return state_.display; }
  bool isShown() const { return shown_; }
  // The amount handed over by the last 入力 of this use; nothing until then.
  std::optional<double> entered() const { return entered_; }

 private:
  // Runs one operator step; false when it failed (a division by zero or a text without number).
  bool Operate(std::string_view op);
  void Reset();
  void StorePlace();
  void ShowError();

  MasterRecord& master_;
  Dialogs& dialogs_;
  CalculatorState state_;
  bool shown_ = false;
  std::optional<double> entered_;
  std::optional<DentakuPlace> place_;
  double dotsPerInch_ = 96.0;
};

// The consumption-tax rate of the master record as the settings show it: the shortest decimal
// that reads back as the stored 4-byte value (8 rather than 8.0, 8.1 rather than 8.10000038).
std::string TaxRateText(float rate);

}  // namespace mirubo
