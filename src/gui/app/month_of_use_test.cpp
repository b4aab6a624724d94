// A household's first month in the real program, from the keyboard alone: cash lines (one of
// them run past the end of its middle-item list), a transfer to the bank, a card purchase, a
// budget row, an anniversary, and a line left half typed when the program is ended; then a start
// a month later, which debits the card. The files are read back and compared with what was typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTableWidget>
#include <QTest>

#include "accounts/account_file.h"
#include "app/data_dir_lock.h"
#include "app/data_dir_open.h"
#include "app/focus_typist_for_test.h"
#include "app/real_program_for_test.h"
#include "storage/ledger_slots.h"
#include "storage/master_file.h"
#include "storage/month_file.h"
#include "storage/temp_dir_for_test.h"
#include "storage/text_helpers.h"
#include "tools/calculator_window.h"

namespace mirubo {
namespace {

const Date kFirstDay{2024, 5, 10};
const Date kMonthLater{2024, 6, 12};

// The focus is anywhere in window or screen `form`.
std::function<bool()> FocusIn(const char* form) {
  return [form] {
    for (QWidget* w = Focus(); w != nullptr; w = w->parentWidget()) {
      if (w->objectName() == form) return true;
    }
    return false;
  };
}

// A menu is open.
std::function<bool()> MenuOpen() {
  return [] { return qobject_cast<QMenu*>(Focus()) != nullptr; };
}

// Down in the open menu until `caption` is highlighted, then Enter.
std::function<void()> ChooseInMenu(const char* caption) {
  return [caption] {
    auto* menu = qobject_cast<QMenu*>(Focus());
    for (int i = 0; i < 20 && (menu->activeAction() == nullptr ||
                               menu->activeAction()->text() != QString::fromUtf8(caption));
         ++i) {
      Key(Qt::Key_Down);
    }
    Key(Qt::Key_Return);
  };
}

// Runs the program on `dir` with its clock at `today` until the typist is done and the program
// has ended.
void RunProgram(const std::filesystem::path& dir, const Date& today,
                const std::function<void(FocusTypist&)>& steps) {
  RealProgram real(today);
  Application& program = real.program;
  bool ended = false;
  QObject::connect(&program, &Application::Ended, [&] { ended = true; });
  ASSERT_TRUE(program.StartUp(dir, 10));
  MainWindow* window = program.Window();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->isVisible(); }, 5000));
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  FocusTypist typist(30000);
  steps(typist);
  EXPECT_TRUE(QTest::qWaitFor([&] { return (typist.Done() && ended) || typist.GaveUp(); }, 60000));
  EXPECT_FALSE(typist.GaveUp()) << "waiting for: " << typist.Waiting();
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (qobject_cast<CalculatorWindow*>(widget) != nullptr) delete widget;
  }
  ASSERT_TRUE(ended);
}

// A new installation on `dir` made on the first day, opening on the menu screen without the
// anniversary window, with what `adjust` sets in its master record.
void Install(const std::filesystem::path& dir, const std::function<void(MasterRecord&)>& adjust) {
  DataDirLock lock;
  ASSERT_TRUE(OpenDataDir(dir, kFirstDay, &lock).ok());
  MasterRecord master;
  ASSERT_TRUE(LoadMasterRecord(dir, &master).ok());
  master.showAnniversaries = 0;
  master.initialScreen = 0;
  adjust(master);
  ASSERT_TRUE(SaveMasterRecord(dir, master).ok());
}

void FirstMonth(FocusTypist& typist) {
  // An anniversary, from the main window's 設定 menu on the menu screen.
  typist.Then("the menu screen takes the keys", FocusIn("frm_menu"),
              [] { Key(Qt::Key_S, Qt::AltModifier); });
  typist.Then("main settings menu", MenuOpen(), ChooseInMenu("今日は何の日の設定"));
  typist.Then("anniversary grid", FocusOn("today_setutei", "Grid1"), [] { Key(Qt::Key_Return); });
  typist.Then("anniversary day", FocusOn("today_setutei", "txt_day"), [] {
    Type("25");
    Key(Qt::Key_Return);
  });
  typist.Then("anniversary text", FocusOn("today_setutei", "txt_data"), [] {
    Type("payday");
    Key(Qt::Key_Return);
  });
  typist.Then("anniversary grid again", FocusOn("today_setutei", "Grid1"),
              [] { Key(Qt::Key_O, Qt::AltModifier); });
  typist.Then("the menu screen again", FocusIn("frm_menu"), [] { Key(Qt::Key_F2); });
  // 食費: Down far past the last middle item stops on the last one with a name; 日用品/消耗品;
  // a transfer to the first account.
  std::vector<int> pastTheEnd(12, Qt::Key_Down);
  pastTheEnd.push_back(Qt::Key_Return);
  typist.Then("cash grid", FocusOn("Form1", "Grid1"), [] { Key(Qt::Key_Return); });
  LineSteps(typist, "Form1", {Press({Qt::Key_Return}), Press(pastTheEnd)}, "kyushoku", "640");
  LineSteps(typist, "Form1", {Press({Qt::Key_Down, Qt::Key_Return}), Press({Qt::Key_Return})},
            "tissue", "298");
  LineSteps(typist, "Form1",
            {Press({Qt::Key_End, Qt::Key_Return}),  // 資金移動
             Press({Qt::Key_Return}), Press({Qt::Key_Return})},
            "atm", "10000");
  typist.Then("fourth line's major list", FocusOn("Form1", "List1"), [] { Key(Qt::Key_Escape); });
  // A card purchase.
  typist.Then("cash grid after Esc", FocusOn("Form1", "Grid1"), [] { Key(Qt::Key_F7); });
  typist.Then("card grid", FocusOn("Form13", "Grid1"), [] { Key(Qt::Key_Return); });
  typist.Then("purchase date", FocusOn("Form13", "txt_yymmdd"), [] {
    Type("0508");
    Key(Qt::Key_Return);
  });
  LineSteps(typist, "Form13", {Press({Qt::Key_Return}), Press({Qt::Key_Return})}, "rice", "3980");
  typist.Then("debit date, offered as computed", FocusOn("Form13", "txt_yymmdd"),
              [] { Key(Qt::Key_Return); });
  typist.Then("next purchase date", FocusOn("Form13", "txt_yymmdd"), [] { Key(Qt::Key_Escape); });
  // A budget row from the graph window's 設定 menu: 食費, 30,000 yen, shown in the chart.
  typist.Then("card grid after Esc", FocusOn("Form13", "Grid1"), [] { Key(Qt::Key_F6); });
  typist.Then("the graph window", FocusOn("Form2", "Graph1"),
              [] { Key(Qt::Key_S, Qt::AltModifier); });
  typist.Then("graph settings menu", MenuOpen(), ChooseInMenu("予算設定"));
  typist.Then("budget grid", FocusOn("YOSAN", "Grid1"), [] { Key(Qt::Key_Return); });
  typist.Then("budget item list", FocusOn("YOSAN", "List1"), [] { Key(Qt::Key_Return); });
  typist.Then("budget amount", InCalculator, [] {
    Key('C');
    Type("30000");
    Key(Qt::Key_Return);
  });
  typist.Then("budget shown in the chart", FocusOn("YOSAN", "cmd_grp(0)"),
              [] { Key(Qt::Key_Return); });
  typist.Then("the next row's list", FocusOn("YOSAN", "List1"), [] { Key(Qt::Key_Escape); });
  typist.Then("budget grid again", FocusOn("YOSAN", "Grid1"), [] { Key(Qt::Key_O, Qt::AltModifier); });
  typist.Then("the graph window again", FocusOn("Form2", "Graph1"), [] { Key(Qt::Key_F2); });
  // A line left half typed when the program is ended: what was typed is kept.
  typist.Then("the cash grid again, on the same day", FocusOn("Form1", "Grid1"), [] {
    for (int i = 0; i < 3; ++i) Key(Qt::Key_Down);
    Key(Qt::Key_Return);
  });
  typist.Then("last line's major list", FocusOn("Form1", "List1"), [] { Key(Qt::Key_Return); });
  typist.Then("last line's middle list", FocusOn("Form1", "List2"), [] {
    for (int i = 0; i < 5; ++i) Key(Qt::Key_Down);  // 菓子
    Key(Qt::Key_Return);
  });
  typist.Then("last line's minor item", FocusOn("Form1", "txt_syokmk"), [] {
    Type("oyatsu");
    Key(Qt::Key_X, Qt::AltModifier);  // 終了(&X)
  });
}

TEST(MonthOfUseTest, AFirstMonthFromTheKeyboardAloneAndAStartAMonthLater) {
  UseJapaneseFont();
  TempDir dir;
  Install(dir.path(), [](MasterRecord& master) {
    master.accountNames[0] = "普通預金";
    master.cards[0] = {"ＪＣＢ", 10, "普通預金"};
    master.cardDebitMonths[0] = 1;
    master.cardCount = 1;
  });
  if (HasFatalFailure()) return;

  RunProgram(dir.path(), kFirstDay, FirstMonth);
  if (HasFatalFailure()) return;
  RunProgram(dir.path(), kMonthLater, [](FocusTypist& typist) {
    // The start lists the card's debit it posted; Esc puts the list away.
    typist.Then("the start's list of postings", FocusOn("KidouHikiotosi", "Grid1"), [] {
      auto* grid = qobject_cast<QTableWidget*>(Focus());
      EXPECT_EQ(grid->item(0, 5)->text(), QStringLiteral("引落済"));
      EXPECT_EQ(grid->item(0, 3)->text(), QStringLiteral("3,980"));
      Key(Qt::Key_Escape);
    });
    typist.Then("the menu screen a month later", FocusIn("frm_menu"),
                [] { Key(Qt::Key_X, Qt::AltModifier); });
  });
  if (HasFatalFailure()) return;

  DayRecord day;
  ASSERT_TRUE(ReadDayRecord(dir.path(), kFirstDay, &day).ok());
  ASSERT_EQ(day.entryCount, 4);
  const auto line = [&](int i) {
    const CashEntry& e = day.entries[i];
    return TrimRight(e.majorItem) + "/" + TrimRight(e.middleItem) + "/" + TrimRight(e.minorItem) +
           "/" + std::to_string(e.income) + "/" + std::to_string(e.expense);
  };
  EXPECT_EQ(line(0), "食費/給食費/kyushoku/0/640");
  EXPECT_EQ(line(1), "日用品/消耗品/tissue/0/298");
  EXPECT_EQ(line(2), "資金移動/普通預金へ/atm/0/10000");
  EXPECT_EQ(line(3), "食費/菓子/oyatsu/0/0");

  const AccountLedger ledger = StoredAccountLedger(dir.path(), 1);
  ASSERT_EQ(ledger.size(), 2u);
  EXPECT_EQ(ledger[0].income, 10000);  // the transfer's mirror
  EXPECT_EQ(ledger[1].expense, 3980);  // the card debit, posted at the start a month later
  EXPECT_EQ(TrimRight(ledger[1].date), "2024年6月10日");

  MasterRecord master;
  ASSERT_TRUE(LoadMasterRecord(dir.path(), &master).ok());
  ASSERT_EQ(master.anniversaryCounts[0], 1);
  EXPECT_EQ(master.dayAnniversaries[0].day, 25);
  EXPECT_EQ(TrimRight(master.dayAnniversaries[0].text), "payday");
  ASSERT_EQ(master.budgetRowCount, 1);
  EXPECT_EQ(TrimRight(master.budgetRows[0].majorItem), "食費");
  EXPECT_EQ(master.budgetRows[0].amount, 30000);
}

int StoredLines(const std::filesystem::path& dir, const Date& date) {
  DayRecord day;
  return ReadDayRecord(dir, date, &day).ok() ? day.entryCount : -1;
}

// The text of the open menu's item `name`.
QString OpenMenuItem(const char* name) {
  auto* menu = qobject_cast<QMenu*>(Focus());
  if (menu == nullptr) return {};
  for (QAction* item : menu->actions()) {
    if (item->objectName() == name) return item->text();
  }
  return {};
}

// A line typed in the cash editor, taken back with Ctrl+Z, done again with Ctrl+Y: the editor
// stays open on the day and shows each state of the file, and its 編集 menu names the step.
TEST(MonthOfUseTest, ALineTakenBackAndDoneAgainFromTheCashEditor) {
  UseJapaneseFont();
  TempDir dir;
  Install(dir.path(), [](MasterRecord&) {});
  if (HasFatalFailure()) return;
  const std::filesystem::path path = dir.path();
  QString undoText;
  RunProgram(path, kFirstDay, [&](FocusTypist& typist) {
    typist.Then("the menu screen", FocusIn("frm_menu"), [] { Key(Qt::Key_F2); });
    typist.Then("cash grid", FocusOn("Form1", "Grid1"), [] { Key(Qt::Key_Return); });
    LineSteps(typist, "Form1", {Press({Qt::Key_Return}), Press({Qt::Key_Return})}, "pan", "320");
    typist.Then("next line's major list", FocusOn("Form1", "List1"), [] { Key(Qt::Key_Escape); });
    typist.Then("the grid, the line typed", FocusOn("Form1", "Grid1"),
                [] { Key(Qt::Key_Z, Qt::ControlModifier); });
    typist.Then(
        "the editor again, the line taken back",
        [&] { return FocusOn("Form1", "Grid1")() && StoredLines(path, kFirstDay) == 0; },
        [] { Key(Qt::Key_Y, Qt::ControlModifier); });
    typist.Then(
        "the editor again, the line back",
        [&] { return FocusOn("Form1", "Grid1")() && StoredLines(path, kFirstDay) == 1; },
        [] { Key(Qt::Key_E, Qt::AltModifier); });
    typist.Then("the 編集 menu", MenuOpen(), [&] {
      undoText = OpenMenuItem("mnu_undo");
      Key(Qt::Key_Escape);
    });
    typist.Then(
        "the menu bar after the menu",
        [] { return Focus() != nullptr && Focus()->objectName() == "Form1_menu"; },
        [] { Key(Qt::Key_Escape); });
    typist.Then("the grid after the menu bar", FocusOn("Form1", "Grid1"),
                [] { Key(Qt::Key_X, Qt::AltModifier); });
  });
  if (HasFatalFailure()) return;
  EXPECT_EQ(undoText.toStdString(), "元に戻す: 5月10日 食費 の入力");
  DayRecord day;
  ASSERT_TRUE(ReadDayRecord(path, kFirstDay, &day).ok());
  ASSERT_EQ(day.entryCount, 1);
  EXPECT_EQ(TrimRight(day.entries[0].minorItem), "pan");
  EXPECT_EQ(day.entries[0].expense, 320);
}

}  // namespace
}  // namespace mirubo
