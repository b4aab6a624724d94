/*
 * Drives the graph window: it tracks the shown accounting year and month, the graph kind and major
 * item, the menu check marks and submenu visibility, and the chart the view displays. Each choice
 * ends in Draw, which builds a month chart from the cached month totals or a range chart through
 * rangeCharts_, reports newly failed reads and hands the result to Show. One LedgerSource is
 * created lazily and kept until Close. Each action starts a new computation on it, which retries
 * files that failed before.
 */
#include "graphs/graph_window_model.h"

#include <algorithm>

#include "graphs/ledger_source.h"
#include "graphs/month_charts.h"
#include "graphs/range_charts.h"
#include "session/dialogs.h"
#include "session/session.h"
#include "storage/text_helpers.h"

namespace mirubo {

GraphWindowModel::GraphWindowModel(Session& session, Dialogs& dialogs)
    : session_(session), dialogs_(dialogs) {
  // Until a month is chosen, the view is told to clear rather than show a default-built chart.
  chart_.instruction = ChartInstruction::kClear;
}

GraphWindowModel::~GraphWindowModel() = default;

LedgerSource& GraphWindowModel::StartComputation() {
  // Created on first use after construction or Close, so a reopened window reads the files anew.
  if (!source_) source_ = std::make_unique<LedgerSource>(session_);
  source_->StartComputation();
  return *source_;
}

std::string GraphWindowModel::MonthMenuCaption(int month) {
  static const char* const kCaptions[12] = {"　１月度", "　２月度", "　３月度", "　４月度",
                                            "　５月度", "　６月度", "　７月度", "　８月度",
                                            "　９月度", "１０月度", "１１月度", "１２月度"};
  // Months outside 1..12 get an empty caption instead of reading outside the table.
  return month >= 1 && month <= 12 ? kCaptions[month - 1] : "";
}

std::string GraphWindowModel::GraphMenuCaption(int kind) {
  switch (kind) {
    case kIncomeExpenseGraph:
      return "収入・支出（月単位）";
    case kMajorShareGraph:
      return "大項目の割合（月単位）";
    case kMiddleShareGraph:
      return "中項目の割合（月単位）";
    case kMajorComparisonGraph:
      return "大項目前月度比較";
    case kMiddleComparisonGraph:
      return "中項目前月度比較";
    case kBudgetGraph:
      return "予算と実績";
    case kRangeIncomeExpenseGraph:
      return "各月の収入・支出";
    case kRangeExpenseGraph:
      return "各月の支出";
    case kRangeStackedGraph:
      return "各月の支出(積み上げ)";
    default:
      return "";
  }
}

void GraphWindowModel::Open() {
  session_.CurrentScreen = ScreenId::kGraph;
  kind_ = kIncomeExpenseGraph;
  major_ = 0;
  const MasterRecord& master = session_.master;
  for (int m = 0; m < kMajorCount; ++m) majorCaptions_[m] = TrimRight(master.majorNames[m]);
  const int today_year = session_.TodayDate.year;
  // Seven captions, from five years back to next year: with today in 2024, k = 0 gives "2019" and
  // k = 6 gives "2025". ChooseYearMonth maps k the same way.
  for (int k = 0; k < kYearMenus; ++k) yearCaptions_[k] = std::to_string(today_year - 5 + k);
  todaysMonth_ = LedgerMonthOf(session_.TodayDate, master.closingDay);
  // Late December may already lie in the accounting month labelled January of the next year.
  year_ = todaysMonth_.labelMonth() == 1 ? todaysMonth_.labelYear() : today_year;
  // ChooseMonth fills the totals and submenus and draws the first chart, so Open needs no separate
  // draw.
  ChooseMonth(todaysMonth_.labelMonth());
}

void GraphWindowModel::Close() {
  session_.CurrentScreen = ScreenId::kNone;
  // Dropping the source and resetting the range sums frees what was read; the next Open starts
  // empty.
  source_.reset();
  rangeCharts_ = RangeCharts();
}

void GraphWindowModel::ChooseYearMonth(int k, int month) {
  year_ = session_.TodayDate.year - 5 + k;
  ChooseMonth(month);
}

void GraphWindowModel::ChooseMonth(int month) {
  // An out-of-range month returns before any month state, date or total is touched.
  if (month < 1 || month > 12) return;
  checkedMonth_ = month;
  month_ = month;
  // Below, closing day 31 in February 2023 gives day 28.
  const MasterRecord& master = session_.master;
  // The day is the closing day, kept within the month, so that the date stays a real day of
  // the shown accounting month for the cash screens opened next.
  session_.DisplayDate = {year_, month_,
                          std::min<int>(master.closingDay, DaysInMonth(year_, month_))};

  // A fresh computation clears earlier failures, so reporting from 0 names only the files these
  // totals could not read; range kinds are not redrawn, since they do not take the shown month.
  LedgerSource& source = StartComputation();
  totals_ = ComputeMonthTotals(source, master, year_, month_);
  // Actuals are derived from the new totals, so they must follow ComputeMonthTotals.
  actuals_ = ComputeBudgetActuals(master, totals_);
  ReportFailures(source, 0);

  for (int m = 0; m < kMajorCount; ++m) {
    // Only expense items get submenu entries. A share entry needs a nonzero cash or account amount
    // this month; a comparison entry needs one this month or the month before.
    const bool expense_item = master.incomeFlags[m] != "1";
    const MonthExpenseTotals& t = totals_;
    shareVisible_[m] = expense_item && (t.cashExpense[m] != 0 || t.accountExpense[m] != 0);
    comparisonVisible_[m] =
        expense_item && (t.cashExpense[m] != 0 || t.prevCashExpense[m] != 0 ||
                         t.accountExpense[m] != 0 || t.prevAccountExpense[m] != 0);
  }
  // The chart reads the month's files through the same source: each is read once.
  if (kind_ >= kIncomeExpenseGraph && kind_ <= kBudgetGraph) Draw(source);
}

void GraphWindowModel::ChooseGraph(int kind) {
  kind_ = kind;
  RedrawGraph();
}

void GraphWindowModel::ChooseMiddleShare(int major) {
  kind_ = kMiddleShareGraph;
  major_ = major;
  RedrawGraph();
  // Set after RedrawGraph because Draw clears every graph check mark; in the other order the mark
  // would be wiped at once.
  checkedShare_ = major;
}

void GraphWindowModel::ChooseMiddleComparison(int major) {
  kind_ = kMiddleComparisonGraph;
  major_ = major;
  RedrawGraph();
  // Set after the redraw for the same reason as in ChooseMiddleShare.
  checkedComparison_ = major;
}

void GraphWindowModel::ChooseRangeGraph(int index) {
  static constexpr int kKinds[3] = {kRangeIncomeExpenseGraph, kRangeExpenseGraph,
                                    kRangeStackedGraph};
  // Indexes outside 0..2 are ignored, keeping the current kind and chart.
  if (index < 0 || index > 2) return;
  kind_ = kKinds[index];
  RedrawGraph();
  checkedRange_ = index;
}

// Starting a computation here makes every redraw retry files that failed earlier.
void GraphWindowModel::RedrawGraph() { Draw(StartComputation()); }

void GraphWindowModel::Draw(LedgerSource& source) {
  // Failures already present, those of the month totals, were reported; only those added by this
  // chart's reads are reported below.
  const size_t reported = source.Failures().size();
  ChartSpec chartSpec;
  // Kinds 1 to 6 use the cached totals and the shown month; the range kinds are built from the
  // master record and the source alone.
  if (kind_ >= kIncomeExpenseGraph && kind_ <= kBudgetGraph) {
    chartSpec = BuildMonthChart(
        kind_, {session_.master, totals_, session_.TodayDate, year_, month_, major_}, source);
  } else {
    chartSpec = rangeCharts_.Build(kind_, session_.master, source);
  }
  ReportFailures(source, reported);
  Show(std::move(chartSpec));
  // Clearing after every draw leaves only the checks the callers set afterwards.
  ClearChecks();
}

void GraphWindowModel::BudgetClosed() {
  // The budget rows may have changed: the actuals follow them at once.
  actuals_ = ComputeBudgetActuals(session_.master, totals_);
  // Only the budget chart shows the actuals, so other kinds are not redrawn.
  if (kind_ == kBudgetGraph) RedrawGraph();
}

std::optional<std::string> GraphWindowModel::AskBitmapPath() {
  return dialogs_.SaveFileName("ビットマップ出力", {"All Files (*.*)", "BMP File (*.BMP)"}, 1,
                               "BMP");
}

void GraphWindowModel::ReportBitmapFailure(const std::string& path) {
  dialogs_.Message("ビットマップファイルを書き込めませんでした。\n" + path, "",
                   Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
}

void GraphWindowModel::Show(ChartSpec chartSpec) {
  // The message is copied first because chartSpec may be moved from below.
  const std::string message = chartSpec.message;
  // A kKeep result leaves the previous chart and revision in place, yet its message is still
  // shown.
  if (chartSpec.instruction != ChartInstruction::kKeep) {
    chart_ = std::move(chartSpec);
    // The view compares revisions, so even a chart equal to the last one counts as new.
    ++chartRevision_;
  }
  if (!message.empty()) {
    dialogs_.Message(message, "", Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
  }
}

void GraphWindowModel::ReportFailures(const LedgerSource& source, size_t from) {
  const std::vector<std::string>& failures = source.Failures();
  // No new failures means no box; with from = 2 and three failures, one file is listed.
  if (failures.size() <= from) return;
  std::string list;
  for (size_t i = from; i < failures.size(); ++i) list += "\n" + failures[i];
  dialogs_.Message("次のデータを読み込めませんでした（0として表示します）。" + list, "",
                   Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
}

void GraphWindowModel::ClearChecks() {
  // The month check is left alone; only ChooseMonth changes it.
  checkedShare_ = -1;
  checkedComparison_ = -1;
  checkedRange_ = -1;
}

}  // namespace mirubo
