/*
 * Drives CashViewerModel over a household kept in a temporary directory. Each test writes cash
 * entries through TestHousehold, then calls the model as the screen would: Open, the filter and
 * month menus, clicks and ListCashPeriod. It then checks the rows, captions, totals and session
 * fields the model leaves, while ScriptedDialogs collects any message. The cases cover accounting
 * months that cross a year end or meet short months, the major filter, empty and widened grids,
 * the hand-over to the cash editor, and month files that cannot be read or are cut short.
 */
#include "viewer/cash_viewer_model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "session/scripted_dialogs.h"
#include "session/session.h"
#include "storage/month_file.h"
#include "storage/temp_dir_for_test.h"
#include "testing/test_household.h"

namespace mirubo {
namespace {

namespace fs = std::filesystem;

// Empty amount cells in the expected rows are blanks of the cell's width: 10 for income and 9 for
// expense.
std::string Blanks(int n) { return std::string(n, ' '); }

class CashViewerModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Closing day 25 with today 1997-03-10 makes Open show 3月度 1997, 26 February to 25 March. The
    // majors fill slots 0 to 3, which are filter indices 1 to 4.
    household_.ClosingDay(25)
        .Today({1997, 3, 10})
        .Major(0, "食費")
        .Major(1, "給料", true)
        .Major(2, "交際費")
        .Major(3, "交通費");
  }

  void Add(const Date& date, const std::string& major, const std::string& middle, int32_t income,
           int32_t expense, const std::string& minor = "") {
    household_.AddCash(date, CashEntry{major, middle, minor, income, expense});
  }

  std::vector<std::string> Column(int column) const {
    std::vector<std::string> texts;
    for (const ViewerRow& row : model_.Rows()) texts.push_back(row[column]);
    return texts;
  }

  // Declaration order matters: session_ and dir_ refer into household_, and model_ keeps
  // references to session_ and dialogs_, so each member must come after what it refers to.
  TestHousehold household_;
  Session& session_ = household_.session();
  const TempDir& dir_ = household_.dir();
  ScriptedDialogs dialogs_;
  CashViewerModel model_{session_, dialogs_};
};

// 1月度 1997 runs from 1996-12-26 to 1997-01-25, so the entries of 12-25 and 1-26 stay out. Income
// 350,000 less expenses 1,200 + 980 + 220 + 30,000 = 32,400 leaves 317,600.
TEST_F(CashViewerModelTest, ListsAnAccountingMonthAcrossTheYearEnd) {
  Add({1996, 12, 25}, "食費", "外食", 0, 100);  // previous accounting month
  Add({1996, 12, 26}, "食費", "日用品", 0, 1200, "ﾊﾟﾝ");
  Add({1996, 12, 31}, "給料", "賞与", 350000, 0);
  Add({1997, 1, 1}, "食費", "外食", 0, 980);
  Add({1997, 1, 1}, "交通費", "電車", 0, 220);
  Add({1997, 1, 25}, "交際費", "冠婚葬祭", 0, 30000);
  Add({1997, 1, 26}, "食費", "外食", 0, 500);  // next accounting month

  model_.Open();
  // k = 6 is TodayDate's year, 1997, and the DisplayDate then lands on the chosen month's closing
  // day.
  model_.ChooseYearMonth(6, 1);  // 1997, １月度

  EXPECT_EQ(session_.DisplayDate, (Date{1997, 1, 25}));
  const std::vector<ViewerRow> expected = {
      {"  1", "12月26日", "食費", "日用品", "ﾊﾟﾝ", Blanks(10), "    1,200"},
      {"  2", "12月31日", "給料", "賞与", "", "   350,000", Blanks(9)},
      {"  3", " 1月 1日", "食費", "外食", "", Blanks(10), "      980"},
      {"  4", " 1月 1日", "交通費", "電車", "", Blanks(10), "      220"},
      {"  5", " 1月25日", "交際費", "冠婚葬祭", "", Blanks(10), "   30,000"},
  };
  EXPECT_EQ(model_.Rows(), expected);
  EXPECT_EQ(model_.PanelCaption(), "1997年度");
  EXPECT_EQ(model_.MonthCaption(), "1月度(1996年12月26日～1月25日)");
  EXPECT_EQ(model_.CheckedMonth(), 1);
  EXPECT_EQ(model_.MoneyTexts(),
            (std::array<std::string, 3>{"  350,000", "   32,400", "  317,600"}));
  EXPECT_TRUE(dialogs_.messages.empty());
}

// Closing day 31 with k = 5 (1996) gives all of leap February. Closing day 28 starts 3月度 after 28
// February, which leaves that entry out. A today past the closing day in December opens on 1月度 of
// the next year.
TEST_F(CashViewerModelTest, AccountingMonthFollowsTheClosingDay) {
  struct Case {
    const char* name;
    int closingDay;
    Date today;
    std::vector<Date> entries;
    std::function<void(CashViewerModel&)> choose;
    std::vector<std::string> dates;
    std::string panel;
    std::string caption;
    int checked;
  };
  const std::vector<Case> cases = {
      {"month end: a leap February",
       31,
       {1997, 3, 10},
       {{1996, 1, 31}, {1996, 2, 1}, {1996, 2, 29}, {1996, 3, 1}},
       [](CashViewerModel& m) { m.ChooseYearMonth(5, 2); },
       {" 2月 1日", " 2月29日"},
       "1996年度",
       "2月度(1996年2月1日～2月29日)",
       2},
      {"closing day 28: February gives no days",
       28,
       {1997, 3, 10},
       {{1997, 2, 28}, {1997, 3, 1}, {1997, 3, 28}, {1997, 3, 29}},
       [](CashViewerModel& m) { m.ChooseMonth(3); },
       {" 3月 1日", " 3月28日"},
       "1997年度",
       "3月度(1997年2月29日～3月28日)",
       3},
      {"opened after the closing day in December",
       25,
       {1997, 12, 27},
       {{1997, 12, 25}, {1997, 12, 26}, {1998, 1, 25}, {1998, 1, 26}},
       [](CashViewerModel&) {},
       {"12月26日", " 1月25日"},
       "1998年度",
       "1月度(1997年12月26日～1月25日)",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from empty files and sets the closing day and today before Open, which
    // reads both and puts the DisplayDate back on today.
    dir_.Clear();
    session_.master.closingDay = static_cast<int16_t>(c.closingDay);
    session_.TodayDate = c.today;
    for (const Date& d : c.entries) Add(d, "食費", "外食", 0, 100);
    model_.Open();
    c.choose(model_);
    EXPECT_EQ(Column(1), c.dates);
    EXPECT_EQ(model_.PanelCaption(), c.panel);
    EXPECT_EQ(model_.MonthCaption(), c.caption);
    EXPECT_EQ(model_.CheckedMonth(), c.checked);
  }
}

// Closing day 31 makes 3月度 the calendar month of March, and slots 4 to 6 are filter indices 5 to
// 7.
TEST_F(CashViewerModelTest, FilterComparesTheFirstSixCharacters) {
  session_.master.closingDay = 31;
  session_.master.majorNames[4] = "ABCDEFGH";
  session_.master.majorNames[5] = "ABCDEFXY";
  session_.master.majorNames[6] = "ABCDE";
  Add({1997, 3, 1}, "ABCDEFGH", "a", 0, 100);
  Add({1997, 3, 2}, "食費", "外食", 0, 200);
  Add({1997, 3, 3}, "ABCDEFXY", "b", 1000, 0);
  Add({1997, 3, 4}, "ABCDE", "c", 0, 400);
  model_.Open();

  ASSERT_EQ(model_.FilterItems().size(), 21u);
  EXPECT_EQ(model_.FilterItems()[0], "ALL");
  EXPECT_EQ(model_.FilterItems()[5], "ABCDEFGH");
  EXPECT_EQ(Column(2), (std::vector<std::string>{"ABCDEFGH", "食費", "ABCDEFXY", "ABCDE"}));

  model_.ChooseFilter(5);  // "ABCDEFGH" also takes "ABCDEFXY"
  EXPECT_EQ(model_.ViewerFilter(), "ABCDEFGH");
  // Shown rows are numbered afresh from 1, and the totals cover only them: 1,000 income, 100
  // expense, 900 balance.
  EXPECT_EQ(Column(0), (std::vector<std::string>{"  1", "  2"}));
  EXPECT_EQ(Column(2), (std::vector<std::string>{"ABCDEFGH", "ABCDEFXY"}));
  EXPECT_EQ(model_.MoneyTexts(),
            (std::array<std::string, 3>{"    1,000", "      100", "      900"}));

  model_.ChooseFilter(7);  // "ABCDE" is not "ABCDEF"
  EXPECT_EQ(Column(2), (std::vector<std::string>{"ABCDE"}));

  model_.ChooseFilter(0);
  EXPECT_EQ(Column(2).size(), 4u);
}

// With no entries the table keeps one row of empty cells, and each total is 0 right-aligned in
// nine characters.
TEST_F(CashViewerModelTest, EmptyMonthShowsOneEmptyRowAndZeroTotals) {
  model_.Open();
  EXPECT_EQ(model_.Rows(), std::vector<ViewerRow>(1));
  EXPECT_EQ(model_.MoneyTexts(),
            (std::array<std::string, 3>{Blanks(8) + "0", Blanks(8) + "0", Blanks(8) + "0"}));
  EXPECT_EQ(model_.GridWidth(), CashViewerModel::kNarrowGridWidth);
  EXPECT_FALSE(fs::exists(dir_ / MonthFileName(1997, 3)));  // the viewer creates no files
}

// Thirteen rows plus the header stay under kWideGridRows; the fourteenth data row makes fifteen
// and widens the grid. The balance 1,234,567 − 13,000 = 1,221,567 fills the nine-character field
// exactly.
TEST_F(CashViewerModelTest, GridWidensAtFifteenRowsAndBalanceMayBeNegative) {
  for (int i = 0; i < 13; ++i) Add({1997, 3, 1}, "食費", "外食", 0, 1000);
  model_.Open();
  EXPECT_EQ(model_.GridWidth(), CashViewerModel::kNarrowGridWidth);
  EXPECT_EQ(model_.MoneyTexts()[2], "  -13,000");

  Add({1997, 3, 2}, "給料", "賞与", 1234567, 0);
  // ListCashPeriod reads the month files again, so the entry added after Open is listed.
  model_.ListCashPeriod();
  EXPECT_EQ(model_.Rows().size(), 14u);
  EXPECT_EQ(model_.GridWidth(), CashViewerModel::kWideGridWidth);
  EXPECT_EQ(model_.MoneyTexts(),
            (std::array<std::string, 3>{"1,234,567", "   13,000", "1,221,567"}));
}

// 1月度 1997 begins in December 1996, so the date cell of row 1 must give the year 1996 and row 2
// the year 1997.
TEST_F(CashViewerModelTest, ClickOnADateOpensTheCashEditorInTheRightYear) {
  Add({1996, 12, 26}, "食費", "外食", 0, 100);
  Add({1997, 1, 5}, "食費", "外食", 0, 100);
  model_.Open();
  model_.ChooseMonth(1);

  EXPECT_TRUE(model_.ClickDate(1, 1));
  EXPECT_EQ(session_.DisplayDate, (Date{1996, 12, 26}));
  EXPECT_TRUE(session_.OpenedFromViewer);

  // Cleared so the second click is shown to set the flag by itself.
  session_.OpenedFromViewer = false;
  EXPECT_TRUE(model_.ClickDate(2, 1));
  EXPECT_EQ(session_.DisplayDate, (Date{1997, 1, 5}));
  EXPECT_TRUE(session_.OpenedFromViewer);
}

TEST_F(CashViewerModelTest, ClicksOutsideAFilledDateDoNothing) {
  Add({1997, 3, 1}, "食費", "外食", 0, 100);
  model_.Open();
  const Date shown = session_.DisplayDate;
  // Number, major and expense cells of a filled row, then the header row, a row past the data and
  // a negative row.
  for (auto [row, column] : {std::pair{1, 0}, {1, 2}, {1, 6}, {0, 1}, {2, 1}, {-1, 1}}) {
    SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
    EXPECT_FALSE(model_.ClickDate(row, column));
  }
  // With the files gone, the month lists only its empty row, whose date cell is empty.
  dir_.Clear();
  model_.ListCashPeriod();
  EXPECT_FALSE(model_.ClickDate(1, 1));  // the empty row of an empty month
  EXPECT_EQ(session_.DisplayDate, shown);
  EXPECT_FALSE(session_.OpenedFromViewer);
}

TEST_F(CashViewerModelTest, OpeningAndClosingSetTheSharedState) {
  session_.DisplayDate = {1996, 5, 5};
  model_.Open();
  EXPECT_EQ(session_.CurrentScreen, ScreenId::kCashViewer);
  EXPECT_EQ(session_.DisplayDate, session_.TodayDate);
  EXPECT_EQ(model_.YearCaptions(),
            (std::array<std::string, 7>{"1992", "1993", "1994", "1995", "1996", "1997", "1998"}));
  EXPECT_EQ(model_.MonthCaption(), "3月度(1997年2月26日～3月25日)");
  model_.Close();
  EXPECT_EQ(session_.CurrentScreen, ScreenId::kNone);

  // Coming back from the cash editor it opened, the viewer lists the editor's day.
  session_.DisplayDate = {1996, 12, 31};
  // 1996-12-31 lies in 1月度 1997 (26 December to 25 January), so that month is listed.
  session_.OpenedFromViewer = true;
  model_.Open();
  EXPECT_EQ(session_.DisplayDate, (Date{1996, 12, 31}));
  EXPECT_FALSE(session_.OpenedFromViewer);
  EXPECT_EQ(model_.MonthCaption(), "1月度(1996年12月26日～1月25日)");
}

// Choosing a month puts the DisplayDate on the closing day, cut to the month's last day. Closing
// day 31 gives 30 April 1997 and 29 February 1996, and closing day 30 gives 28 February 1997; k =
// 1 is 1992.
TEST_F(CashViewerModelTest, MonthMenusKeepTheDisplayDateARealDate) {
  struct Case {
    int closingDay;
    int k;
    int month;
    Date expected;
  };
  for (const Case& c : {Case{31, 6, 4, {1997, 4, 30}}, Case{31, 5, 2, {1996, 2, 29}},
                        Case{30, 6, 2, {1997, 2, 28}}, Case{25, 1, 2, {1992, 2, 25}}}) {
    SCOPED_TRACE(c.closingDay * 100 + c.month);
    session_.master.closingDay = static_cast<int16_t>(c.closingDay);
    model_.Open();
    model_.ChooseYearMonth(c.k, c.month);
    EXPECT_EQ(session_.DisplayDate, c.expected);
    EXPECT_EQ(model_.CheckedMonth(), c.month);
  }
}

// A directory in place of March's month file cannot be read as one, so there is one message and
// the table falls back to its empty row.
TEST_F(CashViewerModelTest, UnreadableMonthFileIsReported) {
  fs::create_directory(dir_ / MonthFileName(1997, 3));
  model_.Open();
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_NE(dialogs_.messages[0].text.find("現金データを読み込めませんでした。"),
            std::string::npos);
  EXPECT_EQ(model_.Rows(), std::vector<ViewerRow>(1));
}

// The accounting month 26 February to 25 March: February's file, cut short after its 27th day, is
// named with the days it lost; listing the same month again names it no more.
TEST_F(CashViewerModelTest, ACutShortMonthFileIsNamedWithItsMonth) {
  Add({1997, 2, 26}, "食費", "外食", 0, 100);
  Add({1997, 3, 1}, "食費", "外食", 0, 200);
  fs::resize_file(dir_ / MonthFileName(1997, 2), 27 * kDayRecordSize);
  model_.Open();
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text.rfind("1997年2月の現金データ（mirubo.702）は途中で切れています。"
                                            "28日から後の明細は",
                                            0),
            0u)
      << dialogs_.messages[0].text;
  // The entry of the 26th lies in the kept days, so both entries are still listed.
  EXPECT_EQ(Column(6).size(), 2u);
  // Listing the same month again finds the same cut and adds no second message.
  model_.ListCashPeriod();
  EXPECT_EQ(dialogs_.messages.size(), 1u);
}

}  // namespace
}  // namespace mirubo
