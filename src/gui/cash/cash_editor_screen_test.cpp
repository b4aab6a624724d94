/*
 * Drives CashEditorScreen with real key presses and mouse clicks, then checks grid cells, labels,
 * the session and the day record written to disk. Each test sets up a household whose today is
 * 1997-03-05 and whose one major item has two minor items, opens the screen and finds its child
 * widgets by object name. Any answer a dialog will need is queued in `dialogs_` before the key or
 * click that asks for it. The last test drives DisplayDateDialog on its own, without the screen.
 */
#include "cash/cash_editor_screen.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <memory>
#include <optional>

#include "cash/display_date_dialog.h"
#include "session/screen_context.h"
#include "session/scripted_dialogs.h"
#include "session/session.h"
#include "storage/month_file.h"
#include "storage/temp_dir_for_test.h"
#include "testing/test_household.h"

namespace mirubo {
namespace {

class CashEditorScreenTest : public ::testing::Test {
 protected:
  // Major 0 "食費" has the minors "外食" and "米", in that order. The key test below reaches "米" with a
  // single Down.
  void SetUp() override {
    household_.Today(today_).ClosingDay(31).Major(0, "食費", false, {"外食", "米"});
  }

  // The screen is shown and activated so that the visibility checks and keyboard focus behave as
  // they would for a user. Each control is looked up by the object name the screen gives it.
  void Open() {
    screen_ = std::make_unique<CashEditorScreen>(context_, nullptr);
    screen_->show();
    screen_->activateWindow();
    grid_ = screen_->findChild<QTableWidget*>("Grid1");
    list1_ = screen_->findChild<QListWidget*>("List1");
    list2_ = screen_->findChild<QListWidget*>("List2");
    minor_ = screen_->findChild<QLineEdit*>("txt_syokmk");
    ASSERT_TRUE(grid_ && list1_ && list2_ && minor_);
    // Key clicks in the tests start from the grid, as typing does once the screen has opened.
    grid_->setFocus();
  }

  TestHousehold household_;
  // `session_` and `dir_` refer into `household_`, so they must stay declared after it.
  Session& session_ = household_.session();
  const TempDir& dir_ = household_.dir();
  ScriptedDialogs dialogs_;
  // The context has no main window, so nothing is placed relative to one.
  ScreenContext context_{session_, dialogs_, nullptr, {}, {}};
  std::unique_ptr<CashEditorScreen> screen_;
  QTableWidget* grid_ = nullptr;
  QListWidget* list1_ = nullptr;
  QListWidget* list2_ = nullptr;
  QLineEdit* minor_ = nullptr;
  const Date today_{1997, 3, 5};
};

TEST_F(CashEditorScreenTest, EnterInTheEmptyGridOpensTheMajorList) {
  Open();
  EXPECT_FALSE(list1_->isVisible());
  // Enter on the empty grid starts an entry sequence. The major list opens with its first row
  // selected and the minor list opens beside it.
  QTest::keyClick(grid_, Qt::Key_Return);
  ASSERT_TRUE(list1_->isVisible());
  EXPECT_EQ(list1_->count(), 20);
  EXPECT_EQ(list1_->item(19)->text(), QStringLiteral("資金移動"));
  EXPECT_EQ(list1_->currentRow(), 0);
  EXPECT_TRUE(list2_->isVisible());
  EXPECT_TRUE(session_.EntrySequenceActive);
  // The date label shows today's date with its weekday.
  EXPECT_EQ(screen_->findChild<QLabel*>("lbl_yymmdd")->text(), QStringLiteral("1997年3月5日(水)"));
}

TEST_F(CashEditorScreenTest, TheKeysCompleteALine) {
  Open();
  QTest::keyClick(grid_, Qt::Key_Return);
  // Right moves from the major list to the minor list. Down then Return there picks the second
  // minor, "米", and opens the minor-item box.
  QTest::keyClick(list1_, Qt::Key_Right);
  ASSERT_TRUE(list2_->isVisible());
  QTest::keyClick(list2_, Qt::Key_Down);
  QTest::keyClick(list2_, Qt::Key_Return);
  ASSERT_TRUE(minor_->isVisible());
  minor_->insert(QStringLiteral("スーパー"));  // as typed through the input method
  // This amount is queued before the Return in the minor box, because that Return asks for it.
  dialogs_.amounts.push_back(1980);
  QTest::keyClick(minor_, Qt::Key_Return);

  // The line number is padded to 3 characters and the amount to 11, with digit grouping: 1980
  // becomes "      1,980".
  EXPECT_EQ(grid_->item(0, 0)->text(), QStringLiteral("  1"));
  EXPECT_EQ(grid_->item(0, 2)->text(), QStringLiteral("米"));
  EXPECT_EQ(grid_->item(0, 3)->text(), QStringLiteral("スーパー"));
  EXPECT_EQ(grid_->item(0, 5)->text(), QStringLiteral("      1,980"));
  // The same amount also reaches the day totals grid `Grid2` and the month expense label.
  EXPECT_EQ(screen_->findChild<QTableWidget*>("Grid2")->item(0, 1)->text().trimmed(),
            QStringLiteral("1,980"));
  EXPECT_EQ(screen_->findChild<QLabel*>("lbl_out")->text().trimmed(), QStringLiteral("1,980"));

  // The next line waits in the major list; Esc ends the sequence.
  ASSERT_TRUE(list1_->isVisible());
  QTest::keyClick(list1_, Qt::Key_Escape);
  EXPECT_FALSE(list1_->isVisible());
  EXPECT_FALSE(session_.EntrySequenceActive);

  // The line was written to the day's file as well as drawn. The stored entry holds the major,
  // minor and item texts, then 0, then 1980.
  DayRecord stored;
  ASSERT_TRUE(ReadDayRecord(dir_.path(), today_, &stored).ok());
  EXPECT_EQ(stored.entryCount, 1);
  EXPECT_EQ(stored.entries[0], (CashEntry{"食費", "米", "スーパー", 0, 1980}));
}

TEST_F(CashEditorScreenTest, AClickOnTheNumberOfALineOffersToDeleteIt) {
  household_.StoreCashDay(today_, {{"食費", "外食", "1", 0, 100},
                                   {"食費", "外食", "2", 0, 100},
                                   {"食費", "外食", "3", 0, 100}});
  Open();
  // Answer 0 to the delete prompt confirms it. Row 1 is removed and the old row 2 ("3") moves up
  // into its place.
  dialogs_.promptAnswers.push_back(0);
  const QRect cell = grid_->visualRect(grid_->model()->index(1, 0));
  QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, cell.center());
  // Lets any queued handling of the click run before the checks.
  QApplication::processEvents();
  ASSERT_EQ(dialogs_.prompts.size(), 1u);
  EXPECT_EQ(grid_->item(1, 3)->text(), QStringLiteral("3"));
  EXPECT_EQ(grid_->item(2, 0)->text(), QString());
}

TEST_F(CashEditorScreenTest, TheMenuEndsWithBackAndExit) {
  Open();
  QMenuBar* bar = screen_->ScreenMenuBar();
  ASSERT_NE(bar, nullptr);
  const QList<QAction*> actions = bar->actions();
  ASSERT_GE(actions.size(), 2);
  EXPECT_EQ(actions[actions.size() - 2]->text(), QStringLiteral("ﾒﾆｭｰへ戻る(&B)"));
  EXPECT_EQ(actions.back()->text(), QStringLiteral("終了(&X)"));
  // The spies must be attached before the actions are triggered, since both signals are queued.
  QSignalSpy back(screen_.get(), &LedgerScreen::BackToMenuRequested);
  QSignalSpy exit(screen_.get(), &LedgerScreen::ExitRequested);
  actions[actions.size() - 2]->trigger();
  actions.back()->trigger();
  // Queued: the main window closes the screen once the menu has finished with it.
  EXPECT_TRUE(back.count() == 1 || back.wait(1000));
  EXPECT_TRUE(exit.count() == 1 || exit.wait(1000));

  // FinishScreen leaves the session with no current screen.
  screen_->FinishScreen();
  EXPECT_EQ(session_.CurrentScreen, ScreenId::kNone);
}

TEST_F(CashEditorScreenTest, TheDateDialogRefusesADayFebruaryLacks) {
  std::optional<Date> accepted;
  DisplayDateDialog dialog(
      dialogs_, {1997, 3, 5}, [&](const Date& d) { accepted = d; }, nullptr, nullptr);
  dialog.show();
  auto* month = dialog.findChild<QLineEdit*>("Text1_1");
  auto* day = dialog.findChild<QLineEdit*>("Text1_2");
  auto* ok = dialog.findChild<QPushButton*>("cmd_ok");
  ASSERT_TRUE(month && day && ok);
  EXPECT_EQ(dialog.findChild<QLineEdit*>("Text1_0")->text(), QStringLiteral("1997"));
  // 1997 is not a leap year, so February 29 is refused. An error message is shown, the callback
  // does not run and the dialog stays open.
  month->setText(QStringLiteral("2"));
  day->setText(QStringLiteral("29"));
  QTest::mouseClick(ok, Qt::LeftButton);
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text, "入力エラー！");
  EXPECT_FALSE(accepted);
  EXPECT_TRUE(dialog.isVisible());

  // February 28 is accepted: the callback gets the date and the dialog closes as Accepted.
  day->setText(QStringLiteral("28"));
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_EQ(accepted, (Date{1997, 2, 28}));
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace mirubo
