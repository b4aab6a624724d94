#include "search/search_text.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace mirubo {
namespace {

// Katakana that have a hiragana twin, and the iteration marks ヽ ヾ.
constexpr char16_t kFirstKatakana = u'\u30A1';  // ァ
constexpr char16_t kLastKatakana = u'\u30F6';   // ヶ
constexpr char16_t kKatakanaIteration = u'\u30FD';
constexpr char16_t kKatakanaVoicedIteration = u'\u30FE';
constexpr char16_t kKanaOffset = 0x60;  // ア U+30A2 to あ U+3042

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Whether NFKC with case folding leaves `c` as it is and joins it with no character around it:
// printable ASCII but the capitals, the kana and the kanji that most item texts are written in.
// None of them decomposes, has a case, is ignorable or is ever the second of a composition.
bool StaysFolded(char32_t c) {
  return (c >= 0x20 && c <= 0x7E && !(c >= 'A' && c <= 'Z')) || (c >= 0x3041 && c <= 0x3096) ||
         c == 0x309D || c == 0x309E || (c >= 0x30A1 && c <= 0x30FA) ||
         (c >= 0x30FC && c <= 0x30FE) || c == 0x3005 || (c >= 0x4E00 && c <= 0x9FFF);
}

void PutUtf8(char32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
    return;
  }
  if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
  } else {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
  }
  out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
}

// The folded form of a text made only of characters that StaysFolded, capitals aside (lowered),
// with katakana as hiragana: what the normalizer would give, without it. Nothing for any other
// text, a byte that is not UTF-8 included.
std::optional<std::string> FoldPlainText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(utf8[i + k]); };
    char32_t c = 0;
    if (byte(0) < 0x80) {
      c = byte(0);
      if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
      i += 1;
    } else if ((byte(0) & 0xF0) == 0xE0 && i + 2 < utf8.size() && (byte(1) & 0xC0) == 0x80 &&
               (byte(2) & 0xC0) == 0x80) {
      c = (char32_t{byte(0)} & 0x0F) << 12 | (char32_t{byte(1)} & 0x3F) << 6 |
          (char32_t{byte(2)} & 0x3F);
      i += 3;
    } else {
      return std::nullopt;
    }
    if (!StaysFolded(c)) return std::nullopt;
    if ((c >= kFirstKatakana && c <= kLastKatakana) || c == kKatakanaIteration ||
        c == kKatakanaVoicedIteration) {
      c -= kKanaOffset;
    }
    PutUtf8(c, &out);
  }
  return out;
}

}  // namespace

std::string FoldSearchText(std::string_view utf8) {
  if (IsAscii(utf8)) {
    // ASCII is already in NFKC; its case folding is the lower case.
    std::string folded(utf8);
    for (char& c : folded) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
  }
  if (std::optional<std::string> folded = FoldPlainText(utf8)) return *std::move(folded);
  UErrorCode error = U_ZERO_ERROR;
  const icu::Normalizer2* nfkc_casefold = icu::Normalizer2::getNFKCCasefoldInstance(error);
  if (U_FAILURE(error) || nfkc_casefold == nullptr) return std::string(utf8);
  // The search folds every distinct item text it meets: the two UTF-16 buffers are kept from
  // text to text rather than allocated for each.
  thread_local icu::UnicodeString text;
  thread_local icu::UnicodeString folded;
  const auto length = static_cast<int32_t>(utf8.size());
  // A UTF-8 text never takes more UTF-16 units than it has bytes.
  char16_t* units = text.getBuffer(length + 1);
  if (units == nullptr) return std::string(utf8);
  int32_t unit_count = 0;
  u_strFromUTF8WithSub(units, length + 1, &unit_count, utf8.data(), length, 0xFFFD, nullptr,
                       &error);
  text.releaseBuffer(U_SUCCESS(error) ? unit_count : 0);
  if (U_FAILURE(error)) return std::string(utf8);
  nfkc_casefold->normalize(text, folded, error);
  if (U_FAILURE(error)) return std::string(utf8);
  const int32_t count = folded.length();
  char16_t* chars = folded.getBuffer(-1);
  if (chars == nullptr) return std::string(utf8);
  for (int32_t i = 0; i < count; ++i) {
    const char16_t c = chars[i];
    if ((c >= kFirstKatakana && c <= kLastKatakana) || c == kKatakanaIteration ||
        c == kKatakanaVoicedIteration) {
      chars[i] = static_cast<char16_t>(c - kKanaOffset);
    }
  }
  folded.releaseBuffer(count);
  std::string out;
  folded.toUTF8String(out);
  return out;
}

const std::string& SearchTextFolder::Fold(const std::string& utf8) {
  auto it = folded_.find(utf8);
  if (it == folded_.end()) it = folded_.emplace(utf8, FoldSearchText(utf8)).first;
  return it->second;
}

}  // namespace mirubo
