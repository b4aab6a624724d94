#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "accounts/ledger_csv.h"
#include "storage/calendar.h"
#include "storage/status.h"
#include "viewer/viewer_export.h"

// The cash data viewer "現金データの表示" (Form10): one accounting month of the cash ledger as a
// read-only table, filtered by major item, with the month's income, expense and balance.
namespace mirubo {

class Dialogs;
struct Session;

class CashViewerModel {
 public:
  // Grid widths in twips: the narrow grid, and the wide one that leaves room for a scroll bar
  // once the table has kWideGridRows rows or more (header included).
  static constexpr int kNarrowGridWidth = 9055;
  static constexpr int kWideGridWidth = 9255;
  static constexpr int kWideGridRows = 15;
  static constexpr int kYearMenus = 7;

  CashViewerModel(Session& session, Dialogs& dialogs);

  // Opening the screen: CurrentScreen = 10, the filter "ALL", the year menus around TodayDate's
  // year, and the listing of the DisplayDate's month. The DisplayDate becomes TodayDate, except
  // when the viewer comes back from the cash editor it opened (OpenedFromViewer set): then it
  // keeps the DisplayDate the editor left and clears the flag.
  void Open();
  // Closing the screen: CurrentScreen = 0.
  void Close();

  // Combo1: index 0 is "ALL", 1 to 20 the major names in slot order.
  void ChooseFilter(int index);
  // mnu_month(i): the accounting month that ends in month i of the DisplayDate's year.
  void ChooseMonth(int month);
  // mnu_yk_month(i), k = 1..7: the same in year TodayDate's year + k - 6.
  void ChooseYearMonth(int k, int month);

  // A click on a cell of Grid1 (or Enter on the current cell); row 1 is the first data row.
  // Only a filled date cell reacts: it sets the DisplayDate to that day and OpenedFromViewer,
  // and returns true, upon which the screen hands over to the cash editor.
  bool ClickDate(int row, int column);

  // Lists the accounting month of the DisplayDate under the filter, with its totals, captions
  // and month-menu check mark. Each month file is read once; an unreadable file is reported
  // and its days are listed as empty.
  void ListCashPeriod();

  // "ﾌｧｲﾙ出力": asks for a file name and writes the report there whole. A cancelled dialog
  // writes nothing (Refused); a failed write is reported to the user and returned.
  Status ExportToFile();
  // "ﾌﾟﾘﾝﾀ出力": prints the report. Without a usable printer the user is told so and offered a
  // PDF file instead. Cancelled steps return Refused; failures are reported and returned.
  Status ExportToPrinter();

  // "CSV出力": opens the CSV range box with the accounting month shown as its range, the focus
  // in its start box.
  void OpenCsvRange();
  // "全部出力": every ledger, whole (the cash ledger as far as its month files reach).
  Status CsvExportAll();
  // "範囲出力": every ledger from `start` to `end` (eight digits each, both included). A text
  // that is not a date, or a start after the end, is refused with the range box's message and
  // the box stays open with the focus on that text (InvalidArgument).
  Status CsvExportRange(const std::string& start, const std::string& end);
  // "ｷｬﾝｾﾙ"
  void CancelCsvExport();

  // What the screen shows.
  static const std::array<std::string, kViewerColumns>& HeaderTexts();
  static const std::array<int, kViewerColumns>& ColumnWidths();  // twips
  static std::string MonthMenuCaption(int month);               // "　１月度" … "１２月度"
  int GridWidth() const;                                        // twips
  const std::vector<ViewerRow>& Rows() const { return rows_; }  // data rows, at least one
  const std::vector<std::string>& FilterItems() const { return filterItems_; }
  int FilterIndex() const { return filterIndex_; }
  const std::string& ViewerFilter() const { return filter_; }
  const std::string& PanelCaption() const { return panelCaption_; }             // frm_yymmdd
  const std::string& MonthCaption() const { return monthCaption_; }             // lbl_month
  const std::array<std::string, 3>& MoneyTexts() const { return moneyTexts_; }  // lbl_money
  const std::array<std::string, kYearMenus>& YearCaptions() const { return yearCaptions_; }
  int CheckedMonth() const { return checkedMonth_; }  // the month menu item with a check mark
  int64_t IncomeTotal() const { return incomeTotal_; }
  int64_t ExpenseTotal() const { return expenseTotal_; }
  const LedgerMonth& ShownMonth() const { return shownMonth_; }
  ViewerReport Report() const;
  bool CsvBoxVisible() const { return csvBoxVisible_; }
  const std::string& CsvStartText() const { return csvStartText_; }
  const std::string& CsvEndText() const { return csvEndText_; }
  // The CSV range text box that should take the focus (0 start, 1 end), handed out once.
  std::optional<int> TakeCsvFocus();

 private:
  void ShowPeriodTotals();
  // Names the shown month's files that are cut short, once while the same month stays shown.
  void ReportTruncatedMonths();
  Status ExportCsv(const LedgerRange& range);

  Session& session_;
  Dialogs& dialogs_;
  std::vector<std::string> filterItems_;
  int filterIndex_ = 0;
  std::string filter_ = "ALL";
  std::vector<ViewerRow> rows_;
  LedgerMonth shownMonth_;
  std::string reportedTruncated_;  // what was last named for the shown month
  int64_t incomeTotal_ = 0;
  int64_t expenseTotal_ = 0;
  std::string panelCaption_;
  std::string monthCaption_;
  std::array<std::string, 3> moneyTexts_;
  std::array<std::string, kYearMenus> yearCaptions_;
  int checkedMonth_ = 0;
  bool csvBoxVisible_ = false;
  std::string csvStartText_;
  std::string csvEndText_;
  std::optional<int> csvFocus_;
};

}  // namespace mirubo
