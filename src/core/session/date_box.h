#pragma once

#include <optional>
#include <string>

#include "session/focus_request.h"
#include "storage/date.h"

namespace mirubo {

class Dialogs;

inline constexpr FocusTarget kFocusDateText{"txt_yymmdd"};
inline constexpr const char* kDateBoxErrorMessage = "入力エラー！！";

// The date box `frm_yymmdd` of the ledger editors, where a date is typed as YYYYMMDD: what it
// shows and the check of what was typed. The editor decides what the date then does.
class DateBox {
 public:
  // Opens on an entry's stored date, its text selected so that typing replaces it; an entry whose
  // stored text is no date opens empty.
  void OpenOn(const std::optional<Date>& stored, FocusRequest& focus);
  // Opens for a new entry with this year typed, the cursor after it.
  void OpenForNew(int year, FocusRequest& focus);
  void Hide() { visible_ = false; }

  // OK or Enter: the date typed, and the box closes. A text that is no calendar date stays in
  // the box with the focus, after "入力エラー！！"; nothing, as also while the box is closed.
  std::optional<Date> Accept(const std::string& text, FocusRequest& focus, Dialogs& dialogs);

  bool Visible() const { return visible_; }
  const std::string& Text() const { return text_; }
  bool TextSelected() const { return textSelected_; }

 private:
  bool visible_ = false;
  std::string text_;
  bool textSelected_ = false;
};

}  // namespace mirubo
