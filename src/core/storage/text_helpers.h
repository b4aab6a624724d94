#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Text helpers on fixed-width fields, used by every screen and export. Lengths count characters
// (Unicode code points), as the screens lay them out.
namespace mirubo {

size_t CharCount(std::string_view utf8);
// The first n characters.
std::string FirstChars(std::string_view utf8, size_t n);
std::string TrimRight(std::string_view text);  // trailing blanks (U+0020) removed
std::string Trim(std::string_view text);       // leading and trailing blanks removed
std::string_view TrimmedView(std::string_view text);  // the same, without a copy

// Blanks before `text` up to `width` characters; a longer text comes back unchanged.
std::string PadLeft(std::string_view text, int width);

// Lays `text` out in n display columns: half-width characters take one column, the rest two; a
// padding of exactly one column is not added.
std::string FitColumns(std::string_view text, int n);

// 1 when both texts are equal once cut at their first NUL and right-trimmed; else 0.
int SameName(std::string_view a, std::string_view b, int n);

// The whole number a box holds when it lies in low..high: decimal digits with an optional minus
// sign, blanks around them ignored. Nothing for any other text or a number outside the range.
std::optional<int> ParseNumberInRange(std::string_view text, int low, int high);

// Comma-grouped amount, "-" for negatives; zero gives an empty text.
std::string AmountText(int64_t amount);

// Comma-grouped amount where zero gives "0" (totals).
std::string TotalText(int64_t amount);

}  // namespace mirubo
