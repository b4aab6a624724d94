/*
 * Builds the chart description for each single-month graph kind, and the titles for those kinds.
 * BuildMonthChart gets the titles from ChartTitle and then branches on the kind. Kinds 1 and 6
 * read cash lines day by day through the LedgerSource. Kinds 2 to 5 copy the precomputed
 * MonthExpenseTotals into Items and hand them to ShareChart or ComparisonChart. Kind 1 adds
 * in.totals.accountRunning to its own running cash sums, so the totals must belong to the same
 * shown month and closing day.
 */
#include "graphs/month_charts.h"

#include <array>
#include <vector>

#include "graphs/budget_table.h"
#include "graphs/month_totals.h"
#include "storage/calendar.h"
#include "storage/ledger_date.h"
#include "storage/text_helpers.h"

namespace mirubo {

// The name is cut at its first NUL; without one it keeps the first n characters; trailing blanks
// are then trimmed.
std::string ChartName(const std::string& name, int n) { return ComparedName(name, n); }

namespace {

std::string N(int value) { return std::to_string(value); }

// "1997年　3月度(2月25日～3月24日"
std::string PeriodText(const LedgerMonth& month) {
  // The opening parenthesis is left open, and each title in ChartTitle begins with the closing
  // one. Example: closing day 24, 1997/3 gives a start of 2/25 and an end of 3/24.
  return N(month.labelYear()) + "年　" + N(month.labelMonth()) + "月度(" + N(month.start.month) +
         "月" + N(month.start.day) + "日～" + N(month.end.month) + "月" + N(month.end.day) + "日";
}

// The title doubles as the caption, so the cleared area still shows which chart was refused.
// BuildMonthChart later writes the same titles over title and bottomTitle.
ChartSpec Refusal(const ChartTitles& titles) {
  ChartSpec chartSpec;
  chartSpec.instruction = ChartInstruction::kClear;
  chartSpec.message = kTooFewItemsMessage;
  chartSpec.title = titles.title;
  chartSpec.bottomTitle = titles.bottomTitle;
  chartSpec.caption = titles.title;
  return chartSpec;
}

std::vector<double> Zeros(size_t count) { return std::vector<double>(count, 0.0); }

// Kind 1.
ChartSpec IncomeExpenseChart(const MonthChartInput& in, LedgerSource& source) {
  // days holds the accounting month in date order and may cross a calendar or year boundary. Only
  // days[p].day, the calendar day number, indexes the running account sums.
  const int closing_day = in.master.closingDay;
  const std::vector<Date> days =
      LedgerMonthDays(ShownLedgerMonth(in.master, in.year, in.month), closing_day);
  ChartSpec chartSpec;
  chartSpec.chartKind = ChartKind::kLine;
  chartSpec.pointCount = static_cast<int>(days.size());
  chartSpec.seriesCount = 2;
  chartSpec.values = {Zeros(days.size()), Zeros(days.size())};
  ItemMatcher matcher(in.master, source);
  // These sums are never reset between days, so point p is cumulative from the first day up to
  // days[p].
  std::array<int64_t, 2> cash{};
  for (size_t p = 0; p < days.size(); ++p) {
    source.VisitCashLines(days[p], [&](const StoredLine& line) {
      // Transfer lines are left out of both series.
      if (matcher.MajorOf(line).transfer) return;
      // Only one side counts per line. For example, income 100 with expense 40 gives {100, 0}, and
      // income -5 with expense 7 gives {0, 7}.
      const std::array<int64_t, 2> sides = ChartedSides(line);
      cash[0] += sides[0];
      cash[1] += sides[1];
    });
    // ComputeMonthTotals has already made accountRunning cumulative in the same day order. Adding
    // it to the cumulative cash gives the month-to-date total for both sources.
    const auto& account = in.totals.accountRunning[days[p].day];
    chartSpec.values[0][p] = static_cast<double>(cash[0] + account[0]);
    chartSpec.values[1][p] = static_cast<double>(cash[1] + account[1]);
    chartSpec.pointLabels.push_back(N(days[p].day));
  }
  chartSpec.legends = {{"収入", 2}, {"支出", 2}};
  chartSpec.thickLines = true;
  chartSpec.labelsShown = true;
  return chartSpec;
}

// The meaning of each part depends on the chart. Share charts set only [0] cash and [1] account.
// Comparison charts use shown cash, previous cash, shown account, previous account.
struct Item {
  std::string name;
  std::array<int64_t, 4> parts{};  // the addends the item is made of
};

// An item takes part when any part is nonzero, even if the parts cancel to a value of 0. In
// comparison charts, previous-month spending alone is enough.
bool TakesPart(const Item& item) {
  for (int64_t part : item.parts) {
    if (part != 0) return true;
  }
  return false;
}

// Kinds 2 and 3: one slice per item whose cash or account spending is not 0.
ChartSpec ShareChart(const std::vector<Item>& all, bool namesAsLabels, const ChartTitles& titles) {
  // These are pointers into `all`, used only within this call.
  std::vector<const Item*> items;
  int64_t total = 0;
  for (const Item& item : all) {
    if (!TakesPart(item)) continue;
    items.push_back(&item);
    // The total covers only the items that take part, so the percentages are shares of the charted
    // items.
    total += item.parts[0] + item.parts[1];
  }
  if (items.size() < 2) return Refusal(titles);
  ChartSpec chartSpec;
  chartSpec.chartKind = ChartKind::kPie;
  chartSpec.pointCount = static_cast<int>(items.size());
  chartSpec.seriesCount = 1;
  chartSpec.values = {Zeros(items.size())};
  std::vector<std::string> texts;
  for (size_t p = 0; p < items.size(); ++p) {
    const int64_t value = items[p]->parts[0] + items[p]->parts[1];
    chartSpec.values[0][p] = static_cast<double>(value);
    // The share is computed in tenths of a percent, rounded half to even, then multiplied by 10
    // into the hundredths that HundredthsText prints. Example: 1500 of 4000 gives 1500000/4000 =
    // 375, which prints as 37.5. 1 of 1000000 rounds to 0. A zero total, which cancelling parts
    // can produce, yields 0 instead of dividing.
    const int64_t tenths = total == 0 ? 0 : RoundHalfEven(value * 1000, total);
    texts.push_back(items[p]->name + " " + AmountText(value) + "円 (" +
                    HundredthsText(tenths * 10) + "%)");
  }
  // The texts go either beside the slices or into the legend. The caller cuts names at 11
  // characters for the legend and at 12 otherwise.
  if (namesAsLabels) {
    chartSpec.pointLabels = texts;
    chartSpec.labelsShown = true;
  } else {
    for (std::string& text : texts) chartSpec.legends.push_back({std::move(text), 0});
  }
  chartSpec.title = titles.title;
  chartSpec.bottomTitle = titles.bottomTitle;
  return chartSpec;
}

// Kinds 4 and 5: previous month (cash + account) against the shown month, per item.
// parts: shown cash, previous cash, shown account, previous account.
ChartSpec ComparisonChart(const std::vector<Item>& all, int barType, const ChartTitles& titles) {
  std::vector<const Item*> items;
  for (const Item& item : all) {
    if (TakesPart(item)) items.push_back(&item);
  }
  if (items.size() < 2) return Refusal(titles);
  ChartSpec chartSpec;
  chartSpec.chartKind = ChartKind::kBar;
  // Any barType other than 0 gives side-by-side bars.
  chartSpec.barArrangement = barType == 0 ? BarArrangement::kBehind : BarArrangement::kSideBySide;
  chartSpec.pointCount = static_cast<int>(items.size());
  chartSpec.seriesCount = 2;
  chartSpec.values = {Zeros(items.size()), Zeros(items.size())};
  for (size_t p = 0; p < items.size(); ++p) {
    const auto& parts = items[p]->parts;
    // Series 0 is the previous month and series 1 the shown month, each cash plus account.
    // Example: 400 previous cash and 600 shown cash give {400} and {600}.
    chartSpec.values[0][p] = static_cast<double>(parts[1] + parts[3]);
    chartSpec.values[1][p] = static_cast<double>(parts[0] + parts[2]);
    chartSpec.pointLabels.push_back(items[p]->name);
  }
  chartSpec.legends = {{"前月度", 2}, {"今月度", 2}};
  chartSpec.labelsShown = true;
  chartSpec.title = titles.title;
  chartSpec.bottomTitle = titles.bottomTitle;
  return chartSpec;
}

// Kind 6.
ChartSpec BudgetChart(const MonthChartInput& in, LedgerSource& source) {
  const MasterRecord& master = in.master;
  const int closing_day = master.closingDay;
  const LedgerMonth shown = ShownLedgerMonth(master, in.year, in.month);
  const std::vector<Date> days = LedgerMonthDays(shown, closing_day);
  const int rows = BudgetRowCount(master);

  // Spending per budget row and calendar day slot, then running over the days in date order.
  std::vector<std::array<int64_t, 33>> daily(rows);
  // Each major item text is resolved once to its budget row through FindBudgetRow, which matches
  // on the first six characters and returns -1 when nothing matches.
  ItemMemo<int> budget_row_of(
      source, [&master](const std::string& majorItem) { return FindBudgetRow(master, majorItem); });
  // Only positive expenses count. Lines whose major item has no budget row are dropped. The slot
  // is the calendar day number.
  const auto add = [&](const StoredLine& line, int day) {
    const int64_t expense = line.Expense();
    if (expense <= 0) return;
    const int r = budget_row_of(line.majorItem);
    if (r >= 0) daily[r][day] += expense;
  };
  for (const Date& date : days) {
    source.VisitCashLines(date, [&](const StoredLine& line) { add(line, date.day); });
  }
  const int32_t start_key = DateKey(shown.start);
  const int32_t end_key = DateKey(shown.end);
  // Account lines are kept only inside the shown month's date-key range and with a day from 1 to
  // 32, so the index stays within the 33 slots.
  for (const DatedAccountLine& e : source.AccountLines()) {
    if (e.dateKey < start_key || e.dateKey > end_key || e.day < 1 || e.day > 32) continue;
    add(e.line, e.day);
  }

  ChartSpec chartSpec;
  chartSpec.chartKind = ChartKind::kLine;
  chartSpec.pointCount = static_cast<int>(days.size());
  // Compares the labels of the month holding today with the shown month's labels. Example: with
  // closing day 24, 28 February 1997 falls in the March 1997 month.
  const LedgerMonth today_month = LedgerMonthOf(in.today, closing_day);
  const bool today_shown = today_month.labelYear() == shown.labelYear() &&
                           today_month.labelMonth() == shown.labelMonth();
  std::vector<double> marker = Zeros(days.size());
  std::vector<double> pace = Zeros(days.size());
  for (size_t p = 0; p < days.size(); ++p) {
    // The marker is 0 up to and including today, and 1000 after it or in any month other than
    // today's. 1000 lies outside the fixed 0 to 100 axis set below.
    marker[p] = today_shown && days[p] <= in.today ? 0 : 1000;
    // The pace rises 3.33 per day, so 31 days end at 103.23 and 28 days end at 93.24.
    pace[p] = 3.33 * static_cast<double>(p + 1);
    chartSpec.pointLabels.push_back(N(days[p].day));
  }
  chartSpec.values = {marker, pace};
  chartSpec.legends = {{"当日", 0}, {"予算", 0}};
  // r may differ from k, and the hidden flag and amount are read at r. The legend text, however,
  // takes row k's name.
  for (int k = 0; k < rows; ++k) {
    const int r = FindBudgetRow(master, master.budgetRows[k].majorItem);
    if (r < 0 || master.budgetHidden[r] != 0) continue;
    const int32_t budget = master.budgetRows[r].amount;
    std::vector<double> line = Zeros(days.size());
    int64_t running = 0;
    // Spending runs over the days in date order as a percentage of the budget. Example: 1500
    // against 10000 gives 15. A budget of 0 leaves a flat line at 0.
    for (size_t p = 0; p < days.size(); ++p) {
      running += daily[r][days[p].day];
      if (budget != 0) {
        line[p] = static_cast<double>(running) / static_cast<double>(budget) * 100;
      }
    }
    chartSpec.values.push_back(std::move(line));
    chartSpec.legends.push_back({ChartName(master.budgetRows[k].majorItem, 12), 2});
  }
  // The count covers the marker, the pace and each drawn budget row.
  chartSpec.seriesCount = static_cast<int>(chartSpec.values.size());
  chartSpec.thickLines = true;
  chartSpec.labelsShown = true;
  chartSpec.yAxis = {true, 0, 100, 10};
  return chartSpec;
}

}  // namespace

// A major index outside 0 to kMajorCount-1 gives an empty item name. The budget kind fills only
// bottomTitle. Unknown kinds get empty titles.
ChartTitles ChartTitle(int kind, const MasterRecord& master, int year, int month, int major) {
  const std::string period = PeriodText(ShownLedgerMonth(master, year, month));
  const std::string major_name =
      major >= 0 && major < kMajorCount ? ChartName(master.majorNames[major], 12) : "";
  switch (kind) {
    case kIncomeExpenseGraph:
      return {period + ")　収入・支出", ""};
    case kMajorShareGraph:
      return {period + ")　大項目の割合", ""};
    case kMiddleShareGraph:
      return {period + ")  " + major_name + "の割合", ""};
    case kMajorComparisonGraph:
      return {period + ")　大項目前月度比較", ""};
    case kMiddleComparisonGraph:
      return {period + ")  " + major_name + "前月度比較", ""};
    case kBudgetGraph:
      return {"", period + ")  予算と実績"};
    default:
      return {};
  }
}

ChartSpec BuildMonthChart(int kind, const MonthChartInput& in, LedgerSource& source) {
  const MasterRecord& master = in.master;
  const MonthExpenseTotals& t = in.totals;
  const ChartTitles titles = ChartTitle(kind, master, in.year, in.month, in.major);
  // An out-of-range major falls back to 0, so the middle-item charts always index valid rows.
  const int j = in.major >= 0 && in.major < kMajorCount ? in.major : 0;
  ChartSpec chartSpec;
  switch (kind) {
    case kIncomeExpenseGraph:
      chartSpec = IncomeExpenseChart(in, source);
      break;
    case kMajorShareGraph:
    case kMajorComparisonGraph: {
      const bool shares = kind == kMajorShareGraph;
      // A pieDataStyle of 0 puts the texts on the slices. Any other value moves them to the
      // legend, where names are cut at 11.
      const bool as_labels = master.pieDataStyle == 0;
      std::vector<Item> items(kMajorCount);
      for (int m = 0; m < kMajorCount; ++m) {
        items[m].name = ChartName(master.majorNames[m], shares && !as_labels ? 11 : 12);
        // In share charts only the first two parts are set; the other two stay 0.
        items[m].parts = shares
                             ? std::array<int64_t, 4>{t.cashExpense[m], t.accountExpense[m]}
                             : std::array<int64_t, 4>{t.cashExpense[m], t.prevCashExpense[m],
                                                      t.accountExpense[m], t.prevAccountExpense[m]};
      }
      chartSpec = shares ? ShareChart(items, as_labels, titles)
                         : ComparisonChart(items, master.barDataStyle, titles);
      break;
    }
    case kMiddleShareGraph:
    case kMiddleComparisonGraph: {
      const bool shares = kind == kMiddleShareGraph;
      std::vector<Item> items(kMiddleCount);
      for (int k = 0; k < kMiddleCount; ++k) {
        items[k].name = ChartName(master.middleNames[j][k], 12);
        items[k].parts = shares ? std::array<int64_t, 4>{t.cashExpenseByMiddle[j][k],
                                                         t.accountExpenseByMiddle[j][k]}
                                : std::array<int64_t, 4>{t.cashExpenseByMiddle[j][k],
                                                         t.prevCashExpenseByMiddle[j][k],
                                                         t.accountExpenseByMiddle[j][k],
                                                         t.prevAccountExpenseByMiddle[j][k]};
      }
      chartSpec = shares ? ShareChart(items, master.pieDataStyle == 0, titles)
                         : ComparisonChart(items, master.barDataStyle, titles);
      break;
    }
    case kBudgetGraph:
      chartSpec = BudgetChart(in, source);
      break;
    default:
      // Returns without titles or grid lines.
      chartSpec.instruction = ChartInstruction::kKeep;
      return chartSpec;
  }
  // Written after every builder, so all kinds end up with the titles from ChartTitle.
  chartSpec.title = titles.title;
  chartSpec.bottomTitle = titles.bottomTitle;
  // Refused charts, which are kClear, keep their default grid lines.
  if (chartSpec.instruction == ChartInstruction::kDraw) chartSpec.gridLines = master.graphScale;
  return chartSpec;
}

}  // namespace mirubo
