/*
 * Tests for DebitEditorModel that drive it the way the keyboard would. A TestHousehold supplies
 * the session, its category lists and a temporary data folder, and ScriptedDialogs supplies the
 * calculator amounts and the prompt answers in the order they are queued. Each test checks what
 * the grid shows, then the master record in the session after CloseDebitEditor, and in one case
 * the file read back from disk.
 */
#include "debits/debit_editor_model.h"

#include <gtest/gtest.h>

#include "session/scripted_dialogs.h"
#include "storage/master_file.h"
#include "storage/temp_dir_for_test.h"
#include "testing/test_household.h"

namespace mirubo {
namespace {

class DebitEditorModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Major 0 is given the flag true and does not appear in List1 (see the check after opening),
    // so List1 index 0 is major 1 and index 1 is major 2.
    household_.Major(0, "給料", true)
        .Major(1, "住居費", false, {"家賃", "駐車場"})
        .Major(2, "通信費", false, {"電話"})
        .Account(1, "A銀行");
  }

  // One whole new debit from the grid's keyboard: day, major item `major` of List1, Down once in
  // List2 (the second middle item, or the only one: Down stops on the last named item), minor
  // item, amount, destination `destination` of List3, count.
  void EnterDebit(DebitEditorModel& model, const std::string& day, int major, double amount,
                  int destination, const std::string& count) {
    // Accepting the day moves the sequence on to List1, so the major list must already be showing.
    model.AcceptDay(day);
    ASSERT_TRUE(model.List(CashList::kMajor).visible);
    for (int i = 0; i < major; ++i) model.ListKeyPressed(CashList::kMajor, ListKey::kDown);
    model.ListKeyPressed(CashList::kMajor, ListKey::kEnter);
    // One Down in List2: for major 1 this lands on its second middle item, and for major 2 it
    // stays on its only one.
    model.ListKeyPressed(CashList::kMiddle, ListKey::kDown);
    model.ListKeyPressed(CashList::kMiddle, ListKey::kEnter);
    ASSERT_TRUE(model.MinorBoxVisible());
    // The amount is queued before the minor item is accepted, because accepting it opens the
    // calculator step, which takes the next scripted amount.
    dialogs_.amounts.push_back(amount);
    model.AcceptMinorItem("毎月");
    ASSERT_TRUE(model.List(CashList::kAccount).visible);
    // Inside the entry sequence List3 opens with its first destination highlighted, so
    // `destination` Down presses pick index `destination`.
    EXPECT_EQ(model.List(CashList::kAccount).highlighted, 0);
    for (int i = 0; i < destination; ++i) model.ListKeyPressed(CashList::kAccount, ListKey::kDown);
    model.ListKeyPressed(CashList::kAccount, ListKey::kEnter);
    ASSERT_TRUE(model.CountBoxVisible());
    model.AcceptCount(count);
  }

  // Rows 1 to EntryCount are the data rows; row 0 is not read here.
  std::vector<std::string> Column(const DebitEditorModel& model, int column) {
    std::vector<std::string> texts;
    for (int r = 1; r <= model.EntryCount(); ++r) texts.push_back(model.GridText(r, column));
    return texts;
  }

  TestHousehold household_;
  Session& session_ = household_.session();
  const TempDir& dir_ = household_.dir();
  ScriptedDialogs dialogs_;
};

TEST_F(DebitEditorModelTest, DebitsAreEnteredInARowFromTheKeyboardAndKeptInDayOrder) {
  DebitEditorModel model(session_, dialogs_);
  model.OpenDebitEditor();
  EXPECT_EQ(session_.CurrentScreen, ScreenId::kDebits);
  EXPECT_EQ(model.TakeFocusRequest(), kFocusGrid);
  EXPECT_EQ(model.List(CashList::kMajor).items, (std::vector<std::string>{"住居費", "通信費"}));

  // The table is empty, so entering on row 5 starts the new debit on row 1.
  model.GridEnter(5, 4);  // a row far below starts a new debit right under the last one
  ASSERT_TRUE(model.DayBoxVisible());
  EXPECT_EQ(model.DayText(), "");
  EXPECT_EQ(model.Cursor().Row(), 1);
  // Day 25, List1 index 0, one Down in List2, amount 60000, List3 index 1 and count 99 give the
  // stored debit checked at the end: {25, 住居費, 駐車場, 毎月, 60000, A銀行, 99}.
  EnterDebit(model, "25", 0, 60000, 1, "99");
  // The count leads straight on to the next new debit.
  ASSERT_TRUE(model.DayBoxVisible());
  EXPECT_EQ(model.Cursor().Row(), 2);
  // Day 10 is sorted ahead of the row with day 25, so this debit ends up on row 1.
  EnterDebit(model, "10", 1, 3000, 0, "12");
  // A second debit on day 25 lands after the first one, so debits with equal days keep the order
  // they were entered in.
  EnterDebit(model, "25", 0, 5000, 0, "1");
  // Cancelling the day box that the last count opened ends the sequence without adding a row.
  model.CancelDay();
  EXPECT_FALSE(model.EntrySequenceActive());

  // The grid right-aligns days and counts to four characters and amounts, with commas, to twelve.
  EXPECT_EQ(Column(model, 1), (std::vector<std::string>{"  10", "  25", "  25"}));
  EXPECT_EQ(Column(model, 2), (std::vector<std::string>{"通信費", "住居費", "住居費"}));
  EXPECT_EQ(Column(model, 3), (std::vector<std::string>{"電話", "駐車場", "駐車場"}));
  EXPECT_EQ(Column(model, 5),
            (std::vector<std::string>{"       3,000", "      60,000", "       5,000"}));
  EXPECT_EQ(Column(model, 6), (std::vector<std::string>{"ミルボ", "A銀行", "ミルボ"}));
  EXPECT_EQ(Column(model, 7), (std::vector<std::string>{"  12", "  99", "   1"}));
  // Each calculator for a new debit opened at 0.
  EXPECT_EQ(dialogs_.InitialAmounts(), (std::vector<int64_t>{0, 0, 0}));

  model.CloseDebitEditor();
  EXPECT_EQ(session_.CurrentScreen, ScreenId::kNone);
  EXPECT_EQ(session_.master.debitCount, 3);
  // Index 1 after sorting is the 60000 debit, which was entered first.
  EXPECT_EQ(session_.master.debits[1],
            (ScheduledDebit{25, "住居費", "駐車場", "毎月", 60000, "A銀行", 99}));
  // The table is written at once.
  MasterRecord onDisk;
  // Reading the master file back shows that closing the editor wrote it; the 10th sorts first
  // there too.
  ASSERT_TRUE(LoadMasterRecord(dir_.path(), &onDisk).ok());
  EXPECT_EQ(onDisk.debitCount, 3);
  EXPECT_EQ(onDisk.debits[0].debitDay, 10);
}

// Closing with the count box open: a count typed there is taken as OK takes it, an untouched box
// takes nothing, and a text that is no count keeps the editor open on it.
TEST_F(DebitEditorModelTest, ACountHalfTypedIsKeptOnClosing) {
  // Each case gives the text to keep, whether closing succeeds, and the count the stored debit
  // ends up with.
  struct Case {
    const char* typed;  // nullptr: the box as it opened
    bool closes;
    int16_t count;      // of the stored debit
  };
  for (const Case& c : {Case{"7", true, 7}, Case{nullptr, true, 0}, Case{"x", false, 0}}) {
    SCOPED_TRACE(c.typed ? c.typed : "untouched");
    // All cases share one session, and each earlier close stored a debit, so the table is emptied
    // before each case.
    session_.master.debitCount = 0;
    dialogs_.messages.clear();
    DebitEditorModel model(session_, dialogs_);
    model.OpenDebitEditor();
    model.GridEnter(1, 1);
    model.AcceptDay("25");
    model.ListKeyPressed(CashList::kMajor, ListKey::kEnter);
    model.ListKeyPressed(CashList::kMiddle, ListKey::kEnter);
    dialogs_.amounts.push_back(60000);
    model.AcceptMinorItem("毎月");
    model.ListKeyPressed(CashList::kAccount, ListKey::kEnter);
    ASSERT_TRUE(model.CountBoxVisible());
    // For the untouched case the box's own text is passed back, which takes nothing and leaves the
    // count at 0.
    EXPECT_EQ(model.KeepTypedCount(c.typed ? c.typed : model.CountText()), c.closes);
    EXPECT_EQ(model.CountBoxVisible(), !c.closes);
    // A refused count shows one error message and leaves the box open; Escape closes it so that
    // the debit is stored with count 0.
    if (!c.closes) {
      EXPECT_EQ(dialogs_.MessageTexts().size(), 1u);
      model.CountEscape();
    }
    model.CloseDebitEditor();
    ASSERT_EQ(session_.master.debitCount, 1);
    EXPECT_EQ(session_.master.debits[0].remainingCount, c.count);
  }
}

TEST_F(DebitEditorModelTest, ChangingADayMovesTheDebitAndEditingOneFieldStaysThere) {
  session_.master.debitCount = 3;
  session_.master.debits[0] = {5, "住居費", "家賃", "", 60000, "A銀行", 99};
  session_.master.debits[1] = {28, "通信費", "電話", "", 4000, "ミルボ", 3};
  session_.master.debits[2] = {30, "通信費", "電話", "", 2000, "ミルボ", 3};
  DebitEditorModel model(session_, dialogs_);
  model.OpenDebitEditor();

  model.EditCell(1, 1);
  EXPECT_EQ(model.DayText(), "5");
  // Moving day 5 to 28 places the debit after the existing 28th, on row 2, and the cursor follows
  // it there.
  model.AcceptDay("28");
  // Editing a single field does not go on to the next step: List1 stays hidden.
  EXPECT_FALSE(model.List(CashList::kMajor).visible);
  EXPECT_EQ(model.Cursor().Row(), 2);
  EXPECT_EQ(Column(model, 2), (std::vector<std::string>{"通信費", "住居費", "通信費"}));
  EXPECT_EQ(model.GridText(2, 5), "      60,000");

  model.EditCell(2, 2);  // the row's own major item is highlighted
  // Index 0 in List1 is 住居費, the major item of row 2.
  EXPECT_EQ(model.List(CashList::kMajor).highlighted, 0);
  model.ListKeyPressed(CashList::kMajor, ListKey::kEscape);

  dialogs_.amounts.push_back(12345);
  model.EditCell(3, 5);
  // The calculator opens with the row's own amount, 2000.
  EXPECT_EQ(dialogs_.InitialAmounts(), std::vector<int64_t>{2000});
  EXPECT_EQ(model.GridText(3, 5), "      12,345");
  // After the amount, outside the sequence, the destination list is not opened.
  EXPECT_FALSE(model.List(CashList::kAccount).visible);

  model.EditCell(3, 6);  // outside the sequence nothing is highlighted
  EXPECT_EQ(model.List(CashList::kAccount).highlighted, -1);
}

TEST_F(DebitEditorModelTest, BoxesRefuseWhatTheyCannotTake) {
  DebitEditorModel model(session_, dialogs_);
  model.OpenDebitEditor();
  model.GridEnter(1, 1);
  // 0 and 32 lie outside the day range and "a" is no number; each one is refused and the box stays
  // open.
  for (const char* bad : {"0", "32", "a"}) {
    model.AcceptDay(bad);
    EXPECT_TRUE(model.DayBoxVisible()) << bad;
  }
  model.AcceptDay("31");
  model.ListKeyPressed(CashList::kMajor, ListKey::kEscape);
  model.EditCell(1, 7);
  model.AcceptCount("-1");
  EXPECT_TRUE(model.CountBoxVisible());
  // Four errors: the three refused days and the count -1, each shown with the exclamation icon.
  EXPECT_EQ(dialogs_.MessageTexts(), std::vector<std::string>(4, "入力エラー!!"));
  EXPECT_EQ(dialogs_.messages[0].icon, Dialogs::Icon::kExclamation);
  // 0 is accepted as a count.
  model.AcceptCount("0");
  EXPECT_EQ(model.GridText(1, 7), "   0");
  model.EditCell(1, 7);  // the box keeps what was typed last
  EXPECT_EQ(model.CountText(), "0");
}

TEST_F(DebitEditorModelTest, TheHeaderDeletesEveryDebitAfterAsking) {
  session_.master.debitCount = 2;
  session_.master.debits[0] = {5, "住居費", "家賃", "", 60000, "A銀行", 99};
  session_.master.debits[1] = {6, "住居費", "家賃", "", 60000, "A銀行", 99};
  DebitEditorModel model(session_, dialogs_);
  model.OpenDebitEditor();

  // No answer is queued, so the delete prompt is not confirmed and both rows stay.
  model.HeaderNumberClicked();  // cancelled
  EXPECT_EQ(model.EntryCount(), 2);
  dialogs_.messageAnswers.push_back(Dialogs::Answer::kOk);
  model.HeaderNumberClicked();
  EXPECT_EQ(model.EntryCount(), 0);
  EXPECT_EQ(dialogs_.messages[1].text, "指定されたデータを削除します。");
  EXPECT_EQ(dialogs_.messages[1].title, "データの削除");
  // After everything is deleted, the cursor goes back to row 1, column 0.
  EXPECT_EQ(model.Cursor().Row(), 1);
  EXPECT_EQ(model.Cursor().Column(), 0);
  model.CloseDebitEditor();
  EXPECT_EQ(session_.master.debitCount, 0);
}

TEST_F(DebitEditorModelTest, AFullTableTakesNoNewDebit) {
  // With all kDebitSlots filled, entering on the last grid row starts no new debit.
  session_.master.debitCount = kDebitSlots;
  for (auto& debit : session_.master.debits) debit = {1, "住居費", "家賃", "", 1, "ミルボ", 1};
  DebitEditorModel model(session_, dialogs_);
  model.OpenDebitEditor();
  model.GridEnter(kDebitGridRows, 4);
  EXPECT_FALSE(model.EntrySequenceActive());
  EXPECT_EQ(model.EntryCount(), kDebitSlots);
}

TEST_F(DebitEditorModelTest, AFailedWriteIsShownAndTheTableStaysForShutDown) {
  // A directory standing where the master file goes makes the write on close fail.
  std::filesystem::create_directory(dir_ / "mirubo.dat");
  DebitEditorModel model(session_, dialogs_);
  model.OpenDebitEditor();
  model.GridEnter(1, 1);
  model.AcceptDay("3");
  model.CancelDay();
  model.CloseDebitEditor();
  // The failed write shows a single message, and the new debit stays in the session's master
  // record.
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(session_.master.debitCount, 1);
  EXPECT_EQ(session_.master.debits[0].debitDay, 3);
}

}  // namespace
}  // namespace mirubo
