#include <gtest/gtest.h>

#include "graphs/budget_model.h"
#include "graphs/graph_fixture_for_test.h"
#include "graphs/graph_settings_model.h"
#include "graphs/graph_window_model.h"
#include "graphs/month_charts.h"
#include "session/scripted_dialogs.h"
#include "storage/text_helpers.h"

namespace mirubo {
namespace {

class GraphWindowModelTest : public GraphFixture {
 protected:
  ScriptedDialogs dialogs_;
  GraphWindowModel model_{session_, dialogs_};
};

TEST_F(GraphWindowModelTest, OpensOnTodaysAccountingMonthEvenAcrossTheYearEnd) {
  session_.TodayDate = {1997, 12, 28};
  model_.Open();
  EXPECT_EQ(session_.CurrentScreen, ScreenId::kGraph);
  EXPECT_EQ(model_.ShownYear(), 1998);
  EXPECT_EQ(model_.ShownMonth(), 1);
  EXPECT_EQ(model_.CheckedMonth(), 1);
  EXPECT_EQ(model_.YearCaptions().front(), "1992");
  EXPECT_EQ(model_.YearCaptions().back(), "1998");
  EXPECT_EQ(session_.DisplayDate, (Date{1998, 1, 24}));
  EXPECT_EQ(model_.GraphKind(), kIncomeExpenseGraph);
  EXPECT_EQ(model_.Chart().title, "1998年　1月度(12月25日～1月24日)　収入・支出");
  model_.Close();
  EXPECT_EQ(session_.CurrentScreen, ScreenId::kNone);
}

TEST_F(GraphWindowModelTest, TheDisplayDateStaysARealDayOfTheShownMonth) {
  session_.master.closingDay = 31;
  model_.Open();
  model_.ChooseYearMonth(5, 2);  // February 1997
  EXPECT_EQ(session_.DisplayDate, (Date{1997, 2, 28}));
}

TEST_F(GraphWindowModelTest, SubmenusShowTheExpenseItemsWithSpendingAndCheckTheChosenOne) {
  Cash({1997, 3, 1}, "食費", "外食", 0, 100);
  Cash({1997, 3, 1}, "食費", "食材", 0, 300);
  Cash({1997, 2, 1}, "趣味", "", 0, 50);       // previous month only
  Account(1, {1997, 3, 2}, "給料", "", 0, 1);  // an income item, even with an expense
  model_.Open();
  EXPECT_TRUE(model_.ShareItemsVisible()[0]);
  EXPECT_FALSE(model_.ShareItemsVisible()[4]);
  EXPECT_TRUE(model_.ComparisonItemsVisible()[4]);
  EXPECT_FALSE(model_.ShareItemsVisible()[2]);
  EXPECT_FALSE(model_.ComparisonItemsVisible()[2]);
  EXPECT_FALSE(model_.ShareItemsVisible()[1]);

  model_.ChooseMiddleShare(0);
  EXPECT_EQ(model_.GraphKind(), kMiddleShareGraph);
  EXPECT_EQ(model_.CheckedShareItem(), 0);
  EXPECT_EQ(model_.Chart().chartKind, ChartKind::kPie);
  model_.ChooseRangeGraph(2);
  EXPECT_EQ(model_.GraphKind(), kRangeStackedGraph);
  EXPECT_EQ(model_.CheckedShareItem(), -1);
  EXPECT_EQ(model_.CheckedRangeItem(), 2);
  model_.RedrawGraph();
  EXPECT_EQ(model_.CheckedRangeItem(), -1);
}

TEST_F(GraphWindowModelTest, ARefusalClearsTheViewKeepsTheKindAndSaysWhy) {
  Cash({1997, 3, 1}, "食費", "外食", 0, 100);
  model_.Open();
  model_.ChooseGraph(kMajorShareGraph);
  EXPECT_EQ(model_.GraphKind(), kMajorShareGraph);
  EXPECT_EQ(model_.Chart().instruction, ChartInstruction::kClear);
  EXPECT_EQ(model_.Chart().caption, "1997年　3月度(2月25日～3月24日)　大項目の割合");
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text, kTooFewItemsMessage);
  EXPECT_EQ(dialogs_.messages[0].icon, Dialogs::Icon::kExclamation);
}

TEST_F(GraphWindowModelTest, RangeChartsStayWhenTheMonthChangesButTheTotalsFollow) {
  session_.master.rangeShareShown[0] = "1";
  Cash({1997, 1, 1}, "食費", "外食", 0, 100);
  model_.Open();
  model_.ChooseRangeGraph(2);
  const int revision = model_.ChartRevision();
  model_.ChooseMonth(1);
  EXPECT_EQ(model_.ChartRevision(), revision);
  EXPECT_EQ(model_.Totals().cashExpense[0], 100);
  EXPECT_EQ(model_.CheckedMonth(), 1);

  // With no major item selected kind 12 keeps the chart and says why; kind 13 keeps it silently.
  session_.master.rangeShareShown[0] = "0";
  model_.RedrawGraph();
  EXPECT_EQ(model_.ChartRevision(), revision);
  EXPECT_EQ(dialogs_.MessageTexts(), std::vector<std::string>{kTooFewItemsMessage});
  model_.ChooseRangeGraph(1);
  EXPECT_EQ(model_.ChartRevision(), revision);
  EXPECT_EQ(dialogs_.messages.size(), 1u);
}

// The ledgers cannot change while the window is open: each file is read once per opening. A file
// that cannot be read is read again by every chart, which names it again.
TEST_F(GraphWindowModelTest, EachFileIsReadOncePerOpeningAndAnUnreadableOneNamedByEveryChart) {
  Cash({1997, 3, 1}, "食費", "外食", 0, 100);
  std::filesystem::create_directory(dir_.path() / MonthFileName(1997, 2));
  model_.Open();
  EXPECT_EQ(model_.Totals().cashExpense[0], 100);
  Cash({1997, 3, 1}, "食費", "外食", 0, 50);
  model_.ChooseMonth(3);
  model_.RedrawGraph();
  EXPECT_EQ(model_.Totals().cashExpense[0], 100);
  ASSERT_EQ(dialogs_.messages.size(), 3u);
  for (const std::string& text : dialogs_.MessageTexts()) {
    EXPECT_NE(text.find(MonthFileName(1997, 2) + ": "), std::string::npos) << text;
  }
  model_.Close();
  model_.Open();
  EXPECT_EQ(model_.Totals().cashExpense[0], 150);
}

// The graph settings can change the range while the window is open, and the closing day and the
// item names are the master's: each range chart follows them as they are when it is drawn.
TEST_F(GraphWindowModelTest, RangeChartsFollowTheRangeClosingDayAndItemNamesOfTheirDrawing) {
  MasterRecord& m = session_.master;
  m.rangeStartYear = m.rangeEndYear = 1997;
  m.rangeStartMonth = m.rangeEndMonth = 1;
  m.rangeShareShown[0] = m.rangeShareShown[4] = "1";
  Cash({1997, 1, 10}, "食費", "", 0, 100);
  Cash({1997, 1, 28}, "趣味", "", 0, 30);  // in February's point while the closing day is 24
  model_.Open();
  const auto series = [&](int index) {
    model_.ChooseRangeGraph(index);
    return model_.Chart().values;
  };
  using Values = std::vector<std::vector<double>>;
  EXPECT_EQ(series(0), (Values{{0}, {100}}));
  m.rangeEndMonth = 2;
  EXPECT_EQ(series(0), (Values{{0, 0}, {100, 30}}));
  EXPECT_EQ(series(1), (Values{{100, 0}, {0, 30}}));
  m.closingDay = 31;
  EXPECT_EQ(series(1), (Values{{100, 0}, {30, 0}}));
  m.majorNames[4] = "娯楽";
  EXPECT_EQ(series(1), (Values{{100, 0}, {0, 0}}));
  EXPECT_EQ(model_.Chart().legends[1].text, "娯楽");
}

// A file of the range that cannot be read is read again by the next range chart, which names it
// again.
TEST_F(GraphWindowModelTest, AnUnreadableFileOfTheRangeIsNamedByEveryRangeChart) {
  MasterRecord& m = session_.master;
  m.rangeStartYear = m.rangeEndYear = 1996;
  m.rangeStartMonth = 11;
  m.rangeEndMonth = 12;
  std::filesystem::create_directory(dir_.path() / MonthFileName(1996, 11));
  model_.Open();
  EXPECT_TRUE(dialogs_.messages.empty());
  model_.ChooseRangeGraph(0);
  model_.ChooseRangeGraph(0);
  ASSERT_EQ(dialogs_.messages.size(), 2u);
  for (const std::string& text : dialogs_.MessageTexts()) {
    EXPECT_NE(text.find(MonthFileName(1996, 11) + ": "), std::string::npos) << text;
  }
}

TEST_F(GraphWindowModelTest, ClosingTheBudgetScreenRedrawsOnlyTheBudgetChart) {
  model_.Open();
  int revision = model_.ChartRevision();
  model_.BudgetClosed();
  EXPECT_EQ(model_.ChartRevision(), revision);
  model_.ChooseGraph(kBudgetGraph);
  revision = model_.ChartRevision();
  session_.master.budgetRowCount = 1;
  session_.master.budgetRows[0] = {"食費", 1000};
  model_.BudgetClosed();
  EXPECT_EQ(model_.ChartRevision(), revision + 1);
  EXPECT_EQ(model_.Chart().seriesCount, 3);
}

TEST_F(GraphWindowModelTest, BitmapOutputAsksWithTheBmpFilterPreselected) {
  dialogs_.fileNames.push_back(std::string("/tmp/x.BMP"));
  EXPECT_EQ(model_.AskBitmapPath(), "/tmp/x.BMP");
  ASSERT_EQ(dialogs_.saveCalls.size(), 1u);
  EXPECT_EQ(dialogs_.saveCalls[0].title, "ビットマップ出力");
  EXPECT_EQ(dialogs_.saveCalls[0].filters[dialogs_.saveCalls[0].preselected], "BMP File (*.BMP)");
  EXPECT_EQ(dialogs_.saveCalls[0].extension, "BMP");
  EXPECT_EQ(model_.AskBitmapPath(), std::nullopt);
}

class BudgetModelTest : public GraphFixture {
 protected:
  void Rows(std::vector<BudgetRow> rows) {
    session_.master.budgetRowCount = static_cast<int16_t>(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) session_.master.budgetRows[i] = rows[i];
  }
  std::string Cell(int row, int column) { return Trim(model_.Grid()[row][column]); }

  ScriptedDialogs dialogs_;
  MonthExpenseTotals totals_;
  BudgetModel model_{session_, dialogs_, totals_, 3};
};

TEST_F(BudgetModelTest, AnEmptyTableShowsZeroTotals) {
  model_.Load();
  EXPECT_EQ(model_.Grid()[0][3], " 3月度   実  績");
  EXPECT_EQ(Cell(18, 1), "合計");
  for (int c = 2; c <= 5; ++c) EXPECT_EQ(Cell(18, c), "0");
  EXPECT_EQ(model_.Grid()[18][2].size(), 13u);
}

TEST_F(BudgetModelTest, RowsShowSpendingShareAndRemainder) {
  Rows({{"食費", 100000}, {"住居費", 30000}, {"趣味", 0}, {"旧名", 2000}});
  totals_.cashExpense[0] = 45000;
  totals_.accountExpense[0] = 678;
  totals_.cashExpense[1] = 35000;
  totals_.cashExpense[4] = 3000;
  model_.Load();
  struct Expect {
    int row;
    const char* budget;
    const char* actual;
    const char* ratio;
    const char* remaining;
  };
  const Expect rows[] = {
      {1, "100,000", "45,678", "45.68", "54,322"},
      {2, "30,000", "35,000", "116.67", "-5,000"},
      {3, "0", "3,000", "0", "-3,000"},
      {4, "2,000", "0", "0", "2,000"},  // a renamed major item spends nothing
      {18, "132,000", "83,678", "63.39", "48,322"},
  };
  for (const Expect& e : rows) {
    SCOPED_TRACE(e.row);
    EXPECT_EQ(Cell(e.row, 2), e.budget);
    EXPECT_EQ(Cell(e.row, 3), e.actual);
    EXPECT_EQ(Cell(e.row, 4), e.ratio);
    EXPECT_EQ(Cell(e.row, 5), e.remaining);
  }
  EXPECT_EQ(Cell(1, 6), "する");
}

// Shares whose exact value ends in a half, on one row of 20,000: the row rounds its ratio x 100
// and the total rounds actual / budget x 10000, each as the double it comes to, so the exact half
// may fall on either side, and the row and the total of the same sums may differ.
TEST_F(BudgetModelTest, SharesAtExactHalvesRoundTheDoubleTheyComeTo) {
  struct Case {
    int64_t spent;
    const char* row;    // ratio x 100 in double
    const char* total;  // spent / budget x 10000 in double
  };
  const Case cases[] = {
      {1665, "8.33", "8.32"},     // 832.5000000000001 | 832.5
      {2997, "14.99", "14.98"},   // 1498.5000000000002 | 1498.5
      {57, "0.29", "0.28"},       // 28.500000000000004 | 28.5
      {61, "0.3", "0.31"},        // 30.5 | 30.500000000000004
      {7, "0.03", "0.04"},        // 3.4999999999999996 | 3.5
      {3, "0.02", "0.01"},        // 1.5 | 1.4999999999999998
      {255, "1.27", "1.27"},      // 127.49999999999999 both; the exact half would give 1.28
      {333, "1.67", "1.67"},      // 166.50000000000003 both; the exact half would give 1.66
      {11, "0.06", "0.06"},       // 5.5 both: up to the even 6
      {1, "0", "0"},              // 0.5 both: down to the even 0
      {-1665, "-8.33", "-8.32"},  // a refund larger than the spending
      {-3, "-0.02", "-0.01"},
  };
  Rows({{"食費", 20000}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spent);
    totals_.cashExpense[0] = c.spent;
    model_.Load();
    EXPECT_EQ(Cell(1, 4), c.row);
    EXPECT_EQ(Cell(18, 4), c.total);
  }
}

TEST_F(BudgetModelTest, DeletingRowTwoOfFourMovesTheRestUp) {
  Rows({{"食費", 1}, {"住居費", 2}, {"趣味", 3}, {"未使用5", 4}});
  session_.master.budgetHidden[2] = 1;
  model_.Load();
  dialogs_.messageAnswers.push_back(Dialogs::Answer::kCancel);
  model_.ClickCell(2, 0, 2, 2);
  EXPECT_EQ(model_.RowCount(), 4);
  dialogs_.messageAnswers.push_back(Dialogs::Answer::kOk);
  model_.ClickCell(2, 0, 2, 2);
  EXPECT_EQ(dialogs_.messages.back().title, "データの削除");
  EXPECT_EQ(model_.RowCount(), 3);
  EXPECT_EQ(session_.master.budgetRows[1].majorItem, "趣味");
  EXPECT_EQ(session_.master.budgetRows[1].amount, 3);
  EXPECT_EQ(session_.master.budgetHidden[1], 1);
  EXPECT_EQ(Cell(2, 0), "2");
  EXPECT_EQ(Cell(3, 1), "未使用5");
  EXPECT_EQ(Cell(3, 6), "する");
  EXPECT_EQ(Cell(4, 1), "");
  EXPECT_EQ(Cell(18, 2), "8");
}

TEST_F(BudgetModelTest, TheEntryChainWalksItemAmountAndShowFlagIntoTheNextRow) {
  model_.Load();
  // Income items never appear in the list.
  for (const std::string& item : model_.ListItems()) EXPECT_NE(item, "給料");
  EXPECT_EQ(model_.ListItems()[0], "食費");

  model_.ClickCell(5, 3, 5, 5);  // below the rows: the first free row, major item first
  EXPECT_TRUE(session_.EntrySequenceActive);
  EXPECT_EQ(model_.Cursor().Row(), 1);
  EXPECT_TRUE(model_.ListVisible());
  EXPECT_FALSE(model_.OkIsDefault());

  dialogs_.amounts.push_back(25000.0);
  model_.ChooseListItem(0);
  EXPECT_EQ(model_.RowCount(), 1);
  ASSERT_EQ(dialogs_.amountCalls.size(), 1u);
  EXPECT_TRUE(dialogs_.amountCalls[0].fullCalculator);
  EXPECT_EQ(dialogs_.amountCalls[0].initialAmount, 0);
  EXPECT_EQ(session_.master.budgetRows[0].amount, 25000);
  EXPECT_EQ(Cell(1, 2), "25,000");
  EXPECT_TRUE(model_.PanelVisible());
  EXPECT_EQ(model_.PanelFocus(), 0);

  model_.ClickShowButton(1);
  EXPECT_EQ(session_.master.budgetHidden[0], 1);
  EXPECT_EQ(Cell(1, 6), "しない");
  EXPECT_FALSE(model_.PanelVisible());
  EXPECT_EQ(model_.Cursor().Row(), 2);
  EXPECT_TRUE(model_.ListVisible());

  model_.ListEscape();
  EXPECT_FALSE(session_.EntrySequenceActive);
  EXPECT_TRUE(model_.OkIsDefault());

  // Outside the chain the amount starts from the cell's number.
  model_.ClickCell(1, 2, 1, 1);
  EXPECT_EQ(dialogs_.amountCalls.back().initialAmount, 25000);
  model_.ClickCell(18, 1, 18, 18);  // the total row does nothing
  EXPECT_FALSE(model_.ListVisible());
}

TEST_F(BudgetModelTest, TheChainStopsAfterRowSeventeen) {
  std::vector<BudgetRow> rows(16, BudgetRow{"食費", 1});
  Rows(rows);
  model_.Load();
  model_.ClickCell(17, 1, 17, 17);
  model_.ChooseListItem(1);
  model_.ClickShowButton(0);
  EXPECT_EQ(model_.RowCount(), 17);
  EXPECT_FALSE(session_.EntrySequenceActive);
  EXPECT_FALSE(model_.ListVisible());
}

// The path by keys: 食費 → 30000 → する with Enter, then in the next row's list Down, Down,
// Enter and an amount. The second row holds exactly the item the highlight stood on and its
// amount; choosing 食費 again is refused, so the total counts its spending once.
TEST_F(BudgetModelTest, TheKeyChainStoresExactlyTheChosenItemAndAmount) {
  totals_.cashExpense[0] = 8640;
  totals_.cashExpense[4] = 1000;
  model_.Load();
  model_.ClickCell(1, 1, 1, 1);  // Enter on the first empty row
  EXPECT_EQ(model_.ListHighlight(), 0);
  dialogs_.amounts.push_back(30000.0);
  model_.ListKeyPressed(ListKey::kEnter);
  model_.ClickShowButton(0);
  ASSERT_TRUE(model_.ListVisible());
  EXPECT_EQ(model_.Cursor().Row(), 2);
  EXPECT_EQ(model_.ListHighlight(), 0) << "the new row's list starts at its top";

  model_.ListKeyPressed(ListKey::kDown);
  model_.ListKeyPressed(ListKey::kDown);
  model_.ListKeyPressed(ListKey::kDown);
  model_.ListKeyPressed(ListKey::kUp);
  const std::string chosen = model_.ListItems()[2];
  dialogs_.amounts.push_back(1500.0);
  model_.ListKeyPressed(ListKey::kEnter);
  ASSERT_EQ(model_.RowCount(), 2);
  EXPECT_EQ(session_.master.budgetRows[0].majorItem, "食費");
  EXPECT_EQ(session_.master.budgetRows[0].amount, 30000);
  EXPECT_EQ(session_.master.budgetRows[1].majorItem, chosen);
  EXPECT_EQ(session_.master.budgetRows[1].amount, 1500);
  EXPECT_TRUE(dialogs_.messages.empty());

  model_.ClickShowButton(1);
  ASSERT_TRUE(model_.ListVisible());
  model_.ListKeyPressed(ListKey::kEnter);  // 食費 again
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_NE(dialogs_.messages[0].text.find("1 行目"), std::string::npos);
  EXPECT_TRUE(model_.ListVisible()) << "the list stays for another choice";
  EXPECT_EQ(model_.RowCount(), 2);
  EXPECT_EQ(dialogs_.amountCalls.size(), 2u) << "no amount is asked for a refused item";
  EXPECT_EQ(Cell(18, 3), "8,640");
}

// Rows that name one item twice (kept from before) count its spending once in the total.
TEST_F(BudgetModelTest, TheTotalCountsAnItemNamedInTwoRowsOnce) {
  Rows({{"食費", 10000}, {"住居費", 50000}, {"食費", 5000}});
  totals_.cashExpense[0] = 8640;
  totals_.cashExpense[1] = 40000;
  model_.Load();
  EXPECT_EQ(Cell(18, 2), "65,000");
  EXPECT_EQ(Cell(18, 3), "48,640");
  EXPECT_EQ(Cell(18, 5), "16,360");
}

// The arrows move the current cell (every way), Enter acts on it, Delete deletes its row.
TEST_F(BudgetModelTest, ArrowsMoveTheCellAndDeleteRemovesTheRow) {
  Rows({{"食費", 1}, {"住居費", 2}, {"趣味", 3}});
  model_.Load();
  const struct { int row, column; } moves[] = {{2, 1}, {3, 1}, {3, 2}, {2, 2}, {2, 1}, {1, 1}};
  for (const auto& move : moves) {
    model_.MoveCurrentCell(move.row, move.column);
    EXPECT_EQ(model_.Cursor().Row(), move.row);
    EXPECT_EQ(model_.Cursor().Column(), move.column);
  }
  model_.MoveCurrentCell(2, 1);
  dialogs_.messageAnswers.push_back(Dialogs::Answer::kOk);
  model_.DeleteKey(2, 2);
  EXPECT_EQ(dialogs_.messages.back().text, "指定されたデータを削除します。");
  ASSERT_EQ(model_.RowCount(), 2);
  EXPECT_EQ(session_.master.budgetRows[1].majorItem, "趣味");
  model_.DeleteKey(5, 5);  // below the rows: nothing to delete, nothing asked
  EXPECT_EQ(dialogs_.messages.size(), 1u);
}

TEST(BudgetCellAmountTest, ReadsGroupedNumbersAndGivesZeroForTheRest) {
  EXPECT_EQ(BudgetCellAmount("      100,000"), 100000);
  EXPECT_EQ(BudgetCellAmount("-1,500"), -1500);
  EXPECT_EQ(BudgetCellAmount(""), 0);
  EXPECT_EQ(BudgetCellAmount("abc"), 0);
  EXPECT_EQ(BudgetCellAmount("99999999999"), 0);
}

TEST(GraphRangeTest, ValidatesYearsMonthsAndTheirOrder) {
  struct Case {
    const char *ys, *ye, *ms, *me;
    bool valid;
  };
  const Case cases[] = {
      {"1997", "1998", "12", "1", true},  {"1997", "1997", "3", "3", false},
      {"1998", "1997", "1", "12", false}, {"1997", "1998", "0", "1", false},
      {"1997", "1998", "1", "13", false}, {"12345", "12346", "1", "2", false},
      {"abc", "1998", "1", "2", false},   {"1997", "", "1", "2", false},
      {"0", "9999", "1", "12", true},     {"1997", "99999999999999", "1", "2", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ys) + "/" + c.ms + " " + c.ye + "/" + c.me);
    EXPECT_EQ(ValidateGraphRange(c.ys, c.ye, c.ms, c.me), c.valid);
  }
}

TEST_F(GraphWindowModelTest, SettingsApplyOnlyWithAValidRangeAndStoreIncomeItemsAsZero) {
  MasterRecord& m = session_.master;
  m.rangeShareShown[2] = "1";  // an income item
  m.rangeShareShown[0] = "1";
  m.graphScale = 3;
  GraphSettingsModel settings(session_, dialogs_);
  settings.Load();
  EXPECT_FALSE(settings.MajorEnabled()[2]);
  EXPECT_FALSE(settings.ticked[2]);
  EXPECT_TRUE(settings.ticked[0]);
  EXPECT_EQ(settings.scaleOption, 0);

  settings.pieOption = 1;
  settings.startYear = "1997";
  settings.startMonth = "3";
  settings.endYear = "1997";
  settings.endMonth = "3";
  EXPECT_FALSE(settings.ValidateAndApply());
  EXPECT_EQ(dialogs_.MessageTexts(), std::vector<std::string>{"入力エラー！"});
  EXPECT_EQ(m.pieDataStyle, 0);

  settings.endMonth = "4";
  settings.scaleOption = 1;
  EXPECT_TRUE(settings.ValidateAndApply());
  EXPECT_EQ(m.pieDataStyle, 1);
  EXPECT_EQ(m.graphScale, 0);
  EXPECT_EQ(m.rangeShareShown[2], "0");
  EXPECT_EQ(m.rangeShareShown[0], "1");
  EXPECT_EQ(m.rangeEndMonth, 4);
}

}  // namespace
}  // namespace mirubo
