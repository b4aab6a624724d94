#pragma once

#include <array>
#include <functional>
#include <string>

#include "cards/card_definitions.h"
#include "session/grid_model.h"
#include "session/pick_list.h"
#include "session/session.h"

// "クレジットカード名の設定" (Form12): the fifteen card rows, each entered name → debit day →
// account → months; the closing day (締め日) is set on its own column. The dialog edits a working copy; OK stores it, any other way of closing
// discards it.
namespace mirubo {

class Dialogs;

inline constexpr int kCardGridRows = kCardCount;
inline constexpr const char* kPendingUnknownMessage =
    "カードの利用を読み込めなかったため、一緒に削除される利用は分かりません。";
inline constexpr FocusTarget kFocusCardNameText{"txt_card_name", true};
inline constexpr FocusTarget kFocusCardDayText{"txt_yymmdd", true};
inline constexpr FocusTarget kFocusCardMonthsText{"txt_dwn_month", true};
inline constexpr FocusTarget kFocusCardClosingText{"txt_closing_day", true};
// The dialog's List1 holds the account names.
inline constexpr FocusTarget kFocusCardAccountList{"List1"};

class CardNamesModel : public GridModel {
 public:
  // `redraw` shows what the model holds before a modal step; it may be empty (no screen).
  CardNamesModel(Session& session, Dialogs& dialogs, std::function<void()> redraw = {});

  // ---- the grid ----
  const std::string& GridText(int row, int column) const override;
  void EditCell(int row, int column) override;
  void GridEnter(int row, int column) override;
  void GridOtherKey() override;

  // ---- the boxes and List1 ----
  void AcceptName(const std::string& text);    // cmd_card_ok
  void AcceptDay(const std::string& text);     // cmd_yymmdd_ok
  void AcceptMonths(const std::string& text);  // cmd_dwn_month_ok
  // The closing-day box (Enter on column 5; not part of a new card's sequence).
  void AcceptClosingDay(const std::string& text);  // cmd_closing_day_ok
  // Esc in any of the three boxes: the box closes and the sequence stops.
  void BoxEscape();
  const PickList& AccountList() const { return accounts_; }
  void AccountClicked(int index);
  void AccountKeyPressed(ListKey key);
  void AccountHighlighted(int index);
  void AccountFocused();

  // Command1 "OK(&O)": stores the cards. True when the dialog is to close; a failure is shown
  // and the dialog stays open with what it holds.
  bool Ok();

  // ---- what the dialog shows ----
  const CardDrafts& Drafts() const { return drafts_; }
  bool EntrySequenceActive() const { return sequenceActive_; }
  bool NameBoxVisible() const { return nameBoxVisible_; }
  const std::string& NameText() const { return nameText_; }
  bool DayBoxVisible() const { return dayBoxVisible_; }
  const std::string& DayText() const { return dayText_; }
  bool MonthsBoxVisible() const { return monthsBoxVisible_; }
  const std::string& MonthsText() const { return monthsText_; }
  bool ClosingBoxVisible() const { return closingBoxVisible_; }
  const std::string& ClosingText() const { return closingText_; }

 private:
  void HideBoxes();
  void EndSequence();
  void DeletePrompt();
  void OpenNameBox();
  void OpenDayBox();
  void ShowAccountList();
  void OpenMonthsBox();
  void OpenClosingBox();
  // A box's text that does not read stays in the box, which keeps the focus, and `message` says so.
  void RefuseBoxText(std::string* boxText, const std::string& text, const FocusTarget& box,
                     const char* message);
  void ChooseAccount();
  CardDraft& Row() { return drafts_[cursor_.Row() - 1]; }
  bool OnCard() const { return cursor_.Row() <= static_cast<int>(drafts_.size()); }
  // Whether item `index` of List1 names an account (an unnamed slot is never chosen).
  bool IsNamedAccount(int index) const;

  Session& session_;
  Dialogs& dialogs_;
  std::function<void()> redraw_;
  CardDrafts drafts_;
  mutable std::array<std::array<std::string, kCardGridColumns>, kCardGridRows + 1> cells_;
  bool sequenceActive_ = false;

  bool nameBoxVisible_ = false;
  std::string nameText_;
  bool dayBoxVisible_ = false;
  std::string dayText_;
  bool monthsBoxVisible_ = false;
  std::string monthsText_;
  bool closingBoxVisible_ = false;
  std::string closingText_;
  PickList accounts_;
};

}  // namespace mirubo
