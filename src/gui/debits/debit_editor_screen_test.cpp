/*
 * Tests DebitEditorScreen inside a shown 1000 by 800 main window, sending keys only to whichever
 * widget has the focus. The first test enters a whole debit from the keyboard, checking where the
 * focus is after each step. The second deletes every debit from a click on the header "No.".
 */
#include "debits/debit_editor_screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>

#include "session/screen_context.h"
#include "session/scripted_dialogs.h"
#include "session/session.h"
#include "testing/test_household.h"

namespace mirubo {
namespace {

class DebitEditorScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One major item with one minor item and an account at index 1. The entry test picks the
    // account with a single Down.
    household_.Major(0, "住居費", false, {"家賃"}).Account(1, "A銀行");
    mainWindow_.resize(1000, 800);
    mainWindow_.show();
  }

  TestHousehold household_;
  Session& session_ = household_.session();
  ScriptedDialogs dialogs_;
  QWidget mainWindow_;
  ScreenContext context_{session_, dialogs_, &mainWindow_, {}, {}};
};

// Keys go only to the widget that has the focus, as a user's keyboard does.
void Type(int key) { QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key)); }
// Types text into whichever widget has the focus at that moment.
void Type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }

TEST_F(DebitEditorScreenTest, ADebitIsEnteredFromTheKeyboardAlone) {
  auto* screen = new DebitEditorScreen(context_, &mainWindow_);
  screen->resize(mainWindow_.size());
  screen->show();
  mainWindow_.activateWindow();
  // Focus checks only hold once the main window is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow_));
  auto* grid = screen->findChild<QTableWidget*>("Grid1");
  // The focus reaches the grid after the screen is shown, so the test waits for it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == grid; }));
  EXPECT_EQ(grid->horizontalHeaderItem(6)->text(), QStringLiteral("　引　落　先"));

  Type(Qt::Key_Return);
  auto* day = screen->findChild<QLineEdit*>("txt_yymmdd");
  ASSERT_EQ(QApplication::focusWidget(), day);
  EXPECT_TRUE(day->parentWidget()->autoFillBackground());  // no grid shows through the box
  // The day box's Return moves the focus to the major list. There two Returns pick the only major
  // and the only minor, and the focus moves on to the minor-item box.
  Type("25");
  Type(Qt::Key_Return);
  ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("List1"));
  Type(Qt::Key_Return);  // 住居費
  Type(Qt::Key_Return);  // 家賃
  ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("txt_syokmk"));
  Type("AP");
  // This amount is queued before the Return in the minor-item box, because that Return asks for
  // it.
  dialogs_.amounts.push_back(60000);
  Type(Qt::Key_Return);
  ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("List3"));
  Type(Qt::Key_Down);
  Type(Qt::Key_Return);  // A銀行
  ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("txt_kaisu"));
  Type("99");
  Type(Qt::Key_Return);
  // After the count, the entry sequence starts the next debit at its day box. Esc then ends it.
  ASSERT_EQ(QApplication::focusWidget(), day);  // the next debit's day
  Type(Qt::Key_Escape);

  EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("  25"));
  EXPECT_EQ(grid->item(0, 5)->text(), QStringLiteral("      60,000"));
  EXPECT_EQ(grid->item(0, 6)->text(), QStringLiteral("A銀行"));
  EXPECT_EQ(grid->item(0, 7)->text(), QStringLiteral("  99"));
  // FinishScreen is what leaves the debit in `session_.master`. The screen is deleted before the
  // master is checked.
  screen->FinishScreen();
  delete screen;
  EXPECT_EQ(session_.master.debitCount, 1);
  EXPECT_EQ(session_.master.debits[0].amount, 60000);
}

TEST_F(DebitEditorScreenTest, TheHeaderNumberDeletesEveryDebit) {
  session_.master.debitCount = 2;
  session_.master.debits[0] = {5, "住居費", "家賃", "", 60000, "A銀行", 99};
  session_.master.debits[1] = {6, "住居費", "家賃", "", 60000, "A銀行", 99};
  DebitEditorScreen screen(context_, &mainWindow_);
  screen.show();
  auto* grid = screen.findChild<QTableWidget*>("Grid1");
  // The header click asks one confirming message. kOk is queued so that both debits are deleted.
  dialogs_.messageAnswers.push_back(Dialogs::Answer::kOk);
  // The click lands in the middle of header section 0.
  QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                    QPoint(grid->columnWidth(0) / 2, grid->horizontalHeader()->height() / 2));
  EXPECT_EQ(screen.model().EntryCount(), 0);
  EXPECT_EQ(grid->item(0, 1)->text(), QString());
}

}  // namespace
}  // namespace mirubo
