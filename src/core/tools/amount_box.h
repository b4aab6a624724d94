#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "storage/records.h"

namespace mirubo {

// The number at the start of `text`: blanks are skipped, then an optional sign, digits and one
// decimal point are read until a character cannot continue the number ("12,345" reads 12, "5."
// reads 5). Full-width digits, sign, point and blanks read as their ASCII forms, as a Japanese
// input method types them. Nothing when no digit is found (a lone "-", letters, an empty text).
std::optional<double> NumberAtStart(std::string_view text);

// The value of `text` when the whole text, blanks around it aside, is one number; else nothing.
std::optional<double> WholeTextNumber(std::string_view text);

// The amount a user means by `text` in an amount box: the whole text, blanks around it aside, is
// one number whose whole part may be grouped by commas ("3,980", "１，２３４，５６７", "-1,000.5"),
// optionally followed by "円". Nothing for any other text ("3,98", "12a", "1,2345", "").
std::optional<double> AmountInText(std::string_view text);

// A number in plain decimal form: no exponent, no thousands separators, no trailing zeros or
// point, at most 15 significant digits and 10 decimals ("1295.7", "-5", "0").
std::string PlainDecimal(double value);

// Where the two amount windows open and what they store on closing: `Dentaku_Left` and
// `Dentaku_Top` of the master record, in twips, against window pixels at `dotsPerInch`.
struct DentakuPlace {
  int x = 0;
  int y = 0;
};
DentakuPlace DentakuPlaceInPixels(const MasterRecord& master, double dotsPerInch);
// Stores a window's place; values beyond the 16-bit fields are clamped.
void StoreDentakuPlace(MasterRecord& master, DentakuPlace pixels, double dotsPerInch);

// The amount box `Calculator2`: one text box with the initial amount and the 入力 button. Loaded
// afresh for every amount.
class AmountBoxModel {
 public:
  // The refusal of a text that is no amount: the box's own request, with what it could not read
  // and what it reads.
  static constexpr const char* kRefusal = "金額を入力して下さい";
  std::string RefusalMessage() const;

  explicit AmountBoxModel(MasterRecord& master);

  // Shows `initialAmount` as a whole number with its first 8 characters selected.
  void Open(int64_t initialAmount);
  // The user changed the text box.
  void SetText(std::string text);
  // The window now stands at `pixels`; stored in the master record when it closes.
  void SetWindowPlace(DentakuPlace pixels, double dotsPerInch);

  // 入力: the amount is the text read by AmountInText (an empty or blank text is 0); the window
  // stores its place and closes. A text that is no amount is refused: false, and the box stays
  // open with the text as it is, so the user sees what to mend (the window says kRefusal).
  [[nodiscard]] bool PressInput();
  // The close box: stores the place and closes without an amount.
  void Close();

  const std::string& text() const { return text_; }
  // The selection the text box opens with.
  int selectionStart() const { return selectionStart_; }
  int selectionLength() const { return selectionLength_; }
  bool isOpen() const { return open_; }
  // The amount handed over by 入力; nothing when the box was closed without it.
  std::optional<double> entered() const { return entered_; }

 private:
  void StorePlace();

  MasterRecord& master_;
  std::string text_;
  int selectionStart_ = 0;
  int selectionLength_ = 0;
  bool open_ = false;
  std::optional<double> entered_;
  std::optional<DentakuPlace> place_;
  double dotsPerInch_ = 96.0;
};

}  // namespace mirubo
