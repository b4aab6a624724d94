/*
 * Tests MemoModel with a real temporary data directory and a ScriptedDialogs that records messages
 * and prompts. The fixture sets the display date to 1997-03-05, so memos land in memo.703, slot 5,
 * and Slot(day) reads any slot back from the file. TearDown fails the test on any prompt or on a
 * message count other than the one declared. A test that expects an error must therefore call
 * ExpectError, which raises that count to one.
 */
#include "tools/memo_model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "session/scripted_dialogs.h"
#include "session/session.h"
#include "storage/temp_dir_for_test.h"

namespace mirubo {
namespace {

// What a slot that was never written holds: 500 blanks.
const std::string kBlankMemo(500, ' ');

class MemoModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session_.dataDir = dir_.path();
    session_.DisplayDate = {1997, 3, 5};
  }

  // Slot of day d of March 1997.
  std::string Slot(int day) const {
    // Slot d starts at byte (d - 1) × 500, so day 5 covers bytes 2000 to 2499.
    return FileText(dir_ / "memo.703").substr((day - 1) * 500, 500);
  }

  // Nothing is asked but the messages a test expects.
  void TearDown() override {
    // messagesExpected_ stays 0 unless ExpectError ran, so an unexpected message box fails the
    // test.
    EXPECT_EQ(dialogs_.messages.size(), messagesExpected_);
    EXPECT_TRUE(dialogs_.prompts.empty());
  }

  // The one message shown, as an error box.
  void ExpectError(const std::string& startingWith) {
    messagesExpected_ = 1;
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    const ScriptedDialogs::MessageCall& message = dialogs_.messages[0];
    // rfind with position 0 returns 0 only when the message text begins with `startingWith`.
    EXPECT_EQ(message.text.rfind(startingWith, 0), 0u) << message.text;
    EXPECT_EQ(message.buttons, Dialogs::Buttons::kOk);
    EXPECT_EQ(message.icon, Dialogs::Icon::kExclamation);
  }

  TempDir dir_;
  Session session_;
  ScriptedDialogs dialogs_;
  size_t messagesExpected_ = 0;
};

TEST(MemoCaptionTest, DateWithoutLeadingZeros) {
  EXPECT_EQ(MemoCaption({1997, 3, 5}), "ミルボメモ[1997年3月5日]");
  EXPECT_EQ(MemoCaption({2007, 12, 31}), "ミルボメモ[2007年12月31日]");
}

TEST_F(MemoModelTest, DayNeverWrittenShowsAnEmptyMemo) {
  MemoModel model(session_, dialogs_);
  ASSERT_TRUE(model.OpenDayMemo().ok());
  EXPECT_TRUE(model.isOpen());
  EXPECT_EQ(model.caption(), "ミルボメモ[1997年3月5日]");
  EXPECT_EQ(model.text(), "");
  // The open created the month file, so slot 5 exists and is blank.
  EXPECT_EQ(Slot(5), kBlankMemo);
}

// Text typed at the end of a saved memo follows straight after it and is kept: the blanks that
// fill the slot are not shown, and saving fills them in again.
TEST_F(MemoModelTest, TextAppendedToASavedMemoIsKept) {
  MemoModel model(session_, dialogs_);
  ASSERT_TRUE(model.OpenDayMemo().ok());
  model.SetText("牛乳");
  ASSERT_TRUE(model.SaveDayMemo(model.geometry()).ok());

  ASSERT_TRUE(model.OpenDayMemo().ok());
  ASSERT_EQ(model.text(), "牛乳");
  model.SetText(model.text() + "\n卵を買う");
  ASSERT_TRUE(model.SaveDayMemo(model.geometry()).ok());
  // The stored text is 14 bytes with the line break kept as CR LF, and 486 blanks fill the slot to
  // 500.
  EXPECT_EQ(Slot(5), std::string("\x8b\x8d\x93\xfb\r\n\x97\x91\x82\xf0\x94\x83\x82\xa4") +
                         std::string(486, ' '));
  ASSERT_TRUE(model.OpenDayMemo().ok());
  EXPECT_EQ(model.text(), "牛乳\n卵を買う");
}

// The slot holds 500 bytes, a line break taking two.
TEST(MemoFitsTest, CountsTheBytesTheSlotKeeps) {
  EXPECT_TRUE(MemoModel::Fits(std::string(500, 'a')));
  EXPECT_FALSE(MemoModel::Fits(std::string(501, 'a')));
  // 498 'a' plus one "\n" stored as CR LF make 500 bytes and fit. With 499 'a' the total is 501
  // and does not fit.
  EXPECT_TRUE(MemoModel::Fits(std::string(498, 'a') + "\n"));
  EXPECT_FALSE(MemoModel::Fits(std::string(499, 'a') + "\n"));
  std::string fullWidth;
  for (int i = 0; i < 250; ++i) fullWidth += "あ";
  // 250 full-width characters count two bytes each, 500 in all; one more 'a' makes 501.
  EXPECT_TRUE(MemoModel::Fits(fullWidth));
  EXPECT_FALSE(MemoModel::Fits(fullWidth + "a"));
}

TEST_F(MemoModelTest, SaveWritesCrLfLineBreaksIntoTheDaysSlotAndStoresTheGeometry) {
  MemoModel model(session_, dialogs_);
  ASSERT_TRUE(model.OpenDayMemo().ok());
  model.SetText("牛乳\n卵");
  // The geometry passed to the save is stored field by field in the master record, as checked
  // below.
  ASSERT_TRUE(model.SaveDayMemo({4695, 120, 9300, 1275}).ok());
  EXPECT_FALSE(model.isOpen());

  EXPECT_EQ(FileText(dir_ / "memo.703").size(), 15500u);
  // 8 bytes of text (CR LF included) plus 492 blanks make exactly 500.
  const std::string expected = std::string("\x8b\x8d\x93\xfb\r\n\x97\x91") + std::string(492, ' ');
  EXPECT_EQ(Slot(5), expected);
  // The neighbouring slots stay blank: only the open day's 500 bytes are written.
  EXPECT_EQ(Slot(4), kBlankMemo);
  EXPECT_EQ(Slot(6), kBlankMemo);
  EXPECT_EQ(session_.master.memoTop, 4695);
  EXPECT_EQ(session_.master.memoLeft, 120);
  EXPECT_EQ(session_.master.memoWidth, 9300);
  EXPECT_EQ(session_.master.memoHeight, 1275);

  ASSERT_TRUE(model.OpenDayMemo().ok());
  EXPECT_EQ(model.text(), "牛乳\n卵");
}

TEST_F(MemoModelTest, EmptyTextSavesFiveHundredBlanks) {
  MemoModel model(session_, dialogs_);
  ASSERT_TRUE(model.OpenDayMemo().ok());
  model.SetText("a");
  ASSERT_TRUE(model.SaveDayMemo(model.geometry()).ok());
  ASSERT_TRUE(model.OpenDayMemo().ok());
  model.SetText("");
  ASSERT_TRUE(model.SaveDayMemo(model.geometry()).ok());
  // Clearing the text blanks the whole slot again instead of leaving the earlier "a".
  EXPECT_EQ(Slot(5), kBlankMemo);
}

TEST_F(MemoModelTest, ShowingTheOpenMemoAgainKeepsWhatIsBeingTyped) {
  MemoModel model(session_, dialogs_);
  ASSERT_TRUE(model.OpenDayMemo().ok());
  model.SetText("書きかけ");
  // The display date has not changed, so this second open keeps the unsaved text instead of
  // reloading it.
  ASSERT_TRUE(model.OpenDayMemo().ok());
  EXPECT_EQ(model.text(), "書きかけ");
}

TEST_F(MemoModelTest, MemoAlwaysGoesToTheDayItWasOpenedFor) {
  MemoModel model(session_, dialogs_);
  ASSERT_TRUE(model.OpenDayMemo().ok());
  model.SetText("five");
  // The day changes while the memo stays open: showing it again writes day 5 first.
  session_.DisplayDate = {1997, 3, 6};
  // The display date moved to day 6, so this open first writes "five" to day 5, then loads the
  // blank day 6.
  ASSERT_TRUE(model.OpenDayMemo().ok());
  EXPECT_EQ(model.caption(), "ミルボメモ[1997年3月6日]");
  EXPECT_EQ(model.text(), "");
  EXPECT_EQ(Slot(5).substr(0, 5), "five ");

  model.SetText("six");
  session_.DisplayDate = {1997, 3, 7};
  // The save goes to the day the memo was opened for (6), not to the new display date (7).
  ASSERT_TRUE(model.SaveDayMemo(model.geometry()).ok());
  EXPECT_EQ(Slot(6).substr(0, 4), "six ");
  EXPECT_EQ(Slot(7), kBlankMemo);
}

TEST_F(MemoModelTest, GeometryFallsBackToTheDefaultSizeAndIsStoredWithinTheSettingsRange) {
  MemoModel model(session_, dialogs_);
  session_.master.memoTop = 300;
  session_.master.memoLeft = -60;
  // Width and height still at 0 fall back to 9300 × 1275. Top and left pass through unchanged,
  // even when negative.
  EXPECT_EQ(model.geometry(), (MemoGeometry{300, -60, 9300, 1275}));
  session_.master.memoWidth = 5000;
  session_.master.memoHeight = 2000;
  // 5000 and 2000 are at or above the minimums of 1500 and 600, so they are kept.
  EXPECT_EQ(model.geometry(), (MemoGeometry{300, -60, 5000, 2000}));

  ASSERT_TRUE(model.OpenDayMemo().ok());
  ASSERT_TRUE(model.SaveDayMemo({-40000, 40000, 9300, 1275}).ok());
  // Values outside the 16-bit range are stored at its limits.
  EXPECT_EQ(session_.master.memoTop, -32768);
  EXPECT_EQ(session_.master.memoLeft, 32767);
}

TEST_F(MemoModelTest, WriteFailureIsShownAndTheWindowStillCloses) {
  MemoModel model(session_, dialogs_);
  ASSERT_TRUE(model.OpenDayMemo().ok());
  model.SetText("lost");
  dir_.Clear();
  // A directory stands where memo.703 belongs, so writing the memo fails.
  std::filesystem::create_directories(dir_ / "memo.703");  // a directory where the file belongs
  EXPECT_FALSE(model.SaveDayMemo({1, 2, 3000, 1000}).ok());
  ExpectError("メモを保存できませんでした。");
  // The full message is the save-failure text, a line break, then the status message.
  EXPECT_EQ(dialogs_.MessageTexts(),
            std::vector<std::string>{
                "メモを保存できませんでした。\nmemo.703 は通常のファイルではありません (フォルダ)"});
  EXPECT_FALSE(model.isOpen());
  // The geometry was still stored even though the write failed.
  EXPECT_EQ(session_.master.memoTop, 1);
}

TEST_F(MemoModelTest, ReadFailureIsShownAndTheMemoOpensEmpty) {
  std::filesystem::create_directories(dir_ / "memo.703");  // a directory where the file belongs
  MemoModel model(session_, dialogs_);
  EXPECT_FALSE(model.OpenDayMemo().ok());
  ExpectError("メモを読み込めませんでした。\n");
  // After a read failure the memo still counts as open for the day, with empty text.
  EXPECT_TRUE(model.isOpen());
  EXPECT_EQ(model.text(), "");
}

}  // namespace
}  // namespace mirubo
