#pragma once

#include <functional>
#include <string>

#include "storage/date.h"

// The display-date dialog "表示年月日の設定" (Form7) of the cash editor: year, month and day in
// three boxes; OK moves the editor to that day, anything that is not a date is refused.
namespace mirubo {

class Dialogs;

inline constexpr const char* kDisplayDateCaption = "表示年月日の設定";
inline constexpr const char* kDisplayDatePrompt = "表示したい年月日を入力してください。";
inline constexpr const char* kDateErrorMessage = "入力エラー！";
// Placement below and to the right of the main window's top-left corner, in twips.
inline constexpr int kDisplayDateTopTwips = 1700;
inline constexpr int kDisplayDateLeftTwips = 2220;

class DisplayDateModel {
 public:
  enum Box { kYear = 0, kMonth = 1, kDay = 2 };  // Text1(0), (1), (2)

  // `shown` fills the three boxes; `accept` receives the date the user confirms.
  DisplayDateModel(Dialogs& dialogs, const Date& shown, std::function<void(const Date&)> accept);

  const std::string& Text(Box box) const { return texts_[box]; }
  void SetText(Box box, std::string text) { texts_[box] = std::move(text); }

  // How many characters a click into the box selects from its start.
  static int ClickSelectionLength(Box box) { return box == kYear ? 4 : 2; }

  // "ＯＫ(&O)": true when the date was accepted (the dialog closes); otherwise "入力エラー！" is
  // shown and the boxes keep their texts.
  bool Ok();

 private:
  Dialogs& dialogs_;
  std::function<void(const Date&)> accept_;
  std::string texts_[3];
};

}  // namespace mirubo
