// The real program from start-up, driven from the keyboard alone: every key goes to the widget
// that has the keyboard focus, as a user's typing does, never to a widget picked by name. A step
// waits until the focus is where that step's typing starts; a focus that never gets there is a
// fault of the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include "accounts/account_file.h"
#include "app/data_dir_lock.h"
#include "app/data_dir_open.h"
#include "app/focus_typist_for_test.h"
#include "app/real_program_for_test.h"
#include "storage/ledger_slots.h"
#include "storage/month_file.h"
#include "storage/temp_dir_for_test.h"
#include "storage/text_helpers.h"
#include "tools/calculator_window.h"

namespace mirubo {
namespace {

const Date kToday{2024, 5, 10};

TEST(KeyboardEntryTest, ExpenseTransferAndIncomeLinesEnteredFromTheKeyboardAlone) {
  UseJapaneseFont();
  TempDir dir;
  {
    DataDirLock lock;
    ASSERT_TRUE(OpenDataDir(dir.path(), kToday, &lock).ok());
  }

  RealProgram real(kToday);
  Application& program = real.program;
  bool ended = false;
  QObject::connect(&program, &Application::Ended, [&] { ended = true; });
  ASSERT_TRUE(program.StartUp(dir.path(), 10));
  MainWindow* window = program.Window();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->isVisible(); }, 5000));
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  program.session().master.memoShown = 1;  // "常時ﾒﾓを表示する"

  FocusTypist typist(20000);
  typist.Then("the menu screen takes the keys", [] { return Focus() != nullptr; },
              [] { Key(Qt::Key_F2); });
  // The cash editor: an expense line, then a transfer to the first account.
  typist.Then("the cash editor opens in its grid", FocusOn("Form1", "Grid1"),
              [] { Key(Qt::Key_Return); });
  LineSteps(typist, "Form1", {Press({Qt::Key_Return}), Press({Qt::Key_Return})}, "bento", "980");
  LineSteps(typist, "Form1",
            {Press({Qt::Key_End, Qt::Key_Return}),  // 資金移動
             Press({Qt::Key_Return}), Press({Qt::Key_Return})},
            "atm", "5000");
  typist.Then("the sequence offers a third line", FocusOn("Form1", "List1"),
              [] { Key(Qt::Key_Escape); });
  // The day steps and the date dialog from the keyboard, with the day memo shown all the time:
  // the keys stay with the editor's grid.
  typist.Then("the cash editor's grid after Esc", FocusOn("Form1", "Grid1"),
              [] { Key(Qt::Key_Right, Qt::ControlModifier); });
  typist.Then("the grid after the next day", FocusOn("Form1", "Grid1"),
              [] { Key(Qt::Key_Left, Qt::ControlModifier); });
  typist.Then("the grid after the day before", FocusOn("Form1", "Grid1"),
              [] { Key(Qt::Key_D, Qt::ControlModifier); });
  typist.Then("the display-date dialog", [] { return Focus() && Focus()->window()->objectName() == "Form7"; },
              [] { Key(Qt::Key_Return); });
  typist.Then("the grid after the date dialog", FocusOn("Form1", "Grid1"),
              [] { Key(Qt::Key_Return); });
  typist.Then("Enter starts a line, not a memo line", FocusOn("Form1", "List1"),
              [] { Key(Qt::Key_Escape); });
  // The account editor: an income line with a capitalised minor item.
  typist.Then("the cash editor's grid", FocusOn("Form1", "Grid1"), [] {
    QWidget* memo = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() == "MEMO" && w->isVisible()) memo = w;
    }
    EXPECT_NE(memo, nullptr) << "the day memo is shown";
    Key(Qt::Key_F3);
  });
  typist.Then("the account editor opens in its grid", FocusOn("Form8", "Grid1"), [] {
    Key(Qt::Key_Down);  // below the transfer's mirror, the first entry
    Key(Qt::Key_Return);
  });
  typist.Then("date box", FocusOn("Form8", "txt_yymmdd"), [] {
    Type("0510");
    Key(Qt::Key_Return);
  });
  typist.Then("major list", FocusOn("Form8", "List1"), [] {
    auto* list = static_cast<QListWidget*>(Focus());
    const QList<QListWidgetItem*> salary = list->findItems("給料", Qt::MatchStartsWith);
    ASSERT_FALSE(salary.isEmpty());
    for (int i = list->currentRow(); i < list->row(salary.front()); ++i) Key(Qt::Key_Down);
    Key(Qt::Key_Return);
  });
  typist.Then("middle list", FocusOn("Form8", "List2"), [] { Key(Qt::Key_Return); });
  typist.Then("minor item", FocusOn("Form8", "txt_syokmk"), [] {
    // Modifier and mode keys alone, then Shift with a letter: the box stays and keeps the text.
    // (Alt alone moves to the menu bar, as it does on every window with one.)
    Alone(Qt::Key_Shift, Qt::ShiftModifier);
    Alone(Qt::Key_Control, Qt::ControlModifier);
    Alone(Qt::Key_Zenkaku_Hankaku, Qt::NoModifier);
    QTest::keyPress(Focus(), Qt::Key_Shift, Qt::ShiftModifier);
    QTest::keyClick(Focus(), 'B', Qt::ShiftModifier);
    QTest::keyRelease(Focus(), Qt::Key_Shift, Qt::NoModifier);
    Type("onus");
    Alone(Qt::Key_Shift, Qt::ShiftModifier);
    Key(Qt::Key_Return);
  });
  typist.Then("calculator for the income", InCalculator,
              Press({'C', '2', '5', '0', '0', '0', '0', Qt::Key_Return}));
  typist.Then("the next entry's date box", FocusOn("Form8", "txt_yymmdd"),
              [] { Key(Qt::Key_Escape); });
  typist.Then("the account editor's grid after Esc", FocusOn("Form8", "Grid1"),
              [] { Key(Qt::Key_X, Qt::AltModifier); });  // 終了(&X)

  EXPECT_TRUE(QTest::qWaitFor([&] { return (typist.Done() && ended) || typist.GaveUp(); }, 30000));
  EXPECT_FALSE(typist.GaveUp()) << "waiting for: " << typist.Waiting();
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (qobject_cast<CalculatorWindow*>(widget) != nullptr) delete widget;
  }
  ASSERT_TRUE(ended);

  DayRecord day;
  ASSERT_TRUE(ReadDayRecord(dir.path(), kToday, &day).ok());
  ASSERT_EQ(day.entryCount, 2);
  EXPECT_EQ(TrimRight(day.entries[0].minorItem), "bento");
  EXPECT_EQ(day.entries[0].expense, 980);
  EXPECT_EQ(TrimRight(day.entries[1].majorItem), "資金移動");
  EXPECT_EQ(TrimRight(day.entries[1].minorItem), "atm");
  EXPECT_EQ(day.entries[1].expense, 5000);

  const AccountLedger ledger = StoredAccountLedger(dir.path(), 1);
  ASSERT_EQ(ledger.size(), 2u);
  EXPECT_EQ(ledger[0].income, 5000);  // the transfer's mirror
  EXPECT_EQ(TrimRight(ledger[1].majorItem), "給料");
  EXPECT_EQ(TrimRight(ledger[1].minorItem), "Bonus");
  EXPECT_EQ(ledger[1].income, 250000);
}

}  // namespace
}  // namespace mirubo
