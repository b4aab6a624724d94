#pragma once

#include <string>

#include "graphs/chart_spec.h"
#include "storage/date.h"
#include "storage/records.h"

// The six charts of one accounting month (graph kinds 1 to 6) and the titles of every chart.
namespace mirubo {

class LedgerSource;
struct MonthExpenseTotals;

// Graph kinds as the graph window keeps them.
enum GraphKind : int {
  kIncomeExpenseGraph = 1,      // 収入・支出（月単位）
  kMajorShareGraph = 2,         // 大項目の割合（月単位）
  kMiddleShareGraph = 3,        // 中項目の割合（月単位）
  kMajorComparisonGraph = 4,    // 大項目前月度比較
  kMiddleComparisonGraph = 5,   // 中項目前月度比較
  kBudgetGraph = 6,             // 予算と実績
  kRangeIncomeExpenseGraph = 11,  // 各月の収入・支出
  kRangeStackedGraph = 12,        // 各月の支出(積み上げ)
  kRangeExpenseGraph = 13,        // 各月の支出
};

struct ChartTitles {
  std::string title;
  std::string bottomTitle;
};

// The titles of a single-month kind for the shown month (year, month); `major` names the selected
// major item of kinds 3 and 5.
ChartTitles ChartTitle(int kind, const MasterRecord& master, int year, int month, int major);

// What the graph window needs to draw a single-month chart.
struct MonthChartInput {
  const MasterRecord& master;
  const MonthExpenseTotals& totals;  // of the same shown month, from ComputeMonthTotals
  Date today;
  int year = 0;
  int month = 0;
  int major = 0;  // the selected major item of kinds 3 and 5, 0 to 18
};

// The chart of kind 1 to 6 for the shown month: drawn, or for kinds 2 to 5 with fewer than two
// items cleared with the title as caption and the refusal message. Kinds 1 and 6 read the month
// files (and kind 6 the account files) through `source`, each at most once.
ChartSpec BuildMonthChart(int kind, const MonthChartInput& input, LedgerSource& source);

// A name as the charts show it: cut before its first NUL, else after `n` characters, trailing
// blanks removed.
std::string ChartName(const std::string& name, int n);

}  // namespace mirubo
