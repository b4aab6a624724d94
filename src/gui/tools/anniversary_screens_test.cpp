// The reminder window and its settings dialog: keys and clicks reach the models, the models'
// state reaches the widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "session/screen_context.h"
#include "session/scripted_dialogs.h"
#include "session/session.h"
#include "tools/anniversary_settings_dialog.h"
#include "tools/reminder_window.h"

namespace mirubo {
namespace {

// Finds a child by object name, records a failure naming it when it is missing, and returns null
// in that case.
template <typename T>
T* Find(QWidget* dialog, const char* name) {
  T* widget = dialog->findChild<T*>(name);
  EXPECT_NE(widget, nullptr) << name;
  return widget;
}

// Japanese text arrives as the input method's committed string.
void Commit(QWidget* box, const QString& text) {
  // Works on any widget, so the grid's text frames take committed text the same way.
  QInputMethodEvent commit;
  commit.setCommitString(text);
  QCoreApplication::sendEvent(box, &commit);
}

// The context has no main window and no data folder, so nothing here is placed or written to disk.
class AnniversaryScreensTest : public ::testing::Test {
 protected:
  Session session_;
  ScriptedDialogs dialogs_;
  ScreenContext context_{session_, dialogs_, nullptr, {}, {}};
};

// One entry made with keys only. Enter on the grid opens the day frame, where "255" is cut to the
// two bytes "25". Enter moves on to the text frame, where 20 full-width characters are cut to 15,
// thirty bytes. Enter closes the frame and returns focus to the grid. Row 0 then shows " 25" and
// the text.
TEST_F(AnniversaryScreensTest, AnEntryFromTheKeyboardAlone) {
  AnniversarySettingsDialog dialog(context_);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  auto* grid = Find<QTableWidget>(&dialog, "Grid1");
  EXPECT_EQ(QApplication::focusWidget(), grid) << "typing starts in the grid";
  EXPECT_TRUE(Find<QRadioButton>(&dialog, "opt_display_1")->isChecked());

  QTest::keyClick(grid, Qt::Key_Return);  // the first empty row starts an entry
  auto* day = Find<QLineEdit>(&dialog, "txt_day");
  EXPECT_TRUE(Find<QGroupBox>(&dialog, "frm_day")->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), day);
  QTest::keyClicks(day, "255");
  EXPECT_EQ(day->text(), "25") << "two bytes";
  QTest::keyClick(day, Qt::Key_Return);

  auto* text = Find<QLineEdit>(&dialog, "txt_data");
  EXPECT_TRUE(Find<QGroupBox>(&dialog, "frm_data")->isVisible());
  EXPECT_FALSE(Find<QGroupBox>(&dialog, "frm_day")->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), text);
  Commit(text, "給料日です給料日です給料日です給料日です");  // 20 full-width characters
  EXPECT_EQ(text->text(), "給料日です給料日です給料日です") << "thirty bytes";
  QTest::keyClick(text, Qt::Key_Return);

  EXPECT_FALSE(Find<QGroupBox>(&dialog, "frm_data")->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), grid);
  EXPECT_EQ(grid->item(0, 1)->text(), " 25");
  EXPECT_EQ(grid->item(0, 2)->text(), "給料日です給料日です給料日です");

  // Tab reaches the table list and the start-up option; the arrows work them.
  auto* list = Find<QListWidget>(&dialog, "List1");
  QTest::keyClick(grid, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), list);
  QTest::keyClick(list, Qt::Key_Down);
  // The header may be padded with spaces, so they are removed before comparing.
  EXPECT_EQ(grid->horizontalHeaderItem(1)->text().remove(' '), "月日");
  QTest::keyClick(list, Qt::Key_Up);
  // Going back up restores the first table with the row just entered.
  EXPECT_EQ(grid->item(0, 2)->text(), "給料日です給料日です給料日です");
  QTest::keyClick(list, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), Find<QRadioButton>(&dialog, "opt_display_0"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_TRUE(Find<QRadioButton>(&dialog, "opt_display_0")->isChecked());
  auto* ok = Find<QPushButton>(&dialog, "cmd_ok");
  // At most four Tabs, so a wrong tab order fails at the assertion below instead of looping.
  for (int i = 0; i < 4 && QApplication::focusWidget() != ok; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  ASSERT_EQ(QApplication::focusWidget(), ok) << "Tab reaches OK";
  // Space on OK accepts and stores the entry in the session. One day entry on 25 is stored, and
  // with opt_display_0 chosen showAnniversaries is 1.
  QTest::keyClick(ok, Qt::Key_Space);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(session_.master.anniversaryCounts[0], 1);
  EXPECT_EQ(session_.master.dayAnniversaries[0].day, 25);
  EXPECT_EQ(session_.master.showAnniversaries, 1);
}

// A weekday table is set up with one stored row. Escape in an open frame closes only that frame
// and ends the entry sequence. Escape with no frame open closes the dialog as the close box does.
// The row added to the grid is then not stored, and the count stays at 1.
TEST_F(AnniversaryScreensTest, EscapeCancelsTheFrameThenClosesAsTheCloseBoxStoringNothing) {
  session_.master.weekdayAnniversaries[0] = {"月", "燃えるゴミ"};
  session_.master.anniversaryCounts[2] = 1;
  AnniversarySettingsDialog dialog(context_);
  dialog.show();
  Find<QListWidget>(&dialog, "List1")->setCurrentRow(2);
  auto* grid = Find<QTableWidget>(&dialog, "Grid1");
  EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "曜日");
  EXPECT_EQ(grid->item(0, 1)->text(), "  月");

  QTest::mouseClick(Find<QPushButton>(&dialog, "cmd_add"), Qt::LeftButton);
  auto* week = Find<QLineEdit>(&dialog, "txt_week");
  QTest::keyClicks(week, "2");
  QTest::keyClick(week, Qt::Key_Escape);
  EXPECT_TRUE(dialog.isVisible()) << "Escape closes only the frame";
  EXPECT_FALSE(Find<QGroupBox>(&dialog, "frm_week")->isVisible());
  EXPECT_FALSE(session_.EntrySequenceActive);

  QTest::mouseClick(Find<QPushButton>(&dialog, "cmd_add"), Qt::LeftButton);
  QTest::keyClicks(week, "3");
  QTest::keyClick(week, Qt::Key_Return);
  // A weekday typed as 3 is shown as "  火" in the next row, row 1.
  EXPECT_EQ(grid->item(1, 1)->text(), "  火");
  auto* text = Find<QLineEdit>(&dialog, "txt_data");
  ASSERT_TRUE(Find<QGroupBox>(&dialog, "frm_data")->isVisible());
  QTest::keyClick(text, Qt::Key_Escape);
  EXPECT_TRUE(dialog.isVisible()) << "Escape closes the text's frame first";
  QTest::keyClick(grid, Qt::Key_Escape);  // with no frame open, as the close box
  EXPECT_FALSE(dialog.isVisible());
  // The added 火 row is not stored; the stored count is still the one set up above.
  EXPECT_EQ(session_.master.anniversaryCounts[2], 1);
  EXPECT_FALSE(session_.EntrySequenceActive);
}

// Today is day 5, so the day anniversary on 5 applies. The window has no close box. Showing it
// starts a 500 ms single-shot timer, and the model is built only once that fires; the test waits
// up to 2 s for it. OK has the focus, and a click hides the window.
TEST_F(AnniversaryScreensTest, ReminderWindowPrintsHalfASecondAfterOpeningAndClosesWithOk) {
  session_.TodayDate = {1997, 3, 5};
  session_.master.dayAnniversaries[0] = {5, "給料日"};
  session_.master.anniversaryCounts[0] = 1;
  ReminderWindow window(context_);
  EXPECT_EQ(window.windowTitle(), "今日は何の日？");
  EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
  window.show();
  EXPECT_TRUE(window.timer()->isSingleShot());
  EXPECT_EQ(window.timer()->interval(), 500);
  EXPECT_TRUE(window.timer()->isActive());
  EXPECT_FALSE(window.model().built());
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.model().built(); }, 2000));
  EXPECT_FALSE(window.timer()->isActive());
  EXPECT_EQ(window.model().Lines(1).back(), "給料日");
  window.grab().save(QCoreApplication::applicationDirPath() + "/today.png");

  auto* ok = Find<QPushButton>(&window, "cmd_ok");
  EXPECT_EQ(QApplication::focusWidget(), ok);
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace mirubo
