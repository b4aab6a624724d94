/*
 * Drives the card purchase screen and the card settings dialog from the keyboard against a test
 * household with two cards and two accounts. It then checks grid texts, labels, where the focus
 * went and what was stored. Keys go to whichever widget has the focus, so each test first waits
 * for an active window and a focused grid. A wrong focus move stops the test at once through
 * ASSERT. An amount is queued on ScriptedDialogs before the key that asks for it.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "cards/card_file.h"
#include "cards/card_names_dialog.h"
#include "cards/card_purchases_screen.h"
#include "session/screen_context.h"
#include "session/scripted_dialogs.h"
#include "session/session.h"
#include "storage/temp_dir_for_test.h"
#include "testing/test_household.h"

namespace mirubo {
namespace {

class CardScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Today is 20 November 1997; VISA debits on the 10th from A銀行 and JCB on the 31st from B銀行,
    // which the label texts and the offered debit date below rely on.
    household_.Today({1997, 11, 20})
        .Major(0, "食費", false, {"外食"})
        .Account(1, "A銀行")
        .Account(2, "B銀行")
        .Card(1, "VISA", 10, "A銀行", 2)
        .Card(2, "JCB", 31, "B銀行", 1);
    mainWindow_.resize(1000, 800);
    mainWindow_.show();
    mainWindow_.activateWindow();
    // Keys are sent to QApplication::focusWidget, which has nothing to give until a window is
    // active, so the main window must be active before any test types.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow_));
  }

  TestHousehold household_;
  Session& session_ = household_.session();
  const TempDir& dir_ = household_.dir();
  ScriptedDialogs dialogs_;
  QWidget mainWindow_;
  ScreenContext context_{session_, dialogs_, &mainWindow_, {}, {}};

  // Shows the card settings as the menu opens them: active, the focus in the grid.
  static void ShowWithFocusOnGrid(CardNamesDialog& dialog, QTableWidget** grid) {
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    *grid = dialog.findChild<QTableWidget*>("Grid1");
    // qWaitFor polls until the grid holds the focus or time runs out; a failed ASSERT in this
    // helper only returns from it, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == *grid; }));
  }
};

// Keys go only to the widget that has the focus, as a user's keyboard does.
void Type(int key) { QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key)); }
void Type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
// Needs a focused widget; the tests call it only after waiting for one.
QString Focused() { return QApplication::focusWidget()->objectName(); }

TEST_F(CardScreensTest, APurchaseIsEnteredFromTheKeyboardAlone) {
  auto* screen = new CardPurchasesScreen(context_, &mainWindow_);
  screen->resize(mainWindow_.size());
  screen->show();
  auto* grid = screen->findChild<QTableWidget*>("Grid1");
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == grid; }));
  EXPECT_EQ(screen->findChild<QLabel*>("lbl_card_name")->text(),
            QStringLiteral("VISA(引落日:10日)"));

  // Enter on the grid opens the date box; 1120 with today's year gives 20 November 1997, and the
  // next Enter moves to the major-item list.
  Type(Qt::Key_Return);
  ASSERT_EQ(Focused(), QStringLiteral("txt_yymmdd"));
  Type("1120");
  Type(Qt::Key_Return);
  ASSERT_EQ(Focused(), QStringLiteral("List1"));
  // Two Enters take the first major item and its first middle item, which brings up the minor-item
  // box.
  Type(Qt::Key_Return);
  Type(Qt::Key_Return);
  ASSERT_EQ(Focused(), QStringLiteral("txt_syokmk"));
  Type("ranch");
  dialogs_.amounts.push_back(980);
  Type(Qt::Key_Return);
  ASSERT_EQ(Focused(), QStringLiteral("txt_yymmdd"));  // the offered debit date
  // With debits on the 10th, the purchase of 20 November is offered 10 January 1998.
  EXPECT_EQ(static_cast<QLineEdit*>(QApplication::focusWidget())->text(),
            QStringLiteral("19980110"));
  Type(Qt::Key_Return);
  // Enter accepts the debit date and Esc ends the entry before the grid is read.
  Type(Qt::Key_Escape);

  EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("1997年11月20日"));
  // Amounts are right-aligned to ten characters: seven spaces and 980.
  EXPECT_EQ(grid->item(0, 5)->text(), QStringLiteral("       980"));
  EXPECT_EQ(grid->item(0, 6)->text(), QStringLiteral("1998年1月10日"));

  // Another card from the menu; the first one's purchase is in its file.
  screen->ScreenMenuBar()->findChild<QAction*>("mnu_card_sel_1")->trigger();
  EXPECT_EQ(screen->findChild<QLabel*>("lbl_card_name")->text(),
            QStringLiteral("JCB(引落日:31日)"));
  EXPECT_EQ(grid->item(0, 1)->text(), QString());
  CardPurchases stored;
  // Card 1's file holds the one purchase, so switching cards stored it.
  ASSERT_TRUE(LoadCardPurchases(dir_.path(), 1, session_.cardCounts[0], &stored).ok());
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].amount, 980);
  delete screen;
  // Deleting the screen closes its model, which leaves no current screen.
  EXPECT_EQ(session_.CurrentScreen, ScreenId::kNone);
}

TEST_F(CardScreensTest, ACardIsAddedFromTheKeyboardAloneAndOkStoresIt) {
  CardNamesDialog dialog(context_, &mainWindow_);
  QTableWidget* grid = nullptr;
  ASSERT_NO_FATAL_FAILURE(ShowWithFocusOnGrid(dialog, &grid));
  EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);

  // Two Downs move to row 2, the empty third card slot.
  QTest::keyClick(grid, Qt::Key_Down);
  QTest::keyClick(grid, Qt::Key_Down);
  Type(Qt::Key_Return);
  ASSERT_EQ(Focused(), QStringLiteral("txt_card_name"));
  Type("DC");
  Type(Qt::Key_Return);
  ASSERT_EQ(Focused(), QStringLiteral("txt_yymmdd"));
  Type("27");
  Type(Qt::Key_Return);
  ASSERT_EQ(Focused(), QStringLiteral("List1"));
  // Down moves to the second account, B銀行.
  Type(Qt::Key_Down);
  Type(Qt::Key_Return);
  ASSERT_EQ(Focused(), QStringLiteral("txt_dwn_month"));
  Type("1");
  Type(Qt::Key_Return);
  EXPECT_EQ(grid->item(2, 1)->text(), QStringLiteral("DC"));
  EXPECT_EQ(grid->item(2, 3)->text(), QStringLiteral("B銀行"));
  EXPECT_EQ(grid->item(2, 4)->text(), QStringLiteral("1ｹ月後引落"));

  // Command1 is OK; accepting writes the new card into the master.
  dialog.findChild<QPushButton*>("Command1")->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(session_.master.cardCount, 3);
  EXPECT_EQ(session_.master.cards[2], (CardDefinition{"DC", 27, "B銀行"}));
}

TEST_F(CardScreensTest, AClosingDayIsSetFromTheKeyboardOnItsOwnColumn) {
  CardNamesDialog dialog(context_, &mainWindow_);
  QTableWidget* grid = nullptr;
  ASSERT_NO_FATAL_FAILURE(ShowWithFocusOnGrid(dialog, &grid));
  EXPECT_EQ(grid->columnCount(), kCardGridColumns);

  // Each Right moves one column, from column 0 to the closing-day column.
  for (int i = 0; i < kCardClosingDayColumn; ++i) Type(Qt::Key_Right);
  Type(Qt::Key_Return);
  ASSERT_EQ(Focused(), QStringLiteral("txt_closing_day"));
  EXPECT_TRUE(dialog.findChild<QGroupBox*>("frm_closing_day")->isVisible());
  Type("25");
  Type(Qt::Key_Return);
  EXPECT_EQ(Focused(), QStringLiteral("Grid1"));
  EXPECT_EQ(grid->item(0, kCardClosingDayColumn)->text(), QStringLiteral("25日"));

  dialog.findChild<QPushButton*>("Command1")->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // Only the card that was set is written, as card1=25.
  EXPECT_EQ(FileText(dir_ / kCardClosingDaysFileName), "card1=25\n");
}

TEST_F(CardScreensTest, TheCardNameBoxTakesNoMoreThanItsTwelveBytes) {
  CardNamesDialog dialog(context_, &mainWindow_);
  auto* name = dialog.findChild<QLineEdit*>("txt_card_name");
  ASSERT_NE(name, nullptr);
  // Seven full-width characters are fourteen bytes: the box keeps the six that fit.
  name->insert(QStringLiteral("ＡＢＣカードＤ"));
  EXPECT_EQ(name->text(), QStringLiteral("ＡＢＣカード"));
}

}  // namespace
}  // namespace mirubo
