/*
 * Keeps what the ledger editors' date box shows and checks what was typed into it. The box asks
 * for focus on its text field each time it opens and whenever an entry is rejected. Accept parses
 * the text and closes the box only on a real calendar date.
 */
#include "session/date_box.h"

#include "session/dialogs.h"
#include "storage/ledger_date.h"

namespace mirubo {

void DateBox::OpenOn(const std::optional<Date>& stored, FocusRequest& focus) {
  visible_ = true;
  // DateKey of Date{1997, 3, 5} gives the text "19970305".
  text_ = stored ? std::to_string(DateKey(*stored)) : std::string();
  textSelected_ = true;
  focus.Request(kFocusDateText);
}

void DateBox::OpenForNew(int year, FocusRequest& focus) {
  visible_ = true;
  text_ = std::to_string(year);
  // Not selected, so typing continues after the year instead of replacing it.
  textSelected_ = false;
  focus.Request(kFocusDateText);
}

std::optional<Date> DateBox::Accept(const std::string& text, FocusRequest& focus,
                                    Dialogs& dialogs) {
  // A closed box shows no message and asks for no focus.
  if (!visible_) return std::nullopt;
  const std::optional<Date> date = ParseDateBoxText(text);
  if (!date) {
    // The rejected text is kept in the box so it can be corrected rather than typed again.
    text_ = text;
    focus.Request(kFocusDateText);
    dialogs.Message(kDateBoxErrorMessage, "", Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
    return std::nullopt;
  }
  visible_ = false;
  return date;
}

}  // namespace mirubo
