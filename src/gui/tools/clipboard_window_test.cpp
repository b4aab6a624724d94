/*
 * Tests the clipboard window by driving its grid with QTest mouse and key events. The fixture
 * fills three clipboard entries, builds a window with no owner whose cash day is day_ and whose
 * changes are counted in dayChanges_, and shows it. ScriptedDialogs supplies each prompt's answer
 * as a button index and records every prompt. The tests cover text display, deletion, dragged and
 * keyboard transfers, clearing from the header, scrolling, and storing the window's place.
 */
#include "tools/clipboard_window.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include "session/screen_context.h"
#include "session/scripted_dialogs.h"
#include "session/session.h"

namespace mirubo {
namespace {

class ClipboardWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      // Entry i gets minor item 昼1, 昼2 or 昼3 and amount 100, 200 or 300.
      session_.clipboard.clipEntries[i] =
          CashEntry{"食費", "外食", "昼" + std::to_string(i + 1), 0, (i + 1) * 100};
    }
    session_.clipboard.clipCount = 3;
    window_ = std::make_unique<ClipboardWindow>(
        context_, [this] { return &day_; }, [this] { ++dayChanges_; }, nullptr);
    window_->ShowClipboard();
    // The grid is looked up by object name, so a test fails early if the binding names it
    // differently.
    grid_ = window_->findChild<QTableWidget*>("Grid1");
    ASSERT_NE(grid_, nullptr);
  }

  // gridRow counts from 1, so ClickCell(1, 0) clicks model row 0, the first entry's number.
  void ClickCell(int gridRow, int column) {
    const QRect rect = grid_->visualRect(grid_->model()->index(gridRow - 1, column));
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, rect.center());
  }

  Session session_;
  ScriptedDialogs dialogs_;
  ScreenContext context_{session_, dialogs_, nullptr, {}, {}};
  DayRecord day_;
  int dayChanges_ = 0;
  std::unique_ptr<ClipboardWindow> window_;
  QTableWidget* grid_ = nullptr;
};

TEST_F(ClipboardWindowTest, ShowsTheEntriesUnderTheirHeaders) {
  EXPECT_EQ(window_->objectName(), "CLICP_FRM");
  EXPECT_EQ(window_->windowTitle(), "ミルボクリップボード");
  EXPECT_EQ(grid_->horizontalHeaderItem(1)->text(), "　大　分　類");
  // Model row 1 holds the second entry; its number is padded to three characters.
  EXPECT_EQ(grid_->item(1, 0)->text(), "  2");
  EXPECT_EQ(grid_->item(1, 3)->text(), "昼2");
  EXPECT_EQ(grid_->item(1, 5)->text().trimmed(), "200");
  // Row 3 is past the three entries, so it shows empty text.
  EXPECT_EQ(grid_->item(3, 0)->text(), "");
  EXPECT_EQ(grid_->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(ClipboardWindowTest, ClickOnAnEntrysNumberPromptsAndDeletes) {
  // Answer 0 picks 削除, the first of the buttons checked below.
  dialogs_.promptAnswers = {0};
  ClickCell(1, 0);
  ASSERT_EQ(dialogs_.prompts.size(), 1u);
  EXPECT_EQ(dialogs_.prompts[0].title, "     データの削除・転送");
  EXPECT_EQ(dialogs_.prompts[0].buttons, (std::vector<std::string>{"削除", "転送", "ｷｬﾝｾﾙ"}));
  // Deleting the first entry moves the others up: 昼2 reaches row 0 and row 2 becomes empty.
  EXPECT_EQ(session_.clipboard.clipCount, 2);
  EXPECT_EQ(grid_->item(0, 3)->text(), "昼2");
  EXPECT_EQ(grid_->item(2, 0)->text(), "");
}

TEST_F(ClipboardWindowTest, ClickOnAnItemDoesNothing) {
  ClickCell(1, 3);
  EXPECT_TRUE(dialogs_.AskedNothing());
  EXPECT_EQ(session_.clipboard.clipCount, 3);
}

// Dragging from model row 1 to row 2 selects entries 2 and 3, and answer 1 (転送) copies them into
// day_. The clipboard keeps all three entries, and dayChanges_ counts exactly one change.
TEST_F(ClipboardWindowTest, DraggedRowsTransferIntoTheCashDay) {
  dialogs_.promptAnswers = {1};
  const QPoint from = grid_->visualRect(grid_->model()->index(1, 0)).center();
  const QPoint to = grid_->visualRect(grid_->model()->index(2, 0)).center();
  QTest::mousePress(grid_->viewport(), Qt::LeftButton, {}, from);
  // The move carries the left button in its buttons, so the grid treats it as a drag and not as a
  // hover.
  QMouseEvent move(QEvent::MouseMove, to, grid_->viewport()->mapToGlobal(to), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(grid_->viewport(), &move);
  QTest::mouseRelease(grid_->viewport(), Qt::LeftButton, {}, to);

  ASSERT_EQ(day_.entryCount, 2);
  EXPECT_EQ(day_.entries[0].minorItem, "昼2");
  EXPECT_EQ(day_.entries[1].minorItem, "昼3");
  EXPECT_EQ(dayChanges_, 1);
  EXPECT_EQ(session_.clipboard.clipCount, 3);
  EXPECT_EQ(dialogs_.prompts.size(), 1u);
  EXPECT_TRUE(dialogs_.messages.empty());
}

// By keyboard alone: Shift+↓ selects a range, Enter on its number transfers it, and the keys stay
// in the clipboard for the next one; Esc hands them back to the window it belongs to.
TEST_F(ClipboardWindowTest, TheKeyboardSelectsARangeTransfersItAndKeepsTheFocus) {
  // The owner forwards its focus to a line edit, so the test can see where the keys land after
  // Esc.
  QWidget owner;
  auto* ownerBox = new QLineEdit(&owner);
  owner.setFocusProxy(ownerBox);
  owner.show();
  ClipboardWindow window(
      context_, [this] { return &day_; }, [&] {
        ++dayChanges_;
        // The callback pulls the focus away as the editor does, so the assertion after Return
        // checks that Redraw takes the keys back.
        ownerBox->setFocus();  // the editor's redisplay takes the focus back to its grid
      },
      &owner);
  window.ShowAndTakeKeyboard();
  auto* grid = window.findChild<QTableWidget*>("Grid1");
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  ASSERT_TRUE(grid->hasFocus());
  // Two Shift+Down presses from row 0 extend the selection to rows 0 to 2, so Return transfers all
  // three entries and day_ holds 3.
  QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_TRUE(grid->selectionModel()->isSelected(grid->model()->index(2, 0)));
  dialogs_.promptAnswers = {1};
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_EQ(dayChanges_, 1);
  EXPECT_EQ(day_.entryCount, 3);
  EXPECT_TRUE(grid->hasFocus());
  // Esc is consumed by the window's filter, which activates the owner and focuses it, landing in
  // ownerBox through the proxy.
  QTest::keyClick(grid, Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitForWindowActive(&owner));
  EXPECT_EQ(owner.focusWidget(), ownerBox);
}

TEST_F(ClipboardWindowTest, HeaderNumberDeletesEveryEntry) {
  dialogs_.promptAnswers = {0};
  QHeaderView* header = grid_->horizontalHeader();
  // The point is the middle of header section 0, the number column.
  const QPoint center(header->sectionViewportPosition(0) + header->sectionSize(0) / 2,
                      header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, center);
  EXPECT_EQ(session_.clipboard.clipCount, 0);
  EXPECT_EQ(grid_->item(0, 0)->text(), "");
  EXPECT_EQ(dialogs_.prompts.size(), 1u);
}

TEST_F(ClipboardWindowTest, ElevenEntriesScrollToTheSecondAndCloseStoresThePlace) {
  // Raising the count to 11 is enough to need the scroll bar; entries past the third keep their
  // default values.
  session_.clipboard.clipCount = 11;
  window_->ShowClipboard();
  EXPECT_EQ(grid_->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(grid_->verticalScrollBar()->value(), 1);

  window_->move(40, 60);
  window_->CloseClipboard();
  EXPECT_FALSE(window_->isVisible());
  const double twipsPerPixel = 1440.0 / window_->screen()->logicalDotsPerInch();
  // At 96 dpi one pixel is 15 twips, so the moved window stores a left of 600 and a top of 900.
  EXPECT_EQ(session_.master.clipboardLeft, qRound(40 * twipsPerPixel));
  EXPECT_EQ(session_.master.clipboardTop, qRound(60 * twipsPerPixel));
}

}  // namespace
}  // namespace mirubo
