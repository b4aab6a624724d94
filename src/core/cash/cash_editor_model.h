#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "accounts/cash_amount_entry.h"
#include "accounts/carried_balance.h"
#include "session/ledger_editor_model.h"
#include "session/session.h"
#include "storage/records.h"
#include "storage/status.h"

// The cash ledger editor "現金データの編集" (Form1): one day of cash lines in a grid, the day's
// totals, the accounting month's totals and the balance up to the day, and the entry of lines
// through the pick lists, the minor-item box and the calculator.
namespace mirubo {

class Dialogs;

inline constexpr const char* kCashEditorCaption = "現金データの編集";
inline constexpr const char* kDayFullMessage = "３０件までしか入力できません";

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

inline constexpr int kCashMinorColumn = 3;

// The day memo's text, in the memo window the editor owns.
inline constexpr FocusTarget kFocusDayMemo{"Text1"};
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

// The message when the displayed day could not be read, and the refusal to edit it.
inline constexpr const char* kDayReadFailedMessage = "現金データを読み込めませんでした。";
inline constexpr const char* kDayNotEditableMessage =
    "この日の現金データを読み込めなかったため、編集できません。";
inline constexpr const char* kDaySaveFailedMessage = "現金データを保存できませんでした。";
inline constexpr const char* kDaySaveRetry =
    "日付の移動、「ﾒﾆｭｰへ戻る」または「終了」でもう一度保存してください。";
inline constexpr const char* kClipboardTransferFailedMessage =
    "クリップボードから転送した明細を書き込めなかったため、転送を取り消しました。";
inline constexpr const char* kMonthReadFailedMessage =
    "月度の合計に使う現金データを読み込めませんでした（0として数えます）。";
inline constexpr const char* kCarriedBalanceCaption = "累計残高";
inline constexpr const char* kCarriedReadFailedMessage =
    "累計残高に使う現金データを読み込めませんでした（累計残高は表示しません）。";

// What a save of the day is called in the undo history when no line names it.
inline constexpr const char* kDayStepWhat = "現金の記入";

class CashEditorModel : public LedgerEditorModel {
 public:
  // `view` may be null (no screen): redraws and windows are then skipped.
  CashEditorModel(Session& session, Dialogs& dialogs, CashEditorView* view = nullptr);

  // ---- opening, closing, the day ----
  void OpenCashEditor();
  // Keeps what the open minor-item box holds (KeepTypedMinorItem), saves the day and closes the
  // memo and clipboard windows; later calls do nothing. When the day cannot be saved, the user is
  // told how to go on and the editor stays open on it (false).
  bool CloseCashEditor();
  // Reads the day of the DisplayDate. A day that cannot be read is reported, shown empty, refused
  // for editing and never written over.
  void LoadDisplayedDay();
  // Writes the day in memory to its slot through the session's writer, as one undo step named
  // by the day and `what`; a day that could not be read is not written (Ok).
  Status SaveDisplayedDay(const std::string& what = kDayStepWhat);
  void RefreshCashGrid();
  // Saves the day (a failure is reported; the day stays in memory), totals the accounting month
  // and the cash book from its first line through the day (累計残高); the displayed day counts as
  // it stands in memory. The month files for the carried-over balance are read once per opening.
  void ShowMonthTotals();

  // ---- the grid (rows 1 to 39, columns 0 to 5) ----
  // A click on the header of a column; the "No." header selects the whole day.
  void HeaderClicked(int column) override;

  // ---- the minor-item box and the entry ----
  void ChooseMiddle() override;
  void ChooseAccount() override;
  void AcceptMinorItem(const std::string& text) override;
  void CancelEntry();

  // ---- the delete/transfer prompt's actions on rows first..last (already limited) ----
  void DeleteLines(int firstRow, int lastRow);
  void CopyLinesToClipboard(int firstRow, int lastRow);

  // ---- the date ----
  // Saves the day and moves to the day before or after; when the day cannot be saved, the user
  // is told and the day stays.
  void ChangeDay(int delta);
  // The date label was clicked: hides the lists and returns the date to put into the dialog.
  Date ChooseDisplayDate();
  // The display-date dialog accepted `date`: the day moves there, as ChangeDay does.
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

  const std::string& DayIncomeText() const { return dayIncomeText_; }
  const std::string& DayExpenseText() const { return dayExpenseText_; }
  const std::string& MonthCaption() const { return monthCaption_; }
  const std::string& MonthIncomeText() const { return monthIncomeText_; }
  const std::string& MonthExpenseText() const { return monthExpenseText_; }
  const std::string& MonthBalanceText() const { return monthBalanceText_; }
  const std::string& BalanceToDateText() const { return balanceToDateText_; }
  // Empty while the month files for it cannot be read.
  const std::string& CarriedBalanceText() const { return carriedBalanceText_; }
  const std::string& DateLabel() const { return dateLabel_; }
  const std::string& BalanceCaption() const { return balanceCaption_; }

  bool AlwaysShowMemo() const { return session_.master.memoShown == 1; }
  // Whether the displayed day could not be read (it is shown empty and not editable).
  bool DayUnreadable() const { return dayUnreadable_; }

  const DayRecord& Day() const { return day_; }
  // The in-memory day, for the clipboard window that appends lines to it; call
  // ClipboardTransferred afterwards. Null while the day could not be read. The day as it stands
  // is kept, so that lines that cannot be written are taken back.
  DayRecord* MutableDay();
  // The clipboard window has transferred lines into the day: the day is written at once, by
  // itself through the journal, and the grid redisplayed. When nothing could be written the
  // transferred lines are taken back and the failure shown, naming the month file.
  void ClipboardTransferred();

 protected:
  int EntryCount() const override { return day_.entryCount; }
  void CellStep(int row, int column) override;
  void DeleteRows(int firstRow, int lastRow) override { DeleteLines(firstRow, lastRow); }
  void TransferRows(int firstRow, int lastRow) override { CopyLinesToClipboard(firstRow, lastRow); }
  void Redraw() override;
  void GridRightButton() override { ShowDayMemo(); }

 private:
  void EditCellStep(int row, int column);
  void AmountStepOf(int column);
  void CountLineIfNew();
  void ContinueWithMinorItem();
  void UpdateDateLabels();
  // Saves the day; a failure is reported. Returns whether the day is safe to leave.
  bool SaveReporting(const std::string& what = kDayStepWhat);
  // A line finished (its amount given, its items changed outside the entry chain) or lines
  // deleted: the day is written at once, so that each is one step the user can take back.
  void SaveLineStep(int row);
  // Gathers the day in memory into its slot of the month file, the file made when missing.
  Status GatherDay(FileChange* change) const;
  void MoveToDay(const Date& date);
  // Names the displayed day's month file when it is cut short, once as its month comes into view.
  void ReportTruncatedMonth();

  CashEditorView* view_;
  bool open_ = false;

  DayRecord day_;
  DayRecord dayBeforeClipboard_;
  bool dayUnreadable_ = false;
  std::string reportedTotalsFailure_;  // the month files last reported unreadable
  int reportedTruncatedMonth_ = 0;     // year * 100 + month of the cut-short file last named
  std::string reportedCarriedFailure_;
  CashCarriedBalance carried_;
  std::string carriedBalanceText_;
  std::array<std::array<std::string, kCashGridColumns>, kCashGridRows> grid_;
  double gridWidthTwips_ = kCashGridNarrowTwips;
  bool gridScrollBar_ = false;

  std::string dayIncomeText_, dayExpenseText_;
  std::string monthCaption_, monthIncomeText_, monthExpenseText_, monthBalanceText_;
  std::string balanceToDateText_, dateLabel_, balanceCaption_;

  std::string transferChoice_;  // "他の口座へ" or "他の口座から"
};

}  // namespace mirubo
