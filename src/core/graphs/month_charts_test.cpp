#include "graphs/month_charts.h"

#include <gtest/gtest.h>

#include "graphs/budget_table.h"
#include "graphs/graph_fixture_for_test.h"
#include "graphs/ledger_source.h"
#include "graphs/month_totals.h"

namespace mirubo {
namespace {

class MonthChartTest : public GraphFixture {
 protected:
  MonthExpenseTotals Totals(int year, int month) {
    LedgerSource source(session_);
    return ComputeMonthTotals(source, session_.master, year, month);
  }

  ChartSpec Build(int kind, int year, int month, int major = 0) {
    totals_ = Totals(year, month);
    LedgerSource source(session_);
    return BuildMonthChart(kind, {session_.master, totals_, session_.TodayDate, year, month, major},
                           source);
  }

  MonthExpenseTotals totals_;
};

TEST_F(MonthChartTest, DailyChartsWalkTheAccountingMonthAcrossClosingDaysAndYearEnds) {
  struct Case {
    const char* name;
    int closingDay;
    int year, month;
    int points;
    const char* firstLabel;
    const char* lastLabel;
    const char* title;
  };
  const Case cases[] = {
      {"month end", 31, 1996, 2, 29, "1", "29", "1996年　2月度(2月1日～2月29日)　収入・支出"},
      {"closing 24", 24, 1997, 3, 28, "25", "24", "1997年　3月度(2月25日～3月24日)　収入・支出"},
      {"across the year end", 24, 1998, 1, 31, "25", "24",
       "1998年　1月度(12月25日～1月24日)　収入・支出"},
      // February gives no day after the 30th; March gives 1 to 30.
      {"short February", 30, 1997, 3, 30, "1", "30", "1997年　3月度(2月31日～3月30日)　収入・支出"},
      // A February end month shorter than the closing day: its missing days are points too.
      {"end month shorter", 30, 1997, 2, 31, "31", "30",
       "1997年　2月度(1月31日～2月30日)　収入・支出"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session_.master.closingDay = static_cast<int16_t>(c.closingDay);
    const ChartSpec chartSpec = Build(kIncomeExpenseGraph, c.year, c.month);
    EXPECT_EQ(chartSpec.instruction, ChartInstruction::kDraw);
    EXPECT_EQ(chartSpec.chartKind, ChartKind::kLine);
    EXPECT_EQ(chartSpec.pointCount, c.points);
    ASSERT_EQ(chartSpec.pointLabels.size(), static_cast<size_t>(c.points));
    EXPECT_EQ(chartSpec.pointLabels.front(), c.firstLabel);
    EXPECT_EQ(chartSpec.pointLabels.back(), c.lastLabel);
    EXPECT_EQ(chartSpec.title, c.title);
  }
}

TEST_F(MonthChartTest, TotalsCoverTheShownAndThePreviousMonthOfCashAndAccounts) {
  // Shown month January 1998 under closing day 24: 25 Dec 1997 to 24 Jan 1998.
  Cash({1997, 12, 25}, "食費", "外食", 0, 1000);
  Cash({1998, 1, 24}, "食費", "食材", 0, 200);
  Cash({1998, 1, 25}, "食費", "食材", 0, 99999);  // the month after
  Cash({1997, 12, 24}, "食費", "他", 0, 30);      // previous month, no middle item matches
  Cash({1997, 11, 25}, "住居費", "", 0, 7);       // previous month's first day
  Account(1, {1998, 1, 1}, "食費", "外食", 0, 5000);
  Account(2, {1997, 12, 1}, "住居費", "", 0, 80000);
  Account(2, {1998, 1, 10}, "資金移動", "現金へ", 0, 300);
  Account(3, {1998, 1, 2}, "給料", "", 250000, 0);

  const MonthExpenseTotals t = Totals(1998, 1);
  EXPECT_EQ(t.cashExpense[0], 1200);
  EXPECT_EQ(t.cashExpenseByMiddle[0][0], 1000);
  EXPECT_EQ(t.cashExpenseByMiddle[0][1], 200);
  EXPECT_EQ(t.prevCashExpense[0], 30);
  EXPECT_EQ(t.prevCashExpenseByMiddle[0][0] + t.prevCashExpenseByMiddle[0][1], 0);
  EXPECT_EQ(t.prevCashExpense[1], 7);
  EXPECT_EQ(t.accountExpense[0], 5000);
  EXPECT_EQ(t.accountExpenseByMiddle[0][0], 5000);
  EXPECT_EQ(t.prevAccountExpense[1], 80000);
  // Transfers add to their major item but not to the running sums.
  EXPECT_EQ(t.accountExpense[3], 300);
  EXPECT_EQ(t.accountRunning[31][1], 0);
  EXPECT_EQ(t.accountRunning[1][1], 5000);
  EXPECT_EQ(t.accountRunning[1][0], 0);
  EXPECT_EQ(t.accountRunning[2][0], 250000);
  EXPECT_EQ(t.accountRunning[24][1], 5000);
}

// The totals read the lines as stored: one text in other bytes (NUL-filled where never written,
// or ending at a NUL before other bytes) is the same item, a date in the plain form postings write
// counts as a padded one does, and an entry whose date cannot be read counts in no month.
TEST_F(MonthChartTest, ItemsAndDatesCountByWhatTheirStoredBytesRead) {
  for (int32_t expense : {1000, 200, 30}) Cash({1998, 1, 5}, "食費", "外食", 0, expense);
  const std::filesystem::path month = dir_.path() / MonthFileName(1998, 1);
  std::vector<uint8_t> bytes = FileBytes(month);
  const size_t lines = 4 * kDayRecordSize + 2;  // day 5's lines: major item S12, middle item S20
  PutBytes(bytes, lines + kCashEntrySize, std::string("\x90H\x94\xef", 4) + std::string(8, '\0'));
  PutBytes(bytes, lines + 2 * kCashEntrySize, std::string("\x90H\x94\xef\0ab", 7));
  PutBytes(bytes, lines + 2 * kCashEntrySize + 12, std::string("\x8aO\x90H\0\x81", 6));
  WriteFileBytes(month, bytes);
  Account(1, {1998, 1, 6}, "食費", "外食", 0, 4000);
  ledgers_[0].push_back({PlainDateText({1998, 1, 7}), "食費", "外食", "", 0, 50000, 0});
  ledgers_[0].push_back({"1998年1月", "食費", "外食", "", 0, 600000, 0});
  ASSERT_TRUE(SaveAccountLedger(dir_.path(), 1, ledgers_[0]).ok());
  session_.accountCounts[0] = 3;

  const MonthExpenseTotals t = Totals(1998, 1);
  EXPECT_EQ(t.cashExpense[0], 1230);
  EXPECT_EQ(t.cashExpenseByMiddle[0][0], 1230);
  EXPECT_EQ(t.accountExpense[0], 54000);
  EXPECT_EQ(t.accountExpenseByMiddle[0][0], 54000);
  EXPECT_EQ(t.accountRunning[7][1], 54000);
}

TEST_F(MonthChartTest, IncomeAndExpenseRunOverTheDaysWithoutTransfers) {
  session_.master.closingDay = 31;
  Cash({1997, 3, 2}, "食費", "外食", 0, 1000);
  Cash({1997, 3, 3}, "資金移動", "他の口座へ", 0, 50000);  // only a transfer that day
  Cash({1997, 3, 4}, "給料", "", 200000, 0);
  Cash({1997, 3, 5}, "給料", "", -500, 0);  // a negative income counts its expense side: 0
  Account(1, {1997, 3, 1}, "食費", "外食", 0, 300);
  const ChartSpec chartSpec = Build(kIncomeExpenseGraph, 1997, 3);
  ASSERT_EQ(chartSpec.seriesCount, 2);
  EXPECT_EQ(chartSpec.values[1][0], 300);  // the account entry on day 1 counts from day 1 on
  EXPECT_EQ(chartSpec.values[1][1], 1300);
  EXPECT_EQ(chartSpec.values[1][2], 1300);
  EXPECT_EQ(chartSpec.values[0][3], 200000);
  EXPECT_EQ(chartSpec.values[0][4], 200000);
  EXPECT_EQ(chartSpec.values[0][30], 200000);
  EXPECT_EQ(chartSpec.legends, (std::vector<LegendEntry>{{"収入", 2}, {"支出", 2}}));
  EXPECT_TRUE(chartSpec.thickLines);
  EXPECT_FALSE(chartSpec.yAxis.fixed);
}

// Older data folders can hold cash lines with an amount on both sides: kind 1 counts the income
// of such a line when it is 1 or more and its expense otherwise, never both; an account entry
// counts both sides.
TEST_F(MonthChartTest, ACashLineWithBothSidesCountsItsIncomeOrElseItsExpense) {
  session_.master.closingDay = 31;
  for (int day : {2, 20}) {
    Cash({1997, 3, day}, "食費", "", 100, 40);  // income only
    Cash({1997, 3, day}, "食費", "", -5, 7);    // expense only
  }
  ChartSpec chartSpec = Build(kIncomeExpenseGraph, 1997, 3);
  const struct {
    int day;
    double income, expense;
  } points[] = {{1, 0, 0}, {2, 100, 7}, {19, 100, 7}, {20, 200, 14}, {31, 200, 14}};
  for (const auto& p : points) {
    SCOPED_TRACE(p.day);
    EXPECT_EQ(chartSpec.values[0][p.day - 1], p.income);
    EXPECT_EQ(chartSpec.values[1][p.day - 1], p.expense);
  }

  Account(1, {1997, 3, 25}, "食費", "", 30, 20);
  chartSpec = Build(kIncomeExpenseGraph, 1997, 3);
  EXPECT_EQ(chartSpec.values[0][30], 230);
  EXPECT_EQ(chartSpec.values[1][30], 34);
}

TEST_F(MonthChartTest, SharesRoundHalfToEvenTenthsAndNeedTwoSlices) {
  Cash({1997, 3, 1}, "食費", "外食", 0, 1500);
  Account(1, {1997, 3, 2}, "住居費", "", 0, 2500);
  session_.master.graphScale = 3;
  ChartSpec chartSpec = Build(kMajorShareGraph, 1997, 3);
  ASSERT_EQ(chartSpec.instruction, ChartInstruction::kDraw);
  EXPECT_EQ(chartSpec.chartKind, ChartKind::kPie);
  EXPECT_EQ(chartSpec.pointLabels,
            (std::vector<std::string>{"食費 1,500円 (37.5%)", "住居費 2,500円 (62.5%)"}));
  EXPECT_TRUE(chartSpec.labelsShown);
  EXPECT_TRUE(chartSpec.legends.empty());
  EXPECT_EQ(chartSpec.gridLines, 3);
  EXPECT_EQ(chartSpec.title, "1997年　3月度(2月25日～3月24日)　大項目の割合");

  // One yen of a million is 0%; texts go into the legend, names cut at 11 characters.
  session_.master.pieDataStyle = 1;
  session_.master.majorNames[1] = "ABCDEFGHIJKL";
  Account(1, {1997, 3, 3}, "ABCDEFGHIJKL", "", 0, 999999);
  Cash({1997, 3, 1}, "食費", "外食", 0, -1499);  // the meal's spending is now 1 yen
  chartSpec = Build(kMajorShareGraph, 1997, 3);
  ASSERT_EQ(chartSpec.legends.size(), 2u);
  EXPECT_EQ(chartSpec.legends[0].text, "食費 1円 (0%)");
  EXPECT_EQ(chartSpec.legends[1].text, "ABCDEFGHIJK 999,999円 (100%)");
  EXPECT_FALSE(chartSpec.labelsShown);
  EXPECT_TRUE(chartSpec.pointLabels.empty());
}

TEST_F(MonthChartTest, ChartsWithOneItemAreRefusedWithTheTitleAsCaption) {
  Cash({1997, 3, 1}, "食費", "外食", 0, 1500);
  for (int kind :
       {kMajorShareGraph, kMiddleShareGraph, kMajorComparisonGraph, kMiddleComparisonGraph}) {
    SCOPED_TRACE(kind);
    const ChartSpec chartSpec = Build(kind, 1997, 3, 0);
    EXPECT_EQ(chartSpec.instruction, ChartInstruction::kClear);
    EXPECT_EQ(chartSpec.message, "項目数が少なすぎてグラフ表示できません！！");
    EXPECT_EQ(chartSpec.caption, chartSpec.title);
    EXPECT_FALSE(chartSpec.caption.empty());
  }
  EXPECT_EQ(ChartTitle(kMiddleShareGraph, session_.master, 1997, 3, 0).title,
            "1997年　3月度(2月25日～3月24日)  食費の割合");
  EXPECT_EQ(ChartTitle(kMiddleComparisonGraph, session_.master, 1997, 3, 0).title,
            "1997年　3月度(2月25日～3月24日)  食費前月度比較");
}

TEST_F(MonthChartTest, ComparisonSetsThePreviousMonthBesideTheShownOne) {
  Cash({1997, 2, 1}, "食費", "外食", 0, 400);  // previous month (25 Jan to 24 Feb)
  Cash({1997, 3, 1}, "食費", "食材", 0, 600);
  Account(1, {1997, 3, 1}, "趣味", "", 0, 50);
  ChartSpec chartSpec = Build(kMajorComparisonGraph, 1997, 3);
  ASSERT_EQ(chartSpec.instruction, ChartInstruction::kDraw);
  EXPECT_EQ(chartSpec.chartKind, ChartKind::kBar);
  EXPECT_EQ(chartSpec.barArrangement, BarArrangement::kBehind);
  EXPECT_EQ(chartSpec.pointLabels, (std::vector<std::string>{"食費", "趣味"}));
  EXPECT_EQ(chartSpec.values, (std::vector<std::vector<double>>{{400, 0}, {600, 50}}));
  EXPECT_EQ(chartSpec.legends, (std::vector<LegendEntry>{{"前月度", 2}, {"今月度", 2}}));

  session_.master.barDataStyle = 1;
  chartSpec = Build(kMiddleComparisonGraph, 1997, 3, 0);
  EXPECT_EQ(chartSpec.barArrangement, BarArrangement::kSideBySide);
  EXPECT_EQ(chartSpec.pointLabels, (std::vector<std::string>{"外食", "食材"}));
  EXPECT_EQ(chartSpec.values, (std::vector<std::vector<double>>{{400, 0}, {0, 600}}));
}

TEST_F(MonthChartTest, BudgetChartHasTheTodayMarkerThePaceAndTheShownRows) {
  session_.master.closingDay = 31;
  MasterRecord& m = session_.master;
  m.budgetRowCount = 3;
  m.budgetRows[0] = {"食費", 10000};
  m.budgetRows[1] = {"住居費", 0};
  m.budgetRows[2] = {"趣味", 5000};
  m.budgetHidden[2] = 1;  // not drawn
  Cash({1997, 3, 2}, "食費", "外食", 0, 1000);
  Account(1, {1997, 3, 1}, "食費", "食材", 0, 500);
  Cash({1997, 3, 3}, "趣味", "", 0, 700);

  session_.TodayDate = {1997, 3, 10};
  ChartSpec chartSpec = Build(kBudgetGraph, 1997, 3);
  ASSERT_EQ(chartSpec.pointCount, 31);
  ASSERT_EQ(chartSpec.seriesCount, 4);
  EXPECT_EQ(chartSpec.values[0][9], 0);      // today
  EXPECT_EQ(chartSpec.values[0][10], 1000);  // tomorrow
  EXPECT_NEAR(chartSpec.values[1][30], 103.23, 1e-9);
  EXPECT_EQ(chartSpec.values[2][0], 5);
  EXPECT_EQ(chartSpec.values[2][1], 15);
  EXPECT_EQ(chartSpec.values[2][30], 15);
  EXPECT_EQ(chartSpec.values[3][30], 0);  // no budget: a flat line
  EXPECT_EQ(chartSpec.legends,
            (std::vector<LegendEntry>{{"当日", 0}, {"予算", 0}, {"食費", 2}, {"住居費", 2}}));
  EXPECT_EQ(chartSpec.yAxis, (YAxis{true, 0, 100, 10}));
  EXPECT_EQ(chartSpec.title, "");
  EXPECT_EQ(chartSpec.bottomTitle, "1997年　3月度(3月1日～3月31日)  予算と実績");

  // Another month: the marker stands at 1000 throughout; 28 days end the pace at 93.24.
  chartSpec = Build(kBudgetGraph, 1997, 2);
  ASSERT_EQ(chartSpec.pointCount, 28);
  for (double v : chartSpec.values[0]) EXPECT_EQ(v, 1000);
  EXPECT_NEAR(chartSpec.values[1][27], 93.24, 1e-9);

  // Today the last day of the start calendar month: the whole end calendar month is ahead.
  session_.master.closingDay = 24;
  session_.TodayDate = {1997, 2, 28};
  chartSpec = Build(kBudgetGraph, 1997, 3);
  EXPECT_EQ(chartSpec.values[0][3], 0);     // 28 February
  EXPECT_EQ(chartSpec.values[0][4], 1000);  // 1 March
}

TEST_F(MonthChartTest, ReadingForAChartCreatesNoFileAndReportsWhatCouldNotBeRead) {
  std::filesystem::create_directory(dir_.path() / MonthFileName(1997, 3));
  LedgerSource source(session_);
  ComputeMonthTotals(source, session_.master, 1997, 3);
  ASSERT_EQ(source.Failures().size(), 1u);
  EXPECT_EQ(source.Failures()[0].rfind("mirubo.703", 0), 0u);
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / MonthFileName(1997, 2)));
}

TEST(BudgetTableTest, PercentagesRoundHalfToEvenAndPrintShortest) {
  struct Case {
    int64_t numerator, denominator, rounded;
    const char* text;
  };
  const Case cases[] = {
      {45678 * 10000LL, 100000, 4568, "45.68"},
      {1 * 10000, 3, 3333, "33.33"},
      {35000 * 10000LL, 30000, 11667, "116.67"},
      {5, 2, 2, "0.02"},
      {7, 2, 4, "0.04"},
      {-5, 2, -2, "-0.02"},
      {4560, 1, 4560, "45.6"},
      {10000, 1, 10000, "100"},
      {0, 7, 0, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RoundHalfEven(c.numerator, c.denominator), c.rounded);
    EXPECT_EQ(HundredthsText(c.rounded), c.text);
  }
}

TEST(BudgetTableTest, RealValuesRoundHalfToEvenAsTheDoubleTheyAre) {
  const struct {
    double value;
    int64_t rounded;
  } cases[] = {
      {0.5, 0},     {1.5, 2},   {2.5, 2},   {-0.5, 0},   {-1.5, -2},  {-2.5, -2},
      {2.4, 2},     {2.6, 3},   {-2.6, -3}, {4567.8, 4568},
      {832.5000000000001, 833}, {1498.4999999999998, 1498},         {0.0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(RoundHalfEven(c.value), c.rounded);
  }
}

TEST(BudgetTableTest, RowsAreFoundByTheirFirstSixCharacters) {
  MasterRecord m;
  m.budgetRowCount = 2;
  m.budgetRows[0] = {"食費", 1};
  m.budgetRows[1] = {"ＡＢＣＤＥＦ１", 1};
  EXPECT_EQ(FindBudgetRow(m, "食費"), 0);
  EXPECT_EQ(FindBudgetRow(m, "ＡＢＣＤＥＦ２"), 1);
  EXPECT_EQ(FindBudgetRow(m, "食費用"), -1);
  m.budgetRowCount = 1;
  EXPECT_EQ(FindBudgetRow(m, "ＡＢＣＤＥＦ"), -1);
}

}  // namespace
}  // namespace mirubo
