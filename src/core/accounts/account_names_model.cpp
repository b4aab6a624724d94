/*
 * Holds the fifteen account names while they are edited: the constructor copies the session's
 * names, SetText replaces one text cut to the box's character limit, and Accept writes all of them
 * back, each cut to its 12-byte field and right-trimmed. The session changes only on Accept.
 */
#include "accounts/account_names_model.h"

#include "storage/text_field.h"
#include "storage/text_helpers.h"

namespace mirubo {

namespace {

constexpr size_t kNameBytes = 12;
constexpr const char* kFullWidthDigits[] = {"１", "２", "３", "４", "５", "６", "７", "８", "９"};

}  // namespace

AccountNamesModel::AccountNamesModel(Session& session) : session_(session) {
  texts_ = session_.master.accountNames;
}

std::string AccountNamesModel::Label(int index) {
  const int number = index + 1;
  // Numbers 1 to 9 use full-width digits; 10 to 15 use the ASCII digits from std::to_string.
  const std::string digits = number <= 9 ? kFullWidthDigits[number - 1] : std::to_string(number);
  return "口座名" + digits + "：";
}

void AccountNamesModel::SetText(int index, const std::string& text) {
  if (index < 0 || index >= kAccountCount) return;
  texts_[index] = FirstChars(text, kAccountNameBoxChars);
}

void AccountNamesModel::Accept() {
  for (int i = 0; i < kAccountCount; ++i) {
    session_.master.accountNames[i] = TrimRight(CutToCp932Width(texts_[i], kNameBytes));
  }
}

}  // namespace mirubo
