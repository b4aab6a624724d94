/*
 * Tests the screen against a household whose today is 1997-03-10 and whose closing day is 31. It
 * holds two March cash entries and one January entry, so the opening month shows two rows. Each
 * test drives the shown screen with mouse clicks, keys and menu triggers, then checks the grid,
 * labels, emitted signals and session fields. ScriptedDialogs supplies the queued file names and
 * types, and records save calls and messages instead of showing dialogs.
 */
#include "viewer/cash_viewer_screen.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <filesystem>

#include "session/screen_context.h"
#include "session/scripted_dialogs.h"
#include "session/session.h"
#include "testing/test_household.h"

namespace mirubo {
namespace {

namespace fs = std::filesystem;

class CashViewerScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    household_.ClosingDay(31).Today({1997, 3, 10}).Major(0, "食費").Major(1, "給料", true);
    Add({1997, 3, 5}, "給料", 200000, 0);
    Add({1997, 3, 7}, "食費", 0, 1500);
    Add({1997, 1, 9}, "食費", 0, 700);
    // The screen is shown so that visualRect and the key clicks act on real geometry and focus.
    screen_ = std::make_unique<CashViewerScreen>(context_, nullptr);
    screen_->resize(900, 600);
    screen_->show();
    grid_ = screen_->findChild<QTableWidget*>("Grid1");
    ASSERT_NE(grid_, nullptr);
  }
  void TearDown() override { screen_.reset(); }

  void Add(const Date& date, const std::string& major, int32_t income, int32_t expense) {
    household_.AddCash(date, CashEntry{major, "x", "", income, expense});
  }

  void ClickCell(int row, int column) {
    const QRect cell = grid_->visualRect(grid_->model()->index(row, column));
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, cell.center());
  }

  QString Cell(int row, int column) const {
    const QTableWidgetItem* item = grid_->item(row, column);
    return item ? item->text() : QString();
  }

  QAction* Action(const char* name) const {
    return screen_->ScreenMenuBar()->findChild<QAction*>(name);
  }

  TestHousehold household_;
  Session& session_ = household_.session();
  const TempDir& dir_ = household_.dir();
  ScriptedDialogs dialogs_;
  ScreenContext context_{session_, dialogs_, nullptr, {}, {}};
  std::unique_ptr<CashViewerScreen> screen_;
  QTableWidget* grid_ = nullptr;
};

TEST_F(CashViewerScreenTest, ClickOrEnterOnADateOpensTheCashEditor) {
  EXPECT_EQ(screen_->objectName(), "Form10");
  EXPECT_EQ(session_.CurrentScreen, ScreenId::kCashViewer);
  QSignalSpy spy(screen_.get(), &LedgerScreen::OpenScreenRequested);

  // Row 0, column 2 is not the date column; processEvents lets any queued signal arrive before the
  // count is checked.
  ClickCell(0, 2);  // not the date column
  QCoreApplication::processEvents();
  EXPECT_EQ(spy.count(), 0);

  // Grid row 1 is the 1997-03-07 entry and row 0 is 03-05, because the model counts the header as
  // its row 0.
  ClickCell(1, 1);
  // The hand-over is queued, so the signal may arrive only once the event loop runs.
  ASSERT_TRUE(spy.count() == 1 || spy.wait(1000));
  EXPECT_EQ(spy.at(0).at(0).value<ScreenId>(), ScreenId::kCashEditor);
  EXPECT_EQ(session_.DisplayDate, (Date{1997, 3, 7}));
  EXPECT_TRUE(session_.OpenedFromViewer);

  grid_->setCurrentCell(0, 1);
  grid_->setFocus();
  QTest::keyClick(grid_, Qt::Key_Return);
  ASSERT_TRUE(spy.count() == 2 || spy.wait(1000));
  EXPECT_EQ(session_.DisplayDate, (Date{1997, 3, 5}));
}

TEST_F(CashViewerScreenTest, FilterAndMonthMenuRedrawTheScreen) {
  EXPECT_EQ(grid_->rowCount(), 2);
  auto* combo = screen_->findChild<QComboBox*>("Combo1");
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->currentText(), "ALL");

  combo->setFocus();
  // The arrow key moves to the next item and emits activated, so the filter leaves only the 1,500
  // expense.
  QTest::keyClick(combo, Qt::Key_Down);  // the user picks "食費"
  EXPECT_EQ(combo->currentText(), "食費");
  EXPECT_EQ(grid_->rowCount(), 1);
  EXPECT_EQ(Cell(0, 2), "食費");
  EXPECT_EQ(screen_->findChild<QLabel*>("lbl_money(1)")->text(), "    1,500");

  QAction* january = Action("mnu_month(1)");
  ASSERT_NE(january, nullptr);
  EXPECT_TRUE(Action("mnu_month(3)")->isChecked());
  // January shows only the 700 entry of 1997-01-09 and moves the month check mark.
  january->trigger();
  EXPECT_EQ(Cell(0, 1), " 1月 9日");
  EXPECT_EQ(screen_->findChild<QLabel*>("lbl_month")->text(), "1月度(1997年1月1日～1月31日)");
  EXPECT_TRUE(january->isChecked());
  EXPECT_FALSE(Action("mnu_month(3)")->isChecked());

  QSignalSpy back(screen_.get(), &LedgerScreen::BackToMenuRequested);
  // mnu_end asks for the menu; the test calls FinishScreen itself, as the main window would.
  Action("mnu_end")->trigger();
  EXPECT_TRUE(back.count() == 1 || back.wait(1000));
  screen_->FinishScreen();
  EXPECT_EQ(session_.CurrentScreen, ScreenId::kNone);
}

TEST_F(CashViewerScreenTest, CsvOutputOpensTheRangeBoxOnTheMonthShownAndSaves) {
  auto* box = screen_->findChild<QGroupBox*>("frm_csv_yymmdd");
  auto* start = screen_->findChild<QLineEdit*>("txt_csv_start");
  ASSERT_NE(box, nullptr);
  ASSERT_NE(start, nullptr);
  EXPECT_FALSE(box->isVisible());
  Action("mnu_out(3)")->trigger();
  ASSERT_TRUE(box->isVisible());
  // The range opens on the month shown, March 1 to March 31, written as yyyymmdd.
  EXPECT_EQ(start->text(), "19970301");
  EXPECT_EQ(screen_->findChild<QLineEdit*>("txt_csv_end")->text(), "19970331");
  // Focus may be absent when the test window is not active.
  EXPECT_TRUE(start->hasFocus() || !QApplication::focusWidget());

  const fs::path out = dir_.path() / "march.csv";
  dialogs_.fileNames.push_back(out.string());
  dialogs_.fileTypes.push_back(1);
  start->setFocus();
  // Return in the start field runs the range export with the queued answers: one save call, a
  // written file, no messages, and the box closes.
  QTest::keyClick(start, Qt::Key_Return);
  EXPECT_FALSE(box->isVisible());
  ASSERT_EQ(dialogs_.saveCalls.size(), 1u);
  EXPECT_EQ(dialogs_.saveCalls[0].title, "CSV出力");
  EXPECT_TRUE(fs::exists(out));
  EXPECT_TRUE(dialogs_.messages.empty());

  Action("mnu_out(3)")->trigger();
  // Cancel hides the box without another save.
  QTest::mouseClick(screen_->findChild<QPushButton*>("cmd_csv_out(2)"), Qt::LeftButton);
  EXPECT_FALSE(box->isVisible());
  EXPECT_EQ(dialogs_.saveCalls.size(), 1u);
}

}  // namespace
}  // namespace mirubo
