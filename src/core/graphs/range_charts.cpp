/*
 * Builds the three range charts (income and expense per accounting month, and expense per selected
 * major item as lines or stacked bars). It also builds the range's month list, point labels and
 * title. Build picks the selected majors, lists the months with RangeMonths, and calls Walk only
 * when Holds says the kept sums no longer match. Walk reads each cash day and every account entry
 * once through the source and fills incomeExpense_ and expenseByMajor_. Build then turns one of
 * those into series. RangePeriods maps an account entry's date key to its month of the range.
 */
#include "graphs/range_charts.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "graphs/month_charts.h"
#include "graphs/month_totals.h"
#include "storage/calendar.h"
#include "storage/ledger_date.h"
#include "storage/text_helpers.h"

namespace mirubo {

std::vector<RangeMonth> RangeMonths(const MasterRecord& master, bool* cut) {
  // The walk takes the first month, then stops once it is past the last one: the number of
  // months is the distance between the two, at least one.
  const int first_year = master.rangeStartYear;
  // Only the start month is clamped; the end month enters the distance as stored.
  const int first_month = std::clamp<int>(master.rangeStartMonth, 1, 12);
  const int64_t distance = (int64_t{master.rangeEndYear} * 12 + master.rangeEndMonth) -
                           (int64_t{first_year} * 12 + first_month);
  // A range whose end lies before its start gives a negative distance, so the walk still yields
  // its first month alone.
  const int64_t wanted = std::max<int64_t>(distance + 1, 1);
  if (cut) *cut = wanted > kMaxRangeMonths;
  const int count = static_cast<int>(std::min<int64_t>(wanted, kMaxRangeMonths));
  std::vector<RangeMonth> months(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    // Months are counted from January of the first year: 1996/11 to 1997/2 gives distance 3, four
    // months, and indexes 10 to 13 map to 1996/11, 1996/12, 1997/1 and 1997/2.
    const int index = first_month - 1 + k;
    months[static_cast<size_t>(k)] = {first_year + index / 12, index % 12 + 1};
  }
  return months;
}

std::string RangeMonthLabel(const RangeMonth& month) {
  std::string label = std::to_string(month.year) + "年" + std::to_string(month.month) + "月";
  // The width is counted in characters, not bytes: "1997年3月" counts 7 and gets 3 blanks, and
  // "1996年11月" counts 8 and gets 2.
  const size_t chars = CharCount(label);
  if (chars < 10) label.append(10 - chars, ' ');
  return label;
}

std::string RangeChartTitle(int kind, const MasterRecord& master) {
  const std::string ys = std::to_string(master.rangeStartYear);
  const std::string ms = std::to_string(master.rangeStartMonth);
  const std::string ye = std::to_string(master.rangeEndYear);
  const std::string me = std::to_string(master.rangeEndMonth);
  std::string title = ys + "年" + ms + "月度～";
  // The end year is written only when it differs from the start year, as in "1997年2月度～3月度".
  if (master.rangeStartYear != master.rangeEndYear) title += ye + "年";
  title += me + "月度";
  title += kind == kRangeIncomeExpenseGraph ? "　収入・支出" : "　支出";
  return title;
}

namespace {

// The accounting months of the range with their date keys, to place account entries.
struct RangePeriods {
  // Parallel vectors with one entry per month of the range, in range order, so the start keys
  // ascend as upper_bound needs.
  std::vector<LedgerMonth> months;
  std::vector<int32_t> startKeys;
  std::vector<int32_t> endKeys;
  size_t lastFound = 0;  // the month IndexOf found last

  // The index of the month whose period holds `key`, or -1. An account's entries mostly follow
  // each other in date order, so the month found last is tried first.
  int IndexOf(int32_t key) {
    if (startKeys.empty() || key < startKeys.front() || key > endKeys.back()) return -1;
    if (key >= startKeys[lastFound] && key <= endKeys[lastFound]) {
      return static_cast<int>(lastFound);
    }
    // The first start after the key is found; the month before it is the last one starting at or
    // before the key.
    auto it = std::upper_bound(startKeys.begin(), startKeys.end(), key);
    if (it == startKeys.begin()) return -1;
    const auto index = static_cast<size_t>(it - startKeys.begin() - 1);
    // A key after that month's end falls in no period, so the entry is left out.
    if (key > endKeys[index]) return -1;
    lastFound = index;
    return static_cast<int>(index);
  }
};

}  // namespace

// The kept sums are reused only if the last walk read every file and the range, closing day and
// major names still match.
bool RangeCharts::Holds(const MasterRecord& master, const std::vector<RangeMonth>& range) const {
  return kept_ && range_ == range && closingDay_ == master.closingDay &&
         majorNames_ == master.majorNames;
}

void RangeCharts::Walk(const MasterRecord& master, const std::vector<RangeMonth>& range,
                       LedgerSource& source) {
  // Failures are counted before the walk so that only failures of this walk decide whether its
  // sums can be kept.
  const size_t failures = source.Failures().size();
  const int closing_day = master.closingDay;
  RangePeriods periods;
  for (const RangeMonth& month : range) {
    periods.months.push_back(LedgerMonthLabelled(month.year, month.month, closing_day));
    periods.startKeys.push_back(DateKey(periods.months.back().start));
    periods.endKeys.push_back(DateKey(periods.months.back().end));
  }

  const size_t points = range.size();
  // The sums are rebuilt from zero, one entry per point.
  incomeExpense_.assign(points, {});
  expenseByMajor_.assign(points, {});
  ItemMatcher matcher(master, source);
  // The transfer flag gates only the income and expense series; the per-major expense takes the
  // line's expense under its first named major whether or not it is a transfer.
  const auto add = [&](size_t k, const StoredLine& line, int64_t income, int64_t expense) {
    const MajorItemFacts& major = matcher.MajorOf(line);
    // Transfers count in neither series of income and expense.
    if (!major.transfer) {
      incomeExpense_[k][0] += income;
      incomeExpense_[k][1] += expense;
    }
    if (!major.majors.empty()) expenseByMajor_[k][major.majors.front()] += line.Expense();
  };
  for (size_t k = 0; k < points; ++k) {
    const Date& end = periods.months[k].end;
    // Each day of the accounting month is visited once, so each cash line lands in exactly one
    // point.
    for (const Date& date : LedgerMonthDays(periods.months[k], closing_day)) {
      // A cash line of the end calendar month counts one side (ChartedSides) in income and
      // expense; one of the days before it, in the start calendar month, counts both, as an
      // account entry does.
      if (date.year == end.year && date.month == end.month) {
        source.VisitCashLines(date, [&](const StoredLine& line) {
          const std::array<int64_t, 2> sides = ChartedSides(line);
          add(k, line, sides[0], sides[1]);
        });
      } else {
        source.VisitCashLines(date, [&](const StoredLine& line) {
          add(k, line, line.Income(), line.Expense());
        });
      }
    }
  }
  // Account entries come in one list for every account; IndexOf places each by date key, and
  // entries outside every period count nowhere.
  for (const DatedAccountLine& e : source.AccountLines()) {
    const int k = periods.IndexOf(e.dateKey);
    if (k >= 0) add(static_cast<size_t>(k), e.line, e.line.Income(), e.line.Expense());
  }
  // A walk with new read failures is not kept, so the next Build walks again.
  kept_ = source.Failures().size() == failures;
  range_ = range;
  closingDay_ = closing_day;
  majorNames_ = master.majorNames;
}

ChartSpec RangeCharts::Build(int kind, const MasterRecord& master, LedgerSource& source) {
  ChartSpec chartSpec;
  std::vector<int> selected;
  if (kind != kRangeIncomeExpenseGraph) {
    for (int m = 0; m < kMajorCount; ++m) {
      // Majors flagged as income are never drawn, even when shown in the range settings.
      if (master.incomeFlags[m] != "1" && master.rangeShareShown[m] == "1") {
        selected.push_back(m);
      }
    }
    // With nothing selected, Build returns before the range is walked, so no file is read.
    if (selected.empty()) {
      chartSpec.instruction = ChartInstruction::kKeep;
      if (kind == kRangeStackedGraph) chartSpec.message = kTooFewItemsMessage;
      return chartSpec;
    }
  }

  bool cut = false;
  const std::vector<RangeMonth> range = RangeMonths(master, &cut);
  // Only a RangeCharts object that outlives one Build can reuse the sums across charts.
  if (!Holds(master, range)) Walk(master, range, source);
  const size_t points = range.size();
  chartSpec.pointCount = static_cast<int>(points);
  for (const RangeMonth& month : range) chartSpec.pointLabels.push_back(RangeMonthLabel(month));
  if (kind == kRangeIncomeExpenseGraph) {
    chartSpec.chartKind = ChartKind::kLine;
    for (size_t series = 0; series < 2; ++series) {
      std::vector<double> line;
      line.reserve(points);
      for (const auto& month : incomeExpense_) line.push_back(static_cast<double>(month[series]));
      chartSpec.values.push_back(std::move(line));
    }
    chartSpec.legends = {{"収入", 2}, {"支出", 2}};
  } else {
    chartSpec.chartKind = kind == kRangeStackedGraph ? ChartKind::kBar : ChartKind::kLine;
    // The stacked arrangement is set for both expense kinds; the line kind draws the same series
    // as lines.
    chartSpec.barArrangement = BarArrangement::kStacked;
    for (int m : selected) {
      std::vector<double> line(points, 0.0);
      for (size_t k = 0; k < points; ++k) line[k] = static_cast<double>(expenseByMajor_[k][m]);
      chartSpec.values.push_back(std::move(line));
      chartSpec.legends.push_back({ChartName(master.majorNames[m], 12), 2});
    }
  }
  chartSpec.seriesCount = static_cast<int>(chartSpec.values.size());
  chartSpec.thickLines = true;
  chartSpec.labelsShown = true;
  chartSpec.gridLines = master.graphScale;
  chartSpec.title = RangeChartTitle(kind, master);
  if (cut) chartSpec.bottomTitle = kRangeCutNote;
  return chartSpec;
}

ChartSpec BuildRangeChart(int kind, const MasterRecord& master, LedgerSource& source) {
  // A fresh RangeCharts holds nothing, so this call always walks the range.
  return RangeCharts().Build(kind, master, source);
}

}  // namespace mirubo
