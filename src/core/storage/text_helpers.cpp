#include "storage/text_helpers.h"

#include <vector>

namespace mirubo {
namespace {

// Length in bytes of the UTF-8 sequence that starts with `lead`; a stray continuation byte or an
// invalid lead counts as one byte so that damaged text still advances.
size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF7) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

// The code points of `utf8`, one per character; a malformed sequence becomes U+FFFD.
std::vector<char32_t> CodePoints(std::string_view utf8) {
  std::vector<char32_t> out;
  size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    size_t len = SequenceLength(lead);
    if (i + len > utf8.size()) len = utf8.size() - i;
    char32_t cp = 0;
    if (len == 1) {
      cp = lead < 0x80 ? lead : 0xFFFD;
    } else {
      cp = lead & (0x7F >> len);
      for (size_t k = 1; k < len; ++k) {
        cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
      }
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

// Byte offset in `utf8` just after its first n characters (the whole text when shorter).
size_t OffsetAfterChars(std::string_view utf8, size_t n) {
  size_t i = 0;
  for (size_t count = 0; count < n && i < utf8.size(); ++count) {
    i += SequenceLength(static_cast<unsigned char>(utf8[i]));
  }
  return i < utf8.size() ? i : utf8.size();
}

// Screens count characters as the text boxes and grids do, in UTF-16 code units: a character
// beyond the basic plane is two of them.
int Utf16Units(char32_t cp) { return cp > 0xFFFF ? 2 : 1; }

bool IsHalfWidth(char32_t unit) { return unit < 0x100 || (unit >= 0xFF72 && unit <= 0xFFFF); }

std::string GroupDigits(int64_t amount) {
  // The magnitude as unsigned, so that the most negative amount has a positive form too.
  uint64_t magnitude =
      amount < 0 ? ~static_cast<uint64_t>(amount) + 1 : static_cast<uint64_t>(amount);
  std::string digits;
  int in_group = 0;
  do {
    if (in_group == 3) {
      digits.insert(digits.begin(), ',');
      in_group = 0;
    }
    digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
    ++in_group;
  } while (magnitude != 0);
  if (amount < 0) digits.insert(digits.begin(), '-');
  return digits;
}

}  // namespace

size_t CharCount(std::string_view utf8) {
  size_t count = 0;
  for (size_t i = 0; i < utf8.size(); i += SequenceLength(static_cast<unsigned char>(utf8[i]))) {
    ++count;
  }
  return count;
}

std::string FirstChars(std::string_view utf8, size_t n) {
  return std::string(utf8.substr(0, OffsetAfterChars(utf8, n)));
}

std::string TrimRight(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  return std::string(text.substr(0, end));
}

std::string Trim(std::string_view text) { return std::string(TrimmedView(text)); }

std::string_view TrimmedView(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

std::string PadLeft(std::string_view text, int width) {
  const auto length = static_cast<int64_t>(CharCount(text));
  if (width - length <= 0) return std::string(text);
  return std::string(static_cast<size_t>(width - length), ' ') + std::string(text);
}

std::string FitColumns(std::string_view text, int n) {
  if (n < 0) n = 0;
  // The head: the first n UTF-16 units (a character that would straddle the n-th unit is left
  // out whole), without trailing blanks.
  size_t taken_bytes = 0;
  int units = 0;
  while (taken_bytes < text.size()) {
    const size_t next = OffsetAfterChars(text.substr(taken_bytes), 1);
    const int width = Utf16Units(CodePoints(text.substr(taken_bytes, next)).front());
    if (units + width > n) break;
    units += width;
    taken_bytes += next;
  }
  const std::string head = TrimRight(text.substr(0, taken_bytes));

  int characters = 0;
  int half_width = 0;
  for (char32_t cp : CodePoints(head)) {
    if (cp > 0xFFFF) {
      characters += 2;  // two surrogate units, neither of them half-width
    } else {
      ++characters;
      if (IsHalfWidth(cp)) ++half_width;
    }
  }
  const int padding = head.empty() ? n : n - (2 * characters - half_width);
  if (padding > 1) return head + std::string(static_cast<size_t>(padding), ' ');
  return head;
}

int SameName(std::string_view a, std::string_view b, int n) {
  // Views into the two texts: names are compared without copies.
  const auto normalise = [n](std::string_view text) {
    const size_t nul = text.find('\0');
    if (nul != std::string_view::npos) {
      text = text.substr(0, nul);
    } else if (n >= 0) {
      text = text.substr(0, OffsetAfterChars(text, static_cast<size_t>(n)));
    }
    size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ') --end;
    return text.substr(0, end);
  };
  return normalise(a) == normalise(b) ? 1 : 0;
}

std::string AmountText(int64_t amount) { return amount == 0 ? std::string() : GroupDigits(amount); }

std::string TotalText(int64_t amount) { return GroupDigits(amount); }

std::optional<int> ParseNumberInRange(std::string_view text, int low, int high) {
  const std::string trimmed = Trim(text);
  std::string_view digits = trimmed;
  const bool negative = !digits.empty() && digits.front() == '-';
  if (negative) digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  int64_t value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Past any range a box asks for: stop before the number can overflow.
    if (value > 1'000'000'000) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < low || value > high) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace mirubo
