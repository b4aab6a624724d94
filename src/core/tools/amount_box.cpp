/*
 * Reads amounts typed into the amount box and formats numbers back to text. AsciiAt gives each
 * ASCII or full-width character one ASCII reading. ReadNumber builds an ASCII number string from
 * those readings and parses it with std::from_chars. The three public readers differ only in
 * grouping commas and in what may follow the number. AmountBoxModel keeps the open box's text,
 * parses it on 入力 through AmountInText, and on 入力 or close writes its last window place, converted
 * to twips, into the master record it refers to. Open must run first; until then PressInput and
 * Close do nothing.
 */
#include "tools/amount_box.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "session/window_position.h"

namespace mirubo {
namespace {

// One character of `text` at `pos` in its ASCII reading: full-width digits, sign, point and the
// ideographic space read as "0".."9", "-", "+", "." and " ". Sets `length` to the bytes it takes.
char AsciiAt(std::string_view text, size_t pos, size_t& length) {
  // Bytes are read as unsigned so that comparisons with 0x80 and above hold whatever the
  // signedness of char.
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  length = 1;
  if (byte(0) < 0x80) return text[pos];
  // A multi-byte character cut off by the end of the text reads '\0' with length 1. That value is
  // no digit, sign, point, comma or blank, so every caller stops there.
  if (pos + 3 > text.size()) return '\0';
  length = 3;
  if (byte(0) == 0xE3 && byte(1) == 0x80 && byte(2) == 0x80) return ' ';  // U+3000
  if (byte(0) == 0xEF && byte(1) == 0xBC) {
    const unsigned char c = byte(2);
    if (c >= 0x90 && c <= 0x99) return static_cast<char>('0' + (c - 0x90));  // U+FF10..FF19
    if (c == 0x8D) return '-';                                               // U+FF0D
    if (c == 0x8B) return '+';                                               // U+FF0B
    if (c == 0x8E) return '.';                                               // U+FF0E
    if (c == 0x8C) return ',';                                               // U+FF0C
  }
  if (byte(0) == 0xE2 && byte(1) == 0x88 && byte(2) == 0x92) return '-';  // U+2212
  // Any other character reads '\0', which likewise stops the scan.
  return '\0';
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// True when three digits follow at `pos` and no fourth one.
bool ThreeDigitsFollow(std::string_view text, size_t pos) {
  size_t length = 0;
  for (int i = 0; i < 3; ++i) {
    if (pos >= text.size()) return false;
    const char c = AsciiAt(text, pos, length);
    if (c < '0' || c > '9') return false;
    pos += length;
  }
  // Reaching the end after three digits ends the group, so "3,980" passes; "1,2345" fails on its
  // fourth digit.
  if (pos >= text.size()) return true;
  const char next = AsciiAt(text, pos, length);
  return next < '0' || next > '9';
}

size_t SkipBlanks(std::string_view text, size_t pos) {
  size_t length = 0;
  while (pos < text.size() && IsBlank(AsciiAt(text, pos, length))) pos += length;
  return pos;
}

// Reads the number starting at the first non-blank character; `end` is where reading stopped.
// With `grouping`, commas between groups of three digits in the whole part are read too ("3,980");
// a comma that does not stand so ends the number.
std::optional<double> ReadNumber(std::string_view text, size_t& end, bool grouping = false) {
  size_t pos = 0;
  size_t length = 0;
  while (pos < text.size() && IsBlank(AsciiAt(text, pos, length))) pos += length;
  std::string number;
  if (pos < text.size()) {
    const char c = AsciiAt(text, pos, length);
    // At most one sign is read. "-" is kept and "+" dropped; a sign with no digit after it yields
    // nothing.
    if (c == '-' || c == '+') {
      if (c == '-') number += '-';
      pos += length;
    }
  }
  std::string integer_digits;
  std::string fraction_digits;
  bool point = false;
  int groups_read = 0;   // commas read in the whole part
  size_t group_end = 0;  // whole-part digits before the last comma read
  while (pos < text.size()) {
    const char c = AsciiAt(text, pos, length);
    if (c >= '0' && c <= '9') {
      (point ? fraction_digits : integer_digits) += c;
    } else if (c == ',' && grouping && !point && !integer_digits.empty() &&
               (groups_read > 0 ? integer_digits.size() == group_end + 3
                                : integer_digits.size() <= 3) &&
               ThreeDigitsFollow(text, pos + length)) {
      // A comma is accepted only in grouping mode, before the point, after at least one digit,
      // with exactly three digits after it. Before the first comma there may be 1 to 3 digits;
      // since the last comma, exactly 3. Trace "1,234,567": the first comma follows 1 digit, so
      // group_end becomes 1; the second follows 4 digits, which is group_end + 3. In "1234,567"
      // the first comma follows 4 digits, so reading stops and the comma is left over.
      group_end = integer_digits.size();
      ++groups_read;
    } else if (c == '.' && !point) {
      // A second point ends the number: "1.2.3" reads 1.2.
      point = true;
    } else {
      break;
    }
    pos += length;
  }
  end = pos;
  if (integer_digits.empty() && fraction_digits.empty()) return std::nullopt;
  // An empty whole part becomes "0", so ".5" is parsed as "0.5". Leading zeros are kept, and
  // "0012" parses as 12.
  number += integer_digits.empty() ? "0" : integer_digits;
  if (!fraction_digits.empty()) number += "." + fraction_digits;
  double value = 0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  // from_chars fails here with result_out_of_range.
  if (result.ec != std::errc()) return std::nullopt;  // beyond the range of a double
  return value;
}

}  // namespace

std::optional<double> NumberAtStart(std::string_view text) {
  size_t end = 0;
  return ReadNumber(text, end);
}

std::optional<double> WholeTextNumber(std::string_view text) {
  size_t end = 0;
  const std::optional<double> value = ReadNumber(text, end);
  size_t length = 0;
  while (end < text.size() && IsBlank(AsciiAt(text, end, length))) end += length;
  // Nothing unless only blanks follow the number, so "8 8" and "8%" give nothing.
  if (end != text.size()) return std::nullopt;
  return value;
}

std::optional<double> AmountInText(std::string_view text) {
  size_t end = 0;
  const std::optional<double> value = ReadNumber(text, end, true);
  if (!value) return std::nullopt;
  end = SkipBlanks(text, end);
  constexpr std::string_view kYen = "円";
  // After blanks, one "円" may follow, then more blanks. kYen.size() is the byte length of its
  // encoding. Any other leftover refuses the text: "3980円" passes, while "12a" and "3," do not.
  if (text.substr(end, kYen.size()) == kYen) end = SkipBlanks(text, end + kYen.size());
  if (end != text.size()) return std::nullopt;
  return value;
}

std::string PlainDecimal(double value) {
  if (value == 0 || !std::isfinite(value)) return "0";
  const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
  // magnitude is the power of ten of the leading digit. 14 - magnitude decimals leave 15
  // significant digits, clamped to 0..10. Example: 1295.7 has magnitude 3, giving 10 decimals;
  // 1e15 has magnitude 15, giving 0; 1/3 has magnitude -1, giving 15, clamped to 10. For 1e-12 the
  // fixed output "0.0000000000" trims down to "0".
  const int decimals = std::clamp(14 - magnitude, 0, 10);
  // The longest fixed form of a finite double, about 309 whole digits plus a sign, a point and 10
  // decimals, fits in 400 bytes.
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  std::string text(buffer, result.ptr);
  if (text.find('.') != std::string::npos) {
    // Zeros are stripped only when there is a point, so the whole part of "1000" is kept.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  // A tiny negative value rounds to "-0.0000000000", which trims to "-0".
  if (text == "-0") text = "0";
  return text;
}

DentakuPlace DentakuPlaceInPixels(const MasterRecord& master, double dotsPerInch) {
  return {TwipsToPixels(master.calculatorLeft, dotsPerInch),
          TwipsToPixels(master.calculatorTop, dotsPerInch)};
}

void StoreDentakuPlace(MasterRecord& master, DentakuPlace pixels, double dotsPerInch) {
  const auto clamp16 = [](int twips) {
    // Twips beyond the int16_t range saturate at its minimum or maximum instead of wrapping.
    return static_cast<int16_t>(std::clamp<int>(twips, std::numeric_limits<int16_t>::min(),
                                                std::numeric_limits<int16_t>::max()));
  };
  master.calculatorLeft = clamp16(PixelsToTwips(pixels.x, dotsPerInch));
  master.calculatorTop = clamp16(PixelsToTwips(pixels.y, dotsPerInch));
}

AmountBoxModel::AmountBoxModel(MasterRecord& master) : master_(master) {}

void AmountBoxModel::Open(int64_t initialAmount) {
  text_ = std::to_string(initialAmount);
  selectionStart_ = 0;
  // At most the first 8 characters are selected, fewer for a shorter text: "0" selects 1.
  selectionLength_ = std::min<int>(8, static_cast<int>(text_.size()));
  open_ = true;
  // Cleared so that a reopened box does not report the previous amount.
  entered_.reset();
}

void AmountBoxModel::SetText(std::string text) { text_ = std::move(text); }

std::string AmountBoxModel::RefusalMessage() const {
  return std::string(kRefusal) + "\n「" + text_ +
         "」は金額として読めません。数字だけで入力して下さい（例：3980、3,980円）。";
}

void AmountBoxModel::SetWindowPlace(DentakuPlace pixels, double dotsPerInch) {
  place_ = pixels;
  dotsPerInch_ = dotsPerInch;
}

bool AmountBoxModel::PressInput() {
  if (!open_) return true;
  std::optional<double> amount = AmountInText(text_);
  // Only a text of nothing but blanks becomes 0. A non-blank text that does not read stays
  // refused.
  if (!amount && SkipBlanks(text_, 0) == text_.size()) amount = 0.0;
  if (!amount) return false;
  entered_ = amount;
  // The place is stored only on success. A refusal leaves the master record unchanged and the box
  // open.
  StorePlace();
  open_ = false;
  return true;
}

void AmountBoxModel::Close() {
  // Closing an already closed box stores nothing a second time.
  if (!open_) return;
  StorePlace();
  open_ = false;
}

void AmountBoxModel::StorePlace() {
  // Without a SetWindowPlace call, the master keeps its place. place_ is not cleared by Open, so a
  // reopened box stores the last place it was given.
  if (place_) StoreDentakuPlace(master_, *place_, dotsPerInch_);
}

}  // namespace mirubo
