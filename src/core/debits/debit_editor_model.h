#pragma once

#include <array>
#include <functional>
#include <string>

#include "debits/debit_table.h"
#include "session/ledger_editor_model.h"

// The automatic-debit editor "自動引落の設定" (Form11): the table in a grid of twenty rows, entered
// through the day box, the major and middle lists, the minor-item box, the calculator, the
// destination list and the count box; the table is rebuilt from the grid when the screen closes.
namespace mirubo {

inline constexpr int kDebitGridRows = kDebitSlots;
inline constexpr FocusTarget kFocusDebitDayText{"txt_yymmdd", true};
inline constexpr FocusTarget kFocusDebitCountText{"txt_kaisu", true};

class DebitEditorModel : public LedgerEditorModel {
 public:
  // `redraw` shows what the model holds before a modal step; it may be empty (no screen).
  DebitEditorModel(Session& session, Dialogs& dialogs, std::function<void()> redraw = {});

  // Form_Load: the rows from the table, the lists filled, the focus in the grid.
  void OpenDebitEditor();
  // Form_Unload: what the open minor-item box holds is kept (KeepTypedMinorItem), the table is
  // rebuilt from the rows and the master record written at once (a failure is shown; the table
  // stays in memory for shut-down to write); runs once.
  void CloseDebitEditor();
  // The category tables or the account names have changed: the lists are filled again and any
  // entry in progress ends.
  void ListsChanged();

  // A click on the header "No.": every row is selected and the delete prompt asks for them all.
  void HeaderNumberClicked();
  void HeaderClicked(int column) override {
    if (column == 0) HeaderNumberClicked();
  }
  void GridOtherKey() override;

  void AcceptDay(const std::string& text);  // cmd_yymmdd_ok(0)
  void CancelDay();                         // cmd_yymmdd_ok(1), Esc in the day box
  // List3 accepted: the destination.
  void ChooseAccount() override;
  void AcceptMinorItem(const std::string& text) override;
  void AcceptCount(const std::string& text);  // cmd_kaisu_ok
  // Closing with the count box open: a count typed there is taken as its OK would take it. A
  // text that is no count is refused as OK refuses it, and false says the editor stays open on
  // it; a box left as it opened closes with nothing taken.
  [[nodiscard]] bool KeepTypedCount(const std::string& text);
  void CountEscape();
  void ReceiveAmount(const AmountRequest& request, int32_t amount) override;

  // ---- what the screen shows ----
  const DebitRows& Rows() const { return rows_; }
  int EntryCount() const override { return static_cast<int>(rows_.size()); }
  const std::string& GridText(int row, int column) const override;
  bool DayBoxVisible() const { return dayBoxVisible_; }
  const std::string& DayText() const { return dayText_; }
  bool CountBoxVisible() const { return countBoxVisible_; }
  const std::string& CountText() const { return countText_; }

 protected:
  void CellStep(int row, int column) override;
  void HidePickers() override;
  void MiddleChosen(int row, const std::optional<std::string>& major,
                    const std::string& middle) override;
  void DeleteRows(int firstRow, int lastRow) override;
  void Redraw() override;

 private:
  void StartNewDebit();
  void OpenDayBox();
  void ShowMajorList();
  void OpenMinorBoxOfRow();
  void AmountStepOfRow();
  void ShowDestinationList();
  void OpenCountBox();
  // Moves on to column `column` of the current row while the sequence runs, else gives the grid
  // the focus.
  void Continue(int column);

  std::function<void()> redraw_;
  bool open_ = false;
  DebitRows rows_;
  mutable std::array<std::array<std::string, kDebitGridColumns>, kDebitGridRows + 1> cells_;
  bool dayBoxVisible_ = false;
  std::string dayText_;
  bool countBoxVisible_ = false;
  std::string countText_;  // the count box keeps what was last typed into it
};

}  // namespace mirubo
