#include "search/search_text.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>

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
  UErrorCode error = U_ZERO_ERROR;
  const icu::Normalizer2* nfkc_casefold = icu::Normalizer2::getNFKCCasefoldInstance(error);
  if (U_FAILURE(error) || nfkc_casefold == nullptr) return std::string(utf8);
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(
      icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  icu::UnicodeString folded = nfkc_casefold->normalize(text, error);
  if (U_FAILURE(error)) return std::string(utf8);
  for (int32_t i = 0; i < folded.length(); ++i) {
    const char16_t c = folded.charAt(i);
    if ((c >= kFirstKatakana && c <= kLastKatakana) || c == kKatakanaIteration ||
        c == kKatakanaVoicedIteration) {
      folded.setCharAt(i, static_cast<char16_t>(c - kKanaOffset));
    }
  }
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
