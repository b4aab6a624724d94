#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphs/budget_table.h"
#include "graphs/chart_spec.h"
#include "graphs/month_totals.h"
#include "graphs/range_charts.h"
#include "storage/calendar.h"

// The graph window "グラフ" (Form2): the shown accounting month, the graph kind and the chart the
// chart view shows, with the check marks and the major-item submenus of its menus.
namespace mirubo {

class Dialogs;
class LedgerSource;
struct Session;

class GraphWindowModel {
 public:
  static constexpr int kYearMenus = 7;

  GraphWindowModel(Session& session, Dialogs& dialogs);
  ~GraphWindowModel();

  // Opening the window: CurrentScreen = 2, kind 1, the submenu captions and year captions, and
  // the accounting month of today. The ledgers cannot change while the window is open: each
  // file is read once from here on, for every chart drawn.
  void Open();
  // Closing the window: CurrentScreen = 0; what was read is let go.
  void Close();

  // mnu_month(M): the month M of the year now shown; mnu_yK_month(M) under mnu_year(k), k = 0..6:
  // the year TodayDate's year - 5 + k. Recomputes the month's totals (and the budget actuals),
  // sets the submenus' visibility and redraws kinds 1 to 6.
  void ChooseMonth(int month);
  void ChooseYearMonth(int k, int month);

  // mnu_graph(1), (2), (4), (6): that kind, redrawn.
  void ChooseGraph(int kind);
  // mnu_cyu(m) and mnu_cyu_hikaku(m): kind 3 or 5 of major m, redrawn; the item is checked.
  void ChooseMiddleShare(int major);
  void ChooseMiddleComparison(int major);
  // mnu_graph2(0), (1), (2): kinds 11, 13, 12, redrawn; the item is checked.
  void ChooseRangeGraph(int index);

  // Draws the current kind for the shown month and clears the graph menus' check marks. A
  // refusal is shown as its message box; what could not be read is reported.
  void RedrawGraph();
  // The budget screen has closed: kind 6 is redrawn with the new budget rows.
  void BudgetClosed();
  // "ﾋﾞｯﾄﾏｯﾌﾟ(.BMP)出力": the path chosen in the save dialog, or nothing when cancelled.
  std::optional<std::string> AskBitmapPath();
  // The chart could not be written at `path`: the user is told, rather than left believing it
  // was.
  void ReportBitmapFailure(const std::string& path);

  // What the window shows.
  static std::string MonthMenuCaption(int month);  // "　１月度" … "１２月度"
  static std::string GraphMenuCaption(int kind);   // "収入・支出（月単位）" …
  const std::array<std::string, kYearMenus>& YearCaptions() const { return yearCaptions_; }
  const std::array<std::string, kMajorCount>& MajorCaptions() const { return majorCaptions_; }
  const std::array<bool, kMajorCount>& ShareItemsVisible() const { return shareVisible_; }
  const std::array<bool, kMajorCount>& ComparisonItemsVisible() const {
    return comparisonVisible_;
  }
  int CheckedMonth() const { return checkedMonth_; }
  int CheckedShareItem() const { return checkedShare_; }            // -1 none
  int CheckedComparisonItem() const { return checkedComparison_; }  // -1 none
  int CheckedRangeItem() const { return checkedRange_; }            // -1 none, else 0..2

  int GraphKind() const { return kind_; }
  int SelectedMajor() const { return major_; }
  int ShownYear() const { return year_; }
  int ShownMonth() const { return month_; }
  const LedgerMonth& TodaysMonth() const { return todaysMonth_; }
  const MonthExpenseTotals& Totals() const { return totals_; }
  const std::vector<BudgetActual>& Actuals() const { return actuals_; }

  // The chart view's content: the last chart drawn or cleared. The revision rises with each
  // drawing, so the view redraws only when something new is to be shown.
  const ChartSpec& Chart() const { return chart_; }
  int ChartRevision() const { return chartRevision_; }

 private:
  // The window's ledger data, made at the first use after opening, with a new computation
  // started on it.
  LedgerSource& StartComputation();
  void Draw(LedgerSource& source);
  void Show(ChartSpec chartSpec);
  // Tells the user of the files `source` could not read, from failure `from` on.
  void ReportFailures(const LedgerSource& source, size_t from);
  void ClearChecks();

  Session& session_;
  Dialogs& dialogs_;
  std::unique_ptr<LedgerSource> source_;
  RangeCharts rangeCharts_;  // the range charts' sums, walked once while nothing they read changes
  int kind_ = 1;
  int major_ = 0;
  int year_ = 0;
  int month_ = 1;
  LedgerMonth todaysMonth_;
  MonthExpenseTotals totals_;
  std::vector<BudgetActual> actuals_;
  std::array<std::string, kYearMenus> yearCaptions_;
  std::array<std::string, kMajorCount> majorCaptions_;
  std::array<bool, kMajorCount> shareVisible_{};
  std::array<bool, kMajorCount> comparisonVisible_{};
  int checkedMonth_ = 0;
  int checkedShare_ = -1;
  int checkedComparison_ = -1;
  int checkedRange_ = -1;
  ChartSpec chart_;
  int chartRevision_ = 0;
};

}  // namespace mirubo
