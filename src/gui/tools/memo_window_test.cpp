/*
 * Tests the memo window against memo files in a temporary data directory. The displayed day is 5
 * March 1997, and the master record holds a memo geometry given in twips. DaySlot reads one day's
 * 500-byte slot from the file memo.703; day 5 starts at byte (5 - 1) * 500 = 2000. Any dialog the
 * window asks fails the test in TearDown. The tests cover opening, saving on close, typing at the
 * end, the slot limit and the focus handoff.
 */
#include "tools/memo_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include "session/screen_context.h"
#include "session/scripted_dialogs.h"
#include "session/session.h"
#include "storage/temp_dir_for_test.h"

namespace mirubo {
namespace {

class MemoWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session_.dataDir = dir_.path();
    session_.DisplayDate = {1997, 3, 5};
    // These are twips; a width of 9300 is 620 pixels at 96 dpi.
    session_.master.memoTop = 4695;
    session_.master.memoLeft = 120;
    session_.master.memoWidth = 9300;
    session_.master.memoHeight = 1275;
  }

  std::string DaySlot(int day) const {
    return FileText(dir_ / "memo.703").substr((day - 1) * 500, 500);
  }

  // Every test must end without the window having asked or shown anything.
  void TearDown() override { EXPECT_TRUE(dialogs_.AskedNothing()); }

  TempDir dir_;
  Session session_;
  ScriptedDialogs dialogs_;
  ScreenContext context_{session_, dialogs_, nullptr, {}, {}};
};

TEST_F(MemoWindowTest, OpensOnTheDisplayedDayWithTheMinchoFont) {
  MemoWindow window(context_, nullptr);
  window.OpenDayMemo();
  auto* text1 = window.findChild<QPlainTextEdit*>("Text1");
  ASSERT_NE(text1, nullptr);
  EXPECT_EQ(window.objectName(), "MEMO");
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(window.isOpen());
  EXPECT_EQ(window.windowTitle(), "ミルボメモ[1997年3月5日]");
  EXPECT_EQ(text1->toPlainText(), "");
  EXPECT_EQ(text1->font().families().value(0), "ＭＳ 明朝");
  EXPECT_DOUBLE_EQ(text1->font().pointSizeF(), 9.75);
  const double pixelsPerTwip = window.screen()->logicalDotsPerInch() / 1440.0;
  // The width comes from the stored 9300 twips converted with the screen's logical dpi.
  EXPECT_EQ(window.width(), qRound(9300 * pixelsPerTwip));
  EXPECT_EQ(text1->width(), window.width());
}

TEST_F(MemoWindowTest, TypedTextIsSavedWhenTheCloseBoxCloses) {
  MemoWindow window(context_, nullptr);
  QSignalSpy closed(&window, &MemoWindow::closed);
  window.OpenDayMemo();
  auto* text1 = window.findChild<QPlainTextEdit*>("Text1");
  ASSERT_NE(text1, nullptr);
  text1->moveCursor(QTextCursor::Start);
  QTest::keyClicks(text1, "milk");
  // Return is saved as CR LF, so "milk\r\neggs" takes 10 bytes and is padded with 490 spaces to
  // fill 500.
  QTest::keyClick(text1, Qt::Key_Return);
  QTest::keyClicks(text1, "eggs");

  window.close();
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(window.isOpen());
  EXPECT_EQ(closed.count(), 1);
  EXPECT_EQ(DaySlot(5), "milk\r\neggs" + std::string(490, ' '));
  // The window was never resized, so converting its size from pixels back to twips gives the
  // stored values again.
  EXPECT_EQ(session_.master.memoWidth, 9300);
  EXPECT_EQ(session_.master.memoHeight, 1275);
}

// Ctrl+End goes to the end of what was written, not past the slot's padding, and what is typed
// there is saved; typing stops where the 500-byte slot is full.
TEST_F(MemoWindowTest, TextTypedAtTheEndIsSavedAndStopsAtTheSlotsSize) {
  {
    // The first window lives in its own scope and closes before the second one reads the file.
    MemoWindow window(context_, nullptr);
    window.OpenDayMemo();
    QTest::keyClicks(window.findChild<QPlainTextEdit*>("Text1"), "milk");
    window.close();
  }
  MemoWindow window(context_, nullptr);
  window.OpenDayMemo();
  auto* text1 = window.findChild<QPlainTextEdit*>("Text1");
  // The slot's padding spaces are not shown, so Ctrl+End lands right after "milk".
  EXPECT_EQ(text1->toPlainText(), "milk");
  QTest::keyClick(text1, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(text1, " and eggs");
  window.close();
  // "milk and eggs" is 13 bytes, which leaves 487 bytes of padding.
  EXPECT_EQ(DaySlot(5), "milk and eggs" + std::string(487, ' '));

  window.OpenDayMemo();
  QTest::keyClick(text1, Qt::Key_End, Qt::ControlModifier);
  // Of the 490 inserted characters only 487 fit after the 13 already present, so KeepWithinSlot
  // cuts the last 3.
  text1->insertPlainText(QString(490, 'x'));
  EXPECT_EQ(text1->toPlainText(), "milk and eggs" + QString(487, 'x'));
  // The slot is full, so the typed "y" is cut entirely and the length stays 500.
  QTest::keyClicks(text1, "y");
  EXPECT_EQ(text1->toPlainText().size(), 500);
  window.close();
  EXPECT_EQ(DaySlot(5), "milk and eggs" + std::string(487, 'x'));
}

TEST_F(MemoWindowTest, LeavingText1HandsTheFocusToTheEditor) {
  QWidget editor;
  auto* other = new QLineEdit(&editor);
  auto* target = new QLineEdit(&editor);
  editor.show();
  // Another box holds the editor's focus first, so the test shows the handoff chooses target over
  // whichever box had the keys.
  other->setFocus();
  MemoWindow window(context_, target);
  window.OpenDayMemo();
  auto* text1 = window.findChild<QPlainTextEdit*>("Text1");
  // The focus-out is sent directly with a non-popup reason, so no real focus change or window
  // activation is needed.
  QFocusEvent focusOut(QEvent::FocusOut, Qt::OtherFocusReason);
  QApplication::sendEvent(text1, &focusOut);
  EXPECT_EQ(editor.focusWidget(), target);
}

}  // namespace
}  // namespace mirubo
