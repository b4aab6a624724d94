/*
 * Tests the range charts over a GraphFixture data folder: the month list and its cut at 41, income
 * and expense per accounting month with transfers left out, the one-sided counting of cash lines
 * in an accounting month's end calendar month, the per-major expense charts with their refusal
 * when nothing is selected, and a cut range that reads no file. Each Build makes a new
 * LedgerSource and a new RangeCharts, so every chart walks the range afresh.
 */
#include "graphs/range_charts.h"

#include <gtest/gtest.h>

#include "graphs/graph_fixture_for_test.h"
#include "graphs/ledger_source.h"
#include "graphs/month_charts.h"

namespace mirubo {
namespace {

class RangeChartTest : public GraphFixture {
 protected:
  // Writes the four range settings as the graph settings store them, as 16-bit values.
  void Range(int ys, int ms, int ye, int me) {
    MasterRecord& m = session_.master;
    m.rangeStartYear = static_cast<int16_t>(ys);
    m.rangeStartMonth = static_cast<int16_t>(ms);
    m.rangeEndYear = static_cast<int16_t>(ye);
    m.rangeEndMonth = static_cast<int16_t>(me);
  }
  ChartSpec Build(int kind) {
    LedgerSource source(session_);
    return BuildRangeChart(kind, session_.master, source);
  }
};

TEST_F(RangeChartTest, TheWalkTakesTheFirstMonthAlwaysAndAtMost41) {
  struct Case {
    const char* name;
    int ys, ms, ye, me;
    size_t count;
    RangeMonth first, last;
    bool cut;
  };
  // Cut case: 1995/1 to 1999/12 is 60 months, cut to 41, and month index 40 gives 1995 + 3 = 1998
  // and 40 % 12 + 1 = 5.
  const Case cases[] = {
      {"after an upgrade", 1995, 1, 1995, 2, 2, {1995, 1}, {1995, 2}, false},
      {"one month", 1997, 3, 1997, 3, 1, {1997, 3}, {1997, 3}, false},
      {"reversed", 1998, 5, 1997, 2, 1, {1998, 5}, {1998, 5}, false},
      {"across the year end", 1996, 11, 1997, 2, 4, {1996, 11}, {1997, 2}, false},
      {"41 months", 1995, 1, 1998, 5, 41, {1995, 1}, {1998, 5}, false},
      {"cut after 41", 1995, 1, 1999, 12, 41, {1995, 1}, {1998, 5}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Range(c.ys, c.ms, c.ye, c.me);
    // Starting from the opposite of the expected value shows that RangeMonths really writes `cut`
    // in both directions.
    bool cut = !c.cut;
    const std::vector<RangeMonth> months = RangeMonths(session_.master, &cut);
    ASSERT_EQ(months.size(), c.count);
    EXPECT_EQ(months.front(), c.first);
    EXPECT_EQ(months.back(), c.last);
    EXPECT_EQ(cut, c.cut);
  }
}

TEST_F(RangeChartTest, IncomeAndExpensePerAccountingMonthLeaveTransfersOut) {
  Range(1996, 11, 1997, 3);
  // Closing day 24: the point 1997年3月 holds 25 February to 24 March.
  Cash({1997, 2, 24}, "食費", "", 0, 1);  // February's point
  Cash({1997, 2, 25}, "食費", "", 0, 10);
  Cash({1997, 3, 24}, "給料", "", 1000, 0);
  Cash({1997, 3, 25}, "食費", "", 0, 100000);  // April: outside the range
  Cash({1997, 3, 1}, "資金移動", "他の口座へ", 0, 5000);
  Cash({1997, 2, 26}, "資金移動", "他の口座から", 7000, 0);
  Account(1, {1997, 3, 24}, "食費", "", 0, 100);
  Account(1, {1997, 3, 2}, "資金移動", "現金から", 5000, 0);
  Account(2, {1996, 11, 1}, "給料", "", 300, 0);  // the first point

  const ChartSpec chartSpec = Build(kRangeIncomeExpenseGraph);
  ASSERT_EQ(chartSpec.pointCount, 5);
  EXPECT_EQ(chartSpec.pointLabels.front(), "1996年11月  ");
  EXPECT_EQ(chartSpec.pointLabels.back(), "1997年3月   ");
  // Income: 300 falls in the point of 25 October to 24 November, 1000 is the 24 March pay, and the
  // three transfer sides add nothing.
  EXPECT_EQ(chartSpec.values[0], (std::vector<double>{300, 0, 0, 0, 1000}));
  // Expense: 1 on 24 February is the February point; 10 on 25 February plus the account's 100 on
  // 24 March make March's 110.
  EXPECT_EQ(chartSpec.values[1], (std::vector<double>{0, 0, 0, 1, 110}));
  EXPECT_EQ(chartSpec.title, "1996年11月度～1997年3月度　収入・支出");
  EXPECT_EQ(chartSpec.legends, (std::vector<LegendEntry>{{"収入", 2}, {"支出", 2}}));
  EXPECT_TRUE(chartSpec.bottomTitle.empty());
}

// A cash line with both an income and an expense counts one side in the end calendar month of
// an accounting month (its income when 1 or more, else its expense) and both sides in the days
// of the start calendar month before it; an account entry counts both. The expense charts take
// every line's expense.
TEST_F(RangeChartTest, BothSidedCashLinesCountOneSideInTheEndCalendarMonthOnly) {
  Range(1997, 3, 1997, 3);  // closing day 24: 25 February to 24 March
  session_.master.rangeShareShown[0] = "1";
  Cash({1997, 2, 26}, "食費", "", 100, 40);  // both: 100 | 40
  Cash({1997, 2, 27}, "食費", "", -5, 7);    // both: -5 | 7
  Cash({1997, 3, 2}, "食費", "", 100, 40);   // the income: 100 | 0
  Cash({1997, 3, 3}, "食費", "", -5, 7);     // the expense: 0 | 7
  Account(1, {1997, 3, 5}, "食費", "", 30, 20);

  ChartSpec chartSpec = Build(kRangeIncomeExpenseGraph);
  // Income 100 + (−5) from February's both-sided lines, 100 and 0 from March's, plus the account's
  // 30, gives 225. Expense 40 + 7 + 0 + 7 + 20 gives 74.
  EXPECT_EQ(chartSpec.values, (std::vector<std::vector<double>>{{225}, {74}}));

  chartSpec = Build(kRangeExpenseGraph);
  // Every line's expense counts here: 40 + 7 + 40 + 7 + 20 = 114.
  EXPECT_EQ(chartSpec.values, (std::vector<std::vector<double>>{{114}}));
}

TEST_F(RangeChartTest, ExpensePerSelectedMajorItemAsLinesOrStackedBars) {
  Range(1997, 2, 1997, 3);
  MasterRecord& m = session_.master;
  m.rangeShareShown[0] = "1";
  m.rangeShareShown[2] = "1";  // an income item: never drawn
  m.rangeShareShown[4] = "1";
  Cash({1997, 3, 1}, "食費", "", 0, 300);
  Account(1, {1997, 2, 1}, "趣味", "", 0, 20);
  Account(1, {1997, 3, 2}, "給料", "", 0, 9);

  ChartSpec chartSpec = Build(kRangeExpenseGraph);
  EXPECT_EQ(chartSpec.instruction, ChartInstruction::kDraw);
  EXPECT_EQ(chartSpec.chartKind, ChartKind::kLine);
  // Major 0 gets 300 in the March point (index 1) and major 4 gets 20 in the February point (index
  // 0). Major 2's 9 is dropped because it is an income item.
  EXPECT_EQ(chartSpec.values, (std::vector<std::vector<double>>{{0, 300}, {20, 0}}));
  EXPECT_EQ(chartSpec.legends, (std::vector<LegendEntry>{{"食費", 2}, {"趣味", 2}}));
  EXPECT_EQ(chartSpec.title, "1997年2月度～3月度　支出");

  chartSpec = Build(kRangeStackedGraph);
  EXPECT_EQ(chartSpec.chartKind, ChartKind::kBar);
  EXPECT_EQ(chartSpec.barArrangement, BarArrangement::kStacked);

  // With no major shown, the two expense kinds refuse differently: only the stacked one carries
  // the message.
  m.rangeShareShown.fill("0");
  chartSpec = Build(kRangeStackedGraph);
  EXPECT_EQ(chartSpec.instruction, ChartInstruction::kKeep);
  EXPECT_EQ(chartSpec.message, "項目数が少なすぎてグラフ表示できません！！");
  chartSpec = Build(kRangeExpenseGraph);
  EXPECT_EQ(chartSpec.instruction, ChartInstruction::kKeep);
  EXPECT_TRUE(chartSpec.message.empty());
}

TEST_F(RangeChartTest, ALongRangeIsCutAndSaysSoWithoutCreatingFiles) {
  // 2030/1 to 2040/12 is 132 months, so the range is cut to 41 and the note appears; the title
  // still shows the settings as entered.
  Range(2030, 1, 2040, 12);
  const ChartSpec chartSpec = Build(kRangeIncomeExpenseGraph);
  EXPECT_EQ(chartSpec.pointCount, 41);
  EXPECT_EQ(chartSpec.bottomTitle, kRangeCutNote);
  EXPECT_EQ(chartSpec.title, "2030年1月度～2040年12月度　収入・支出");
  // The data folder stays empty, so reading months that hold no data creates no file.
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
}

}  // namespace
}  // namespace mirubo
