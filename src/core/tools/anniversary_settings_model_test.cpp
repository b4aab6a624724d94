/*
 * Drives the model as a user would, through a real Session and scripted dialogs that record
 * messages and give preset answers. AddEntry runs the whole entry sequence (Add, key, KeyOk, text,
 * DataOk), and Column reads one grid column back for every entry. The tests cover key-order
 * insertion, key checks for each table, the 100-entry limit and deletion, that only OK and a table
 * change write the master record, and the byte widths of the boxes. The fixture opens the model in
 * its constructor; tests that load session_.master first call Open again to reload the grid.
 */
#include "tools/anniversary_settings_model.h"

#include <gtest/gtest.h>

#include "session/scripted_dialogs.h"
#include "session/session.h"

namespace mirubo {
namespace {

using Frame = AnniversarySettingsModel::Frame;

class AnniversarySettingsTest : public ::testing::Test {
 protected:
  AnniversarySettingsTest() { model_.Open(); }

  // The entry sequence through 追加: the key frame, then the text frame.
  void AddEntry(const std::string& key, const std::string& text) {
    model_.Add();
    model_.SetFrameText(key);
    model_.KeyOk();
    // In gtest this ASSERT leaves only the helper, so a refused key skips the text step while the
    // test goes on and reports it.
    ASSERT_EQ(model_.frame(), Frame::kData) << key;
    model_.SetFrameText(text);
    model_.DataOk();
  }

  std::vector<std::string> Column(int column) const {
    std::vector<std::string> cells;
    for (int row = 1; row <= model_.entryCount(); ++row)
      cells.push_back(model_.GridText(row, column));
    return cells;
  }

  Session session_;
  ScriptedDialogs dialogs_;
  AnniversarySettingsModel model_{session_, dialogs_};
};

TEST_F(AnniversarySettingsTest, EntriesGoInKeyOrderAndEqualKeysKeepTheirArrival) {
  AddEntry("25", "給料日");
  AddEntry("5", "カード");
  AddEntry("25", "家賃");
  EXPECT_EQ(Column(0), (std::vector<std::string>{"  1", "  2", "  3"}));
  EXPECT_EQ(Column(1), (std::vector<std::string>{"  5", " 25", " 25"}));
  EXPECT_EQ(Column(2), (std::vector<std::string>{"カード", "給料日", "家賃"}));
  EXPECT_FALSE(session_.EntrySequenceActive);
  // After DataOk of a new entry, the current cell moves to row 4, the first empty row.
  EXPECT_EQ(model_.Cursor().Row(), 4) << "Enter goes on with the next entry";
  // Clicking the empty row opens an empty key frame; FrameCancel then leaves no row.
  model_.ClickCell();
  EXPECT_EQ(model_.frame(), Frame::kDay);
  EXPECT_EQ(model_.frameText(), "");
  model_.FrameCancel();

  // Switching tables stores the day table into the master record first.
  model_.ChooseTable(AnniversaryTable::kWeekday);
  AddEntry("7", "土");
  AddEntry("1", "日");
  AddEntry("3", "火");
  EXPECT_EQ(Column(1), (std::vector<std::string>{"  日", "  火", "  土"}));

  model_.ChooseTable(AnniversaryTable::kMonthDay);
  AddEntry("1225", "クリスマス");
  AddEntry("101", "元日");
  // "101" is January 1st and sorts before "1225".
  EXPECT_EQ(Column(1), (std::vector<std::string>{"1月1日", "12月25日"}));
  // OK stores only the month-day table; the other two were stored when the table was switched.
  model_.Ok();

  const MasterRecord& m = session_.master;
  EXPECT_EQ(m.anniversaryCounts[0], 3);
  EXPECT_EQ(m.anniversaryCounts[1], 2);
  EXPECT_EQ(m.anniversaryCounts[2], 3);
  EXPECT_EQ(m.dayAnniversaries[1].day, 25);
  EXPECT_EQ(m.dayAnniversaries[1].text, "給料日");
  EXPECT_EQ(m.monthDayAnniversaries[1].monthDay, "12月25日");
  EXPECT_EQ(m.weekdayAnniversaries[2].weekday, "土");
  // The weekday key is stored as its first character.
  EXPECT_EQ(m.weekdayAnniversaries[2].text, "土");
}

TEST_F(AnniversarySettingsTest, KeyOutsideItsRangeIsRefusedAndTheFrameStays) {
  struct Case {
    AnniversaryTable table;
    const char* key;
  };
  // "0230" and "0431" exceed the days of their month, "11" is too short, and "" and "a" are not
  // numbers.
  for (const Case& c : std::vector<Case>{{AnniversaryTable::kDay, "0"},
                                         {AnniversaryTable::kDay, "32"},
                                         {AnniversaryTable::kDay, "a"},
                                         {AnniversaryTable::kMonthDay, "0230"},
                                         {AnniversaryTable::kMonthDay, "1301"},
                                         {AnniversaryTable::kMonthDay, "0431"},
                                         {AnniversaryTable::kMonthDay, "11"},
                                         {AnniversaryTable::kMonthDay, ""},
                                         {AnniversaryTable::kWeekday, "8"},
                                         {AnniversaryTable::kWeekday, "0"}}) {
    SCOPED_TRACE(c.key);
    dialogs_.messages.clear();
    // Every key is refused, so the table stays empty; Add's HideFrames closes the frame left by
    // the previous case.
    model_.ChooseTable(c.table);
    model_.Add();
    const Frame frame = model_.frame();
    model_.SetFrameText(c.key);
    model_.KeyOk();
    EXPECT_EQ(dialogs_.MessageTexts(), std::vector<std::string>{"入力エラー！！"});
    EXPECT_EQ(dialogs_.messages[0].icon, Dialogs::Icon::kExclamation);
    EXPECT_EQ(model_.frame(), frame);
    EXPECT_EQ(model_.entryCount(), 0);
  }
  model_.ChooseTable(AnniversaryTable::kMonthDay);
  // February 29th is accepted because the month lengths are taken from a leap year.
  AddEntry("0229", "閏日");
  EXPECT_EQ(model_.GridText(1, 1), "2月29日");
}

TEST_F(AnniversarySettingsTest, EditingAKeyShowsItAsDigitsAndMovesTheRowWithItsText) {
  AddEntry("1", "最初");
  AddEntry("10", "二番");
  model_.PressCell(1, 1);
  model_.ClickCell();
  ASSERT_EQ(model_.frame(), Frame::kDay);
  EXPECT_EQ(model_.frameText(), "1");
  EXPECT_TRUE(model_.frameTextSelected());
  // Narrowed to "20", so the row moves below " 10" with its text.
  model_.SetFrameText("２０");  // full-width digits from the input method
  model_.KeyOk();
  EXPECT_EQ(model_.frame(), Frame::kNone) << "no text step when a key is only changed";
  EXPECT_EQ(Column(1), (std::vector<std::string>{" 10", " 20"}));
  EXPECT_EQ(Column(2), (std::vector<std::string>{"二番", "最初"}));
  // The edited row is now row 2 after reordering.
  EXPECT_EQ(model_.Cursor().Row(), 2);

  model_.ChooseTable(AnniversaryTable::kMonthDay);
  AddEntry("1225", "クリスマス");
  model_.PressCell(1, 1);
  model_.ClickCell();
  // A month-day key is offered back as four digits.
  EXPECT_EQ(model_.frameText(), "1225");
}

TEST_F(AnniversarySettingsTest, HundredEntriesAtMostAndRoomAgainAfterDeleting) {
  for (int i = 0; i < 100; ++i) {
    // i % 31 + 1 keeps every day key between 1 and 31.
    session_.master.dayAnniversaries[i] = {static_cast<int16_t>(i % 31 + 1), "x"};
  }
  session_.master.anniversaryCounts[0] = 100;
  model_.Open();
  model_.Add();
  EXPECT_EQ(dialogs_.MessageTexts(), std::vector<std::string>{kAnniversaryFullMessage});
  EXPECT_EQ(model_.frame(), Frame::kNone);
  EXPECT_FALSE(session_.EntrySequenceActive);

  dialogs_.messageAnswers = {Dialogs::Answer::kOk};
  // Rows 3 to 5 are selected in the number column; clicking there deletes them after the scripted
  // OK.
  model_.PressCell(3, 0);
  model_.DragToCell(5, 0);
  model_.ClickCell();
  EXPECT_EQ(dialogs_.messages.back().text, "指定されたデータを削除します。");
  EXPECT_EQ(dialogs_.messages.back().title, "データの削除");
  EXPECT_EQ(model_.entryCount(), 97);
  EXPECT_EQ(model_.GridText(97, 0), " 97");
  EXPECT_EQ(model_.Cursor().Row(), 1);
  EXPECT_EQ(model_.Cursor().Column(), 0);

  // 31 is the largest day key, so each entry goes to the bottom, after the equal keys; row 100
  // puts the top row at 82.
  for (int i = 0; i < 3; ++i) AddEntry("31", "月末");
  EXPECT_EQ(model_.entryCount(), 100);
  EXPECT_EQ(model_.Cursor().FirstVisibleRow(), 82) << "the new row at the bottom stays in view";
  model_.Add();
  EXPECT_EQ(dialogs_.messages.back().text, kAnniversaryFullMessage);
}

TEST_F(AnniversarySettingsTest, CountsChangeOnlyWithTheEntriesTheyCount) {
  session_.master.dayAnniversaries[0] = {5, "給料日"};
  session_.master.dayAnniversaries[1] = {6, "ゴミの日"};
  session_.master.anniversaryCounts[0] = 2;
  session_.master.showAnniversaries = 1;
  const MasterRecord before = session_.master;
  model_.Open();
  EXPECT_EQ(model_.displayOption(), 0);

  // Adds and deletes, then the close box: every table and count stays as it was.
  AddEntry("7", "新しい");
  dialogs_.messageAnswers = {Dialogs::Answer::kOk};
  model_.PressCell(1, 0);
  // Deleting row 1 changes only the grid's copy; Close below drops it.
  model_.ClickCell();
  model_.SelectDisplayOption(1);
  model_.Add();  // an entry in progress
  model_.Close();
  EXPECT_FALSE(session_.EntrySequenceActive);
  EXPECT_EQ(session_.master.anniversaryCounts, before.anniversaryCounts);
  EXPECT_EQ(session_.master.dayAnniversaries[0].text, "給料日");
  EXPECT_EQ(session_.master.showAnniversaries, 1);

  // A new entry abandoned in its key frame adds nothing.
  model_.Open();
  model_.Add();
  // Cancelled in its key frame, the new entry inserts nothing, so OK stores the count of 2.
  model_.FrameCancel();
  model_.Ok();
  EXPECT_EQ(session_.master.anniversaryCounts[0], 2);
  EXPECT_EQ(session_.master.showAnniversaries, 1);
}

TEST_F(AnniversarySettingsTest, TextBoxesTakeTheBytesOfTheirFields) {
  model_.Add();
  model_.SetFrameText("123");
  // The day box holds 2 bytes.
  EXPECT_EQ(model_.frameText(), "12");
  // With the entry in progress, the accepted key opens the 30-byte text frame.
  model_.KeyOk();
  model_.SetFrameText("今日は何の日今日は何の日今日は何の日ああ");  // 20 full-width: 40 bytes
  // 15 full-width characters fill the 30 bytes.
  EXPECT_EQ(model_.frameText(), "今日は何の日今日は何の日今日は");
  model_.SetFrameText("ﾊﾝｶｸ1234567890123456789012345678");
  EXPECT_EQ(model_.frameTextBytes(), 30u);
  // Half-width katakana take one byte each in CP932: 4 + 26 digits = 30.
  EXPECT_EQ(model_.frameText(), "ﾊﾝｶｸ12345678901234567890123456");
}

}  // namespace
}  // namespace mirubo
