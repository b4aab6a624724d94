#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "accounts/amount_entry.h"
#include "shell/ledger_editor_model.h"
#include "shell/session.h"
#include "storage/records.h"
#include "storage/status.h"

// The cash ledger editor "現金データの編集" (Form1): one day of cash lines in a grid, the day's
// totals, the accounting month's totals and the balance up to the day, and the entry of lines
// through the pick lists, the minor-item box and the calculator.
namespace mirubo {

class Dialogs;

inline constexpr const char* kCashEditorCaption = "現金データの編集";
inline constexpr const char* kDayFullMessage = "３０件までしか入力できません";
inline constexpr const char* kLinesPromptTitle = "データの削除・転送";
inline constexpr const char* kLinesPromptMessage = "指定されたデータを削除・転送します。";

// Grid1: a header row and 39 rows of lines, a fixed number column and five item columns.
inline constexpr int kCashGridRows = 40;
inline constexpr int kCashGridColumns = 6;
inline constexpr int kCashGridVisibleRows = 10;
inline constexpr std::array<const char*, kCashGridColumns> kCashGridHeaders = {
    " No.", "　　大　分　類", "　　中　分　類", "　　小　分　類", "　　収　入", "　　支　出"};
// Column widths in twips; the two amount columns share what the item columns leave of the
// narrow grid width.
inline constexpr std::array<int, kCashGridColumns> kCashColumnTwips = {500,  2000, 2000,
                                                                       2000, 1260, 1260};
inline constexpr double kCashGridNarrowTwips = 9020.688;
inline constexpr double kCashGridWideTwips = 9320.688;  // room for the vertical scroll bar
// Grid2, the day totals under the amount columns.
inline constexpr int kDayTotalsLeftTwips = 6650;
inline constexpr int kDayTotalsWidthTwips = 2490;
inline constexpr std::array<int, 2> kDayTotalsColumnTwips = {1280, 1210};

inline constexpr int kIncomeColumn = 4;
inline constexpr int kExpenseColumn = 5;

// The editor's floating windows and its redraw, as the screen provides them. The model decides
// when the day memo and the clipboard window open and close; the screen carries it out.
class CashEditorView {
 public:
  virtual ~CashEditorView() = default;
  // Shows everything the model now holds; called before a modal step so that the screen behind
  // it is up to date.
  virtual void Redraw() = 0;
  // Loads and shows the memo of the DisplayDate; nothing when it is already shown.
  virtual void ShowDayMemo() = 0;
  // Saves the shown memo and closes its window; nothing when it is not shown.
  virtual void CloseDayMemo() = 0;
  // Shows the clipboard window, or refreshes it when it is shown.
  virtual void ShowClipboard() = 0;
  // Refreshes the clipboard window when it is shown.
  virtual void RefreshClipboard() = 0;
  virtual void CloseClipboard() = 0;
};

// Where the keyboard focus goes after an action.
enum class CashFocus { kGrid, kMajorList, kMiddleList, kAccountList, kMinorText };

class CashEditorModel : public AmountReceiver, public LedgerEditorModel {
 public:
  // `view` may be null (no screen): redraws and windows are then skipped.
  CashEditorModel(Session& session, Dialogs& dialogs, CashEditorView* view = nullptr);

  // ---- opening, closing, the day ----
  void OpenCashEditor();
  // Saves the day, closes the memo and clipboard windows; runs once, later calls do nothing.
  void CloseCashEditor();
  void LoadDisplayedDay();
  Status SaveDisplayedDay();
  void RefreshCashGrid();
  void ShowMonthTotals();

  // ---- the grid (rows 1 to 39, columns 0 to 5) ----
  // The grid's cursor moved to a cell (arrow keys or a press).
  void MoveCurrentCell(int row, int column) override;
  // The rows the user has selected (dragged over), used by the delete/transfer prompt.
  void SelectRows(int firstRow, int lastRow) override;
  void GridMouseDown(bool rightButton);
  // A click on a cell: ignored after a right-button press.
  void EditCell(int row, int column);
  // Enter in the grid: hides the lists, ends any entry sequence, then acts on the cell.
  void GridEnter(int row, int column) override;
  // Any other key in the grid.
  void GridOtherKey() override;
  // A click on the header of a column; the "No." header selects the whole day.
  void HeaderClicked(int column);

  // ---- the pick lists and the minor-item box ----
  void ListClicked(CashList list, int index) override;
  void ListKeyPressed(CashList list, ListKey key) override;
  void ListHighlighted(CashList list, int index) override;
  void ListFocused(CashList list) override;
  void ChooseMajor();
  void ChooseMiddle();
  void ChooseAccount();
  void AcceptMinorItem(const std::string& text) override;
  void MinorItemEscape() override;
  void CancelEntry();

  // ---- the delete/transfer prompt's actions on rows first..last (already limited) ----
  void DeleteLines(int firstRow, int lastRow);
  void CopyLinesToClipboard(int firstRow, int lastRow);

  // ---- the date ----
  void ChangeDay(int delta);
  // The date label was clicked: hides the lists and returns the date to put into the dialog.
  Date ChooseDisplayDate();
  // The display-date dialog accepted `date`: the day moves there.
  void ShowDisplayDate(const Date& date);
  // The display-date dialog has closed (either way).
  void DisplayDateDialogClosed();

  // ---- buttons and menu ----
  void ShowDayMemo();  // "メモ", a right click on the grid or the window
  void ShowClipboardWindow();
  void ToggleAlwaysShowMemo();  // "常時ﾒﾓを表示する"
  void MajorCategoriesChanged();

  void ReceiveAmount(const AmountRequest& request, int32_t amount) override;

  // ---- what the screen shows ----
  const std::string& GridText(int row, int column) const override { return grid_[row][column]; }
  double GridWidthTwips() const { return gridWidthTwips_; }
  bool GridScrollBar() const { return gridScrollBar_; }
  int GridFirstVisibleRow() const override { return gridFirstVisibleRow_; }
  // Rises with every RefreshCashGrid: the screen scrolls to GridFirstVisibleRow only then.
  int RefreshCount() const { return refreshCount_; }
  int CurrentRow() const override { return currentRow_; }
  int CurrentColumn() const override { return currentColumn_; }
  // The highlighted range: rows first..last, whole rows or only the current column.
  int SelectionFirstRow() const override { return selectionFirst_; }
  int SelectionLastRow() const override { return selectionLast_; }
  bool SelectionWholeRows() const override { return selectionWholeRows_; }

  const std::string& DayIncomeText() const { return dayIncomeText_; }
  const std::string& DayExpenseText() const { return dayExpenseText_; }
  const std::string& MonthCaption() const { return monthCaption_; }
  const std::string& MonthIncomeText() const { return monthIncomeText_; }
  const std::string& MonthExpenseText() const { return monthExpenseText_; }
  const std::string& MonthBalanceText() const { return monthBalanceText_; }
  const std::string& BalanceToDateText() const { return balanceToDateText_; }
  const std::string& DateLabel() const { return dateLabel_; }
  const std::string& BalanceCaption() const { return balanceCaption_; }

  const PickList& List(CashList list) const override { return lists_[list]; }
  bool MinorBoxVisible() const override { return minorBoxVisible_; }
  const std::string& MinorText() const override { return minorText_; }
  bool AlwaysShowMemo() const { return session_.master.メモフォーム表示有無 == 1; }
  bool EntrySequenceActive() const { return session_.EntrySequenceActive; }

  // The focus the last action asks for, handed out once.
  std::optional<CashFocus> TakeFocusRequest();

  const DayRecord& Day() const { return day_; }
  // The in-memory day, for the clipboard window that appends lines to it; call RefreshCashGrid
  // afterwards.
  DayRecord* MutableDay() { return &day_; }

 private:
  void HideAll();
  void EndSequence();
  void FillMiddleList(int majorIndex);
  void FocusList(CashList list);
  void EditCellStep(int row, int column);
  void LinesPrompt();
  void AmountStep(int column);
  void CountLineIfNew();
  void ContinueWithMinorItem();
  void UpdateDateLabels();
  void Redraw();

  Session& session_;
  Dialogs& dialogs_;
  CashEditorView* view_;
  bool open_ = false;

  DayRecord day_;
  std::array<std::array<std::string, kCashGridColumns>, kCashGridRows> grid_;
  double gridWidthTwips_ = kCashGridNarrowTwips;
  bool gridScrollBar_ = false;
  int gridFirstVisibleRow_ = 1;
  int refreshCount_ = 0;
  int currentRow_ = 1;
  int currentColumn_ = 1;
  int selectionFirst_ = 1;
  int selectionLast_ = 1;
  bool selectionWholeRows_ = false;
  bool lastButtonRight_ = false;

  std::string dayIncomeText_, dayExpenseText_;
  std::string monthCaption_, monthIncomeText_, monthExpenseText_, monthBalanceText_;
  std::string balanceToDateText_, dateLabel_, balanceCaption_;

  PickLists lists_;
  bool middleListForTransfer_ = false;
  std::string transferChoice_;  // "他の口座へ" or "他の口座から"
  bool minorBoxVisible_ = false;
  std::string minorText_;
  std::optional<CashFocus> focusRequest_;

  // The category indices of the line being entered, the key into LastAmounts.
  int chosenMajor_ = 0;
  int chosenMiddle_ = 0;
};

}  // namespace mirubo
