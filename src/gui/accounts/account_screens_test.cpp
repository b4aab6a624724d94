/*
 * Drives the account editor, the account names dialog and the balance overview through real key
 * presses, mouse clicks and menu triggers. Each test works on a TestHousehold with its own
 * temporary directory. ScriptedDialogs stands between the screens and their dialogs: each test
 * queues amounts, message answers or file names before the step that asks for them, then reads
 * back the messages and save calls it recorded. The checks cover grid texts, widget visibility and
 * placement, session state and what was written to disk.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <memory>

#include "accounts/account_editor_screen.h"
#include "accounts/account_file.h"
#include "accounts/account_names_dialog.h"
#include "accounts/balance_overview_screen.h"
#include "session/screen_context.h"
#include "session/scripted_dialogs.h"
#include "session/session.h"
#include "storage/faulty_writer_for_test.h"
#include "storage/temp_dir_for_test.h"
#include "testing/test_household.h"

namespace mirubo {
namespace {

class AccountScreensTest : public ::testing::Test {
 protected:
  // Every test starts on 1997-03-05, with one major item that has two minor items, and with
  // accounts 1 and 2 named.
  void SetUp() override {
    household_.Today({1997, 3, 5})
        .ClosingDay(31)
        .Major(0, "食費", false, {"外食", "米"})
        .Account(1, "A銀行")
        .Account(2, "B銀行");
  }

  // Showing the main window and the screen is needed for the isVisible checks; the grid is found
  // by the object name the binding gives it.
  AccountEditorScreen* OpenEditor() {
    auto* screen = new AccountEditorScreen(context_, &mainWindow_);
    mainWindow_.show();
    screen->show();
    grid_ = screen->findChild<QTableWidget*>("Grid1");
    EXPECT_NE(grid_, nullptr);
    return screen;
  }

  // A missing child records a non-fatal failure that names it, and null is returned.
  template <typename T>
  T* Find(QObject* parent, const char* name) {
    T* found = parent->findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  TestHousehold household_;
  Session& session_ = household_.session();
  const TempDir& dir_ = household_.dir();
  ScriptedDialogs dialogs_;
  QWidget mainWindow_;
  // The context joins the session, the scripted dialogs and the main window; its last two fields
  // are left empty.
  ScreenContext context_{session_, dialogs_, &mainWindow_, {}, {}};
  QTableWidget* grid_ = nullptr;
};

TEST_F(AccountScreensTest, AnEntryIsMadeFromTheKeyboardAlone) {
  AccountEditorScreen* screen = OpenEditor();
  EXPECT_EQ(Find<QLabel>(screen, "lbl_gnk_name")->text(), QStringLiteral("A銀行"));
  auto* date = Find<QLineEdit>(screen, "txt_yymmdd");
  auto* list1 = Find<QListWidget>(screen, "List1");
  auto* list2 = Find<QListWidget>(screen, "List2");
  auto* minor = Find<QLineEdit>(screen, "txt_syokmk");

  grid_->setFocus();
  // Enter in the grid opens the date box already holding the year, so only the month and day are
  // typed.
  QTest::keyClick(grid_, Qt::Key_Return);
  ASSERT_TRUE(date->isVisible());
  EXPECT_EQ(date->text(), QStringLiteral("1997"));
  QTest::keyClicks(date, QStringLiteral("0305"));
  QTest::keyClick(date, Qt::Key_Return);

  ASSERT_TRUE(list1->isVisible());
  EXPECT_EQ(list1->count(), 20);
  QTest::keyClick(list1, Qt::Key_Return);
  ASSERT_TRUE(list2->isVisible());
  // Down selects the second minor item of the major item, so column 3 shows 米 rather than 外食.
  QTest::keyClick(list2, Qt::Key_Down);
  QTest::keyClick(list2, Qt::Key_Return);
  ASSERT_TRUE(minor->isVisible());
  minor->insert(QStringLiteral("スーパー"));  // typed through the input method
  // The amount comes from a dialog, so it is queued before the Enter that asks for it.
  dialogs_.amounts.push_back(1980);
  QTest::keyClick(minor, Qt::Key_Return);

  // Row 0 shows the entry number padded to width, the date, the minor item and the typed text.
  // Column 6 holds the expense of 1,980, and column 7 holds the balance, 0 − 1,980 = −1,980.
  EXPECT_EQ(grid_->item(0, 0)->text(), QStringLiteral("  1"));
  EXPECT_EQ(grid_->item(0, 1)->text(), QStringLiteral("1997年 3月 5日"));
  EXPECT_EQ(grid_->item(0, 3)->text(), QStringLiteral("米"));
  EXPECT_EQ(grid_->item(0, 4)->text(), QStringLiteral("スーパー"));
  EXPECT_EQ(grid_->item(0, 6)->text(), QStringLiteral("      1,980"));
  EXPECT_EQ(grid_->item(0, 7)->text(), QStringLiteral("    -1,980"));

  // The next entry waits in the date box; Esc there ends the sequence.
  ASSERT_TRUE(date->isVisible());
  QTest::keyClick(date, Qt::Key_Escape);
  EXPECT_FALSE(date->isVisible());
  EXPECT_FALSE(session_.EntrySequenceActive);
  // After finishing, the stored ledger of account 1 holds exactly the one entry, with its expense.
  screen->FinishScreen();
  AccountLedger stored;
  ASSERT_TRUE(LoadAccountLedger(dir_.path(), 1, session_.accountCounts[0], &stored).ok());
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].expense, 1980);
}

TEST_F(AccountScreensTest, ModifierAndModeKeysAloneKeepTheBoxesAndWhatIsTyped) {
  AccountEditorScreen* screen = OpenEditor();
  auto* date = Find<QLineEdit>(screen, "txt_yymmdd");
  auto* minor = Find<QLineEdit>(screen, "txt_syokmk");
  // Modifier and input-mode keys, each pressed with the modifier flag it sets itself.
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  } keys[] = {{Qt::Key_Shift, Qt::ShiftModifier},   {Qt::Key_Control, Qt::ControlModifier},
              {Qt::Key_Alt, Qt::AltModifier},       {Qt::Key_Meta, Qt::MetaModifier},
              {Qt::Key_AltGr, Qt::NoModifier},      {Qt::Key_CapsLock, Qt::NoModifier},
              {Qt::Key_Zenkaku_Hankaku, {}},        {Qt::Key_Henkan, {}},
              {Qt::Key_Muhenkan, {}},               {Qt::Key_Hiragana_Katakana, {}},
              {Qt::Key_Eisu_toggle, {}},            {Qt::Key_unknown, {}}};
  // Keys a text box leaves alone (the arrows up and down) come up to the screen; they end nothing
  // either.
  const Qt::Key unhandled[] = {Qt::Key_Up, Qt::Key_Down};

  // Pressed and released alone, with no text, as the keyboard sends them.
  const auto alone = [](QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::sendKeyEvent(QTest::Press, widget, key, QString(), modifiers);
    QTest::sendKeyEvent(QTest::Release, widget, key, QString(), Qt::NoModifier);
  };

  grid_->setFocus();
  QTest::keyClick(grid_, Qt::Key_Return);
  ASSERT_TRUE(date->isVisible());
  // The keys are first sent to the date box; it must stay open and still accept the month and day
  // afterwards.
  for (const auto& k : keys) alone(date, k.key, k.modifiers);
  for (Qt::Key key : unhandled) QTest::keyClick(date, key);
  ASSERT_TRUE(date->isVisible());
  QTest::keyClicks(date, QStringLiteral("0305"));
  QTest::keyClick(date, Qt::Key_Return);
  QTest::keyClick(Find<QListWidget>(screen, "List1"), Qt::Key_Return);
  QTest::keyClick(Find<QListWidget>(screen, "List2"), Qt::Key_Return);
  ASSERT_TRUE(minor->isVisible());
  // Focus has to be in the minor-item box, or the key clicks that follow would go elsewhere.
  ASSERT_EQ(screen->focusWidget(), minor);

  // a is typed before the keys and B after them, so "aB" shows that none of the keys in between
  // removed or added text.
  QTest::keyClick(minor, 'a');
  for (const auto& k : keys) {
    SCOPED_TRACE(QKeySequence(k.key).toString().toStdString());
    alone(minor, k.key, k.modifiers);
    EXPECT_TRUE(minor->isVisible());
    EXPECT_TRUE(session_.EntrySequenceActive);
  }
  for (Qt::Key key : unhandled) QTest::keyClick(minor, key);
  QTest::keyClick(minor, 'B', Qt::ShiftModifier);
  EXPECT_TRUE(minor->isVisible());
  EXPECT_EQ(minor->text(), QStringLiteral("aB"));
  dialogs_.amounts.push_back(100);
  QTest::keyClick(minor, Qt::Key_Return);
  EXPECT_EQ(grid_->item(0, 4)->text(), QStringLiteral("aB"));

  // In the grid, a mode key alone leaves the sequence running; any other key ends it.
  ASSERT_TRUE(date->isVisible());
  // In the grid, Shift alone keeps the sequence running, while the plain key A ends it.
  alone(grid_, Qt::Key_Shift, Qt::ShiftModifier);
  EXPECT_TRUE(session_.EntrySequenceActive);
  QTest::keyClick(grid_, Qt::Key_A);
  EXPECT_FALSE(session_.EntrySequenceActive);
}

TEST_F(AccountScreensTest, BoxesOpenOpaqueBesideTheRowBeingEditedInsideTheScreen) {
  AccountLedger ledger;
  // Nine entries are stored and the session's count is set to match, so the editor opens with
  // them.
  for (int d = 1; d <= 9; ++d) {
    ledger.push_back({"1997年 3月 " + std::to_string(d) + "日", "食費", "外食", "", 0, 100, 0});
  }
  ASSERT_TRUE(SaveAccountLedger(dir_.path(), 1, ledger).ok());
  session_.accountCounts[0] = 9;
  AccountEditorScreen* screen = OpenEditor();
  screen->resize(900, 700);
  auto* dateBox = Find<QGroupBox>(screen, "frm_yymmdd");
  auto* minorBox = Find<QGroupBox>(screen, "frm_syokmk");
  auto* rangeBox = Find<QGroupBox>(screen, "frm_out_yymmdd");

  // Rows are counted from 1 here, so row - 1 is the grid index; the row's top is mapped into the
  // screen's coordinates.
  const auto rowTop = [&](int row) {
    return grid_->viewport()->mapTo(screen, QPoint(0, grid_->rowViewportPosition(row - 1))).y();
  };
  // A box counts as beside a row if its top is the row's bottom, or if its bottom touches the
  // row's top; QRect::bottom is inclusive, hence the + 1.
  const auto besideRow = [&](QWidget* box, int row) {
    const int top = rowTop(row);
    const int bottom = top + grid_->rowHeight(row - 1);
    return box->y() == bottom || box->geometry().bottom() + 1 == top;
  };

  grid_->setFocus();
  // Grid index 9 is row 10, the first empty row after the nine entries.
  grid_->setCurrentCell(9, 1);
  QTest::keyClick(grid_, Qt::Key_Return);  // a new entry on row 10
  ASSERT_TRUE(dateBox->isVisible());
  EXPECT_TRUE(besideRow(dateBox, 10)) << dateBox->y() << " vs row top " << rowTop(10);
  QTest::keyClick(Find<QLineEdit>(screen, "txt_yymmdd"), Qt::Key_Escape);

  // Index 3, column 4 is the minor item of entry 4.
  grid_->setCurrentCell(3, 4);
  QTest::keyClick(grid_, Qt::Key_Return);  // the minor item of entry 4
  ASSERT_TRUE(minorBox->isVisible());
  EXPECT_TRUE(besideRow(minorBox, 4)) << minorBox->y() << " vs row top " << rowTop(4);
  QTest::keyClick(Find<QLineEdit>(screen, "txt_syokmk"), Qt::Key_Escape);

  Find<QAction>(screen->ScreenMenuBar(), "mnu_out_1")->trigger();
  ASSERT_TRUE(rangeBox->isVisible());
  // Each box must be opaque and not flat, and it must lie wholly inside the screen.
  for (QGroupBox* box : {dateBox, minorBox, rangeBox}) {
    SCOPED_TRACE(box->objectName().toStdString());
    EXPECT_TRUE(box->autoFillBackground());
    EXPECT_FALSE(box->isFlat());
    EXPECT_TRUE(screen->rect().contains(box->geometry()));
  }
}

TEST_F(AccountScreensTest, AClickOnAnEntryNumberDeletesItAfterConfirmation) {
  household_.StoreAccount(1, {{"1997年 3月 1日", "食費", "外食", "a", 0, 100, 0},
                              {"1997年 3月 2日", "食費", "外食", "b", 0, 200, 0},
                              {"1997年 3月 3日", "食費", "外食", "c", 0, 300, 0}});
  OpenEditor();
  dialogs_.messageAnswers.push_back(Dialogs::Answer::kOk);
  // Grid row 1, column 0 is the number of entry 2; the queued OK answers the confirmation.
  const QRect cell = grid_->visualRect(grid_->model()->index(1, 0));
  QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, cell.center());
  QApplication::processEvents();
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text, "指定されたデータを削除します。");
  // Entry c moves up into row 1, its balance becomes −100 − 300 = −400, and row 2 is left empty.
  EXPECT_EQ(grid_->item(1, 4)->text(), QStringLiteral("c"));
  EXPECT_EQ(grid_->item(1, 7)->text(), QStringLiteral("      -400"));
  EXPECT_EQ(grid_->item(2, 0)->text(), QString());
}

// The editor opens at its last entries: entry 999 is the bottom visible row.
TEST_F(AccountScreensTest, TheEditorOpensWithTheLastEntryAtTheBottom) {
  household_.StoreAccount(
      1, AccountLedger(kMaxLedgerEntries, {"1997年 3月 1日", "食費", "外食", "", 0, 1, 0}));
  OpenEditor();
  QApplication::processEvents();
  const int top = grid_->rowAt(0);  // grid row r shows entry r + 1
  // The top visible row is the full count less the visible rows, so the last entry sits in the
  // bottom row.
  EXPECT_EQ(top, kMaxLedgerEntries - kAccountGridVisibleRows);
  EXPECT_EQ(grid_->item(top + kAccountGridVisibleRows - 1, 0)->text().trimmed(), "999");
}

// A screen made taller shows more whole rows, the controls below the grid moving down with it:
// a short ledger gets blank rows to the bottom, a full one keeps its last entry the bottom row.
TEST_F(AccountScreensTest, ATallerScreenShowsMoreRows) {
  // Run once with a short ledger and once with a full one.
  for (const int entries : {3, kMaxLedgerEntries}) {
    SCOPED_TRACE(entries);
    household_.StoreAccount(
        1, AccountLedger(entries, {"1997年 3月 1日", "食費", "外食", "", 0, 1, 0}));
    AccountEditorScreen* screen = OpenEditor();
    // The width fits every child plus a margin; the height is below the laid-out height, and the
    // grid still shows its base number of rows.
    screen->resize(screen->childrenRect().right() + 20, 100);  // smaller than laid out
    QApplication::processEvents();
    const int rowHeight = grid_->rowHeight(0);
    const int laidOut = grid_->height();
    auto shownRows = [&] {
      return grid_->rowAt(grid_->viewport()->height() - 1) - grid_->rowAt(0) + 1;
    };
    EXPECT_EQ(shownRows(), kAccountGridVisibleRows);

    // Ten rows and half a row are added; the half row is too little for an eleventh whole row, so
    // the grid grows by exactly ten rows.
    screen->resize(screen->width(), screen->childrenRect().bottom() + 10 * rowHeight + 10 + rowHeight / 2);
    QApplication::processEvents();
    EXPECT_EQ(grid_->height(), laidOut + 10 * rowHeight);
    // There is always one row past the entries for a new one, and at least as many rows as are
    // shown; with 3 entries this gives max(4, base + 10).
    EXPECT_EQ(grid_->rowCount(), std::max(entries + 1, kAccountGridVisibleRows + 10));
    EXPECT_EQ(shownRows(), kAccountGridVisibleRows + 10);
    const int bottom = grid_->rowAt(grid_->viewport()->height() - 1);
    if (entries == kMaxLedgerEntries) {
      EXPECT_EQ(grid_->item(bottom, 0)->text().trimmed(), "999");
    }
    // The grown grid must not overlap any visible control that moved down below it.
    for (QWidget* child : screen->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (child->isVisible() && child != grid_) {
        EXPECT_FALSE(child->geometry().intersects(grid_->geometry())) << child->objectName().toStdString();
      }
    }
    // Deleting the screen lets the next run open a fresh one.
    delete screen;
  }
}

// On a full disk the editor keeps what was typed: the deletion it could not write is shown,
// "ﾒﾆｭｰへ戻る" leaves it open, and the screen says so; with room again it closes.
TEST_F(AccountScreensTest, AnEditorThatCannotSaveRefusesToFinish) {
  household_.StoreAccount(1, {{"1997年 3月 1日", "食費", "外食", "a", 0, 100, 0},
                              {"1997年 3月 2日", "食費", "外食", "b", 0, 200, 0}});
  AccountEditorScreen* screen = OpenEditor();
  // The writer is installed in the session so that the write made by the deletion fails.
  FaultyWriter fullAtDeletion(1, FaultyWriter::Fault::kFail);
  session_.writer = &fullAtDeletion;
  dialogs_.messageAnswers.push_back(Dialogs::Answer::kOk);  // entry 1 deleted
  const QRect cell = grid_->visualRect(grid_->model()->index(0, 0));
  QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, cell.center());
  QApplication::processEvents();
  ASSERT_EQ(grid_->item(0, 4)->text(), QStringLiteral("b"));
  ASSERT_EQ(dialogs_.messages.size(), 2u);  // the question, then the failed write
  dialogs_.messages.clear();
  FaultyWriter full(1, FaultyWriter::Fault::kFail);
  session_.writer = &full;
  // While writes still fail, finishing shows one message, returns false and leaves the session on
  // the editor screen.
  EXPECT_FALSE(screen->FinishScreen());
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(session_.CurrentScreen, ScreenId::kAccountEditor);
  // With the failing writer removed, finishing succeeds and the current screen becomes kNone.
  session_.writer = nullptr;
  EXPECT_TRUE(screen->FinishScreen());
  EXPECT_EQ(session_.CurrentScreen, ScreenId::kNone);
  delete screen;
}

TEST_F(AccountScreensTest, TheAccountMenuSwitchesAndMarksTheAccount) {
  AccountEditorScreen* screen = OpenEditor();
  QMenuBar* bar = screen->ScreenMenuBar();
  auto* first = Find<QAction>(bar, "mnu_display_kouza_0");
  auto* second = Find<QAction>(bar, "mnu_display_kouza_1");
  EXPECT_EQ(second->text(), QStringLiteral("B銀行"));
  EXPECT_TRUE(first->isChecked());
  second->trigger();
  EXPECT_TRUE(second->isChecked());
  EXPECT_FALSE(first->isChecked());
  EXPECT_EQ(Find<QLabel>(screen, "lbl_gnk_name")->text(), QStringLiteral("B銀行"));

  // The back request may be emitted later, so the spy waits up to a second if it has not yet
  // arrived.
  QSignalSpy back(screen, &LedgerScreen::BackToMenuRequested);
  Find<QAction>(bar, "mnu_end")->trigger();
  EXPECT_TRUE(back.count() == 1 || back.wait(1000));
}

TEST_F(AccountScreensTest, TheRangeBoxRefusesAnImpossibleStart) {
  AccountEditorScreen* screen = OpenEditor();
  Find<QAction>(screen->ScreenMenuBar(), "mnu_out_1")->trigger();
  auto* box = Find<QGroupBox>(screen, "frm_out_yymmdd");
  ASSERT_TRUE(box->isVisible());
  // 30 February is not a real date, so the range export shows the start-date error and the box
  // stays open; cancel then hides it.
  Find<QLineEdit>(screen, "txt_start")->setText(QStringLiteral("19970230"));
  Find<QLineEdit>(screen, "txt_end")->setText(QStringLiteral("19970331"));
  QTest::mouseClick(Find<QPushButton>(screen, "cmd_out_1"), Qt::LeftButton);
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text, "開始年月日入力エラー！！");
  EXPECT_TRUE(box->isVisible());
  QTest::mouseClick(Find<QPushButton>(screen, "cmd_out_2"), Qt::LeftButton);
  EXPECT_FALSE(box->isVisible());
}

TEST_F(AccountScreensTest, CsvOutputGoesThroughTheRangeBox) {
  AccountEditorScreen* screen = OpenEditor();
  Find<QAction>(screen->ScreenMenuBar(), "mnu_out_3")->trigger();
  auto* box = Find<QGroupBox>(screen, "frm_out_yymmdd");
  ASSERT_TRUE(box->isVisible());
  // The file name is queued for the save dialog that the export-all button leads to.
  dialogs_.fileNames.push_back((dir_.path() / "account.csv").string());
  QTest::mouseClick(Find<QPushButton>(screen, "cmd_out_0"), Qt::LeftButton);
  EXPECT_FALSE(box->isVisible());
  ASSERT_EQ(dialogs_.saveCalls.size(), 1u);
  EXPECT_EQ(dialogs_.saveCalls[0].title, "CSV出力");
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "account.csv"));
}

TEST_F(AccountScreensTest, RenamingAnAccountRefreshesTheOpenEditor) {
  AccountEditorScreen* screen = OpenEditor();
  // The zero timer runs once exec has started the dialog's modal loop. It renames account 1 and
  // clicks OK from inside the loop.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QLineEdit*>("txt_gnk_name_0")->setText(QStringLiteral("C信金"));
    QTest::mouseClick(dialog->findChild<QPushButton*>("cmd_ok"), Qt::LeftButton);
  });
  ASSERT_TRUE(RunAccountNames(context_));
  // What the main window does after a confirmed "口座名の設定".
  screen->SessionChanged(*ChangeMadeBy(Command::kAccountNames));
  // The stored name, the screen label and the account menu all show the new name.
  EXPECT_EQ(session_.master.accountNames[0], "C信金");
  EXPECT_EQ(Find<QLabel>(screen, "lbl_gnk_name")->text(), QStringLiteral("C信金"));
  EXPECT_EQ(Find<QAction>(screen->ScreenMenuBar(), "mnu_display_kouza_0")->text(),
            QStringLiteral("C信金"));
}

TEST_F(AccountScreensTest, ClosingTheNamesDialogOtherwiseKeepsTheNames) {
  AccountNamesDialog dialog(context_, nullptr);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("口座名の設定"));
  dialog.show();
  dialog.findChild<QLineEdit*>("txt_gnk_name_1")->setText(QStringLiteral("D銀行"));
  // Rejecting the dialog after an edit leaves the stored name of account 2 as it was.
  dialog.reject();
  EXPECT_EQ(session_.master.accountNames[1], "B銀行");
}

TEST_F(AccountScreensTest, TheBalanceScreenShowsTheBalancesCarriedOverBesideTheMonths) {
  // Today is 1997-03-05: the cash of February is carried over, the debit of the 9th is not yet.
  household_.AddCash({1997, 2, 10}, {"給料", "本給", "", 20000, 0});
  household_.StoreAccount(2, {{"1997年 3月 1日", "食費", "外食", "", 0, 5000, 0},
                              {"1997年 3月 9日", "食費", "外食", "", 0, 1000, 0}});
  BalanceOverviewScreen screen(context_, nullptr);
  screen.show();
  EXPECT_EQ(Find<QLabel>(&screen, "lbl_mirubo")->text(), QStringLiteral("         0"));
  EXPECT_EQ(Find<QLabel>(&screen, "lbl_mirubo_ruikei")->text(), QStringLiteral("    20,000"));
  // Account 2 shows −5,000 − 1,000 = −6,000 with both debits. Only the debit of the 1st is in the
  // carried-over figure of −5,000, and 20,000 − 5,000 gives the carried-over total of 15,000.
  EXPECT_EQ(Find<QLabel>(&screen, "lbl_kouza_1")->text(), QStringLiteral("     -6,000"));
  EXPECT_EQ(Find<QLabel>(&screen, "lbl_kouza_ruikei_1")->text(), QStringLiteral("     -5,000"));
  EXPECT_EQ(Find<QLabel>(&screen, "lbl_goukei")->text(), QStringLiteral("     -6,000"));
  EXPECT_EQ(Find<QLabel>(&screen, "lbl_goukei_ruikei")->text(), QStringLiteral("     15,000"));
  EXPECT_TRUE(Find<QLabel>(&screen, "lbl_goukei_ruikei")->isVisible());
  screen.FinishScreen();
}

TEST_F(AccountScreensTest, TheBalanceScreenShowsEveryBalance) {
  household_.StoreAccount(2, {{"1997年 3月 1日", "食費", "外食", "", 0, 5000, 0}});
  BalanceOverviewScreen screen(context_, nullptr);
  screen.show();
  EXPECT_EQ(session_.CurrentScreen, ScreenId::kBalance);
  // The heading gives today's date, and the group box for account 2 takes the account's name as
  // its title.
  EXPECT_EQ(Find<QLabel>(&screen, "SSPanel1")->text(), QStringLiteral("1997年3月5日現在の残高"));
  EXPECT_EQ(Find<QGroupBox>(&screen, "SSPanel4_1")->title(), QStringLiteral("B銀行"));
  EXPECT_EQ(Find<QLabel>(&screen, "lbl_kouza_1")->text(), QStringLiteral("     -5,000"));
  EXPECT_EQ(Find<QLabel>(&screen, "lbl_mirubo")->text(), QStringLiteral("         0"));
  EXPECT_EQ(Find<QLabel>(&screen, "lbl_goukei")->text(), QStringLiteral("     -5,000"));
  QSignalSpy back(&screen, &LedgerScreen::BackToMenuRequested);
  // OK asks for the menu exactly once; finishing then leaves the session with no current screen.
  QTest::mouseClick(Find<QPushButton>(&screen, "cmd_ok"), Qt::LeftButton);
  EXPECT_EQ(back.count(), 1);
  screen.FinishScreen();
  EXPECT_EQ(session_.CurrentScreen, ScreenId::kNone);
}

}  // namespace
}  // namespace mirubo
