#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

// The form in which the search compares texts: NFKC with case folding, then katakana as
// hiragana. Half-width and full-width forms, upper and lower case and the two kana scripts meet,
// so that "ｱﾏｿﾞﾝ", "アマゾン", "あまぞん", "ＡＭＡＺＯＮ" and "amazon" all read alike.
namespace mirubo {

// The folded form of a UTF-8 text. Bytes that are not UTF-8 are read as U+FFFD.
std::string FoldSearchText(std::string_view utf8);

// FoldSearchText with a memory of the texts already folded: the item names of a household repeat
// across thousands of lines, so a search over every ledger folds each distinct text once.
class SearchTextFolder {
 public:
  const std::string& Fold(const std::string& utf8);

 private:
  std::unordered_map<std::string, std::string> folded_;
};

}  // namespace mirubo
