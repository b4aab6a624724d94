/*
 * Holds the three date texts of the display-date dialog and checks them when OK is pressed. The
 * constructor fills the texts from the shown date, and SetText replaces them as the user types. Ok
 * parses the texts and either passes the date to the accept callback or shows the error message.
 */
#include "cash/display_date_model.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

#include "session/dialogs.h"
#include "storage/calendar.h"

namespace mirubo {

namespace {

// Only spaces at either end are trimmed, and what is left must parse whole as an int. For example,
// " 12 " gives 12, while "12a", "" and "   " give nullopt.
std::optional<int> ParseNumber(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  // Once a non-space character has been found, find_last_not_of cannot return npos.
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

DisplayDateModel::DisplayDateModel(Dialogs& dialogs, const Date& shown,
                                   std::function<void(const Date&)> accept)
    : dialogs_(dialogs), accept_(std::move(accept)) {
  texts_[kYear] = std::to_string(shown.year);
  texts_[kMonth] = std::to_string(shown.month);
  texts_[kDay] = std::to_string(shown.day);
}

// The texts are parsed only after IsValidDate passes. Any text that still fails to parse brings up
// the same error message, and the texts are left as they are.
bool DisplayDateModel::Ok() {
  std::optional<int> year, month, day;
  if (IsValidDate(texts_[kYear], texts_[kMonth], texts_[kDay])) {
    year = ParseNumber(texts_[kYear]);
    month = ParseNumber(texts_[kMonth]);
    day = ParseNumber(texts_[kDay]);
  }
  if (!year || !month || !day) {
    dialogs_.Message(kDateErrorMessage, "", Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
    return false;
  }
  accept_(Date{*year, *month, *day});
  return true;
}

}  // namespace mirubo
