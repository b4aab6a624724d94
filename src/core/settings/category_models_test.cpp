// The category dialogs: Form3 keeps its edits in memory, Form4 writes the master file when the
// list moves on after a change and on OK.
#include <gtest/gtest.h>

#include <filesystem>

#include "accounts/account_file.h"
#include "cards/card_file.h"
#include "session/scripted_dialogs.h"
#include "session/session.h"
#include "settings/major_items_model.h"
#include "settings/middle_items_model.h"
#include "storage/master_file.h"
#include "storage/month_file.h"
#include "storage/temp_dir_for_test.h"
#include "testing/test_household.h"

namespace mirubo {
namespace {

namespace fs = std::filesystem;

// Edits to names and income flags are staged in the model and reach session.master only on Ok; the
// data folder is empty, so Ok finds no lines to rename, asks nothing and writes no file.
TEST(MajorItemsModelTest, OkChangesNamesAndFlagsInMemoryOnly) {
  TempDir dir;
  Session session;
  session.dataDir = dir.path();
  ScriptedDialogs dialogs;
  MasterRecord& record = session.master;
  record.majorNames[0] = "給料";
  record.incomeFlags[0] = "1";
  record.majorNames[1] = "食費";
  record.incomeFlags[1] = "0";
  MajorItemsModel model(session, dialogs);
  EXPECT_TRUE(model.IsIncome(0));
  EXPECT_FALSE(model.IsIncome(1));

  model.SetName(1, "外食費");
  model.SetIncome(0, false);
  // Slot 2 has no name set, yet its flag is still staged and stored as "1" on Ok.
  model.SetIncome(2, true);
  EXPECT_EQ(record.majorNames[1], "食費") << "nothing changes before OK";
  EXPECT_TRUE(model.Ok());  // no line carries 食費: nothing to ask
  EXPECT_TRUE(dialogs.AskedNothing());

  EXPECT_EQ(record.majorNames[1], "外食費");
  // Flags are stored as the strings "0" and "1", not as booleans.
  EXPECT_EQ(record.incomeFlags[0], "0");
  EXPECT_EQ(record.incomeFlags[1], "0");
  EXPECT_EQ(record.incomeFlags[2], "1");
  EXPECT_TRUE(fs::is_empty(dir.path())) << "the master file waits for shut-down";
}

// 食費 renamed 食料費 while lines carry it: the dialog says how many and offers to rename them,
// which renames every such line in the files and in memory at once, and nothing else.
class MajorRenameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Major 1 is 食費 with middle item 主食, and its cash lines fall in both December and January.
    household_.Today({1997, 12, 20}).Major(0, "給料", true).Major(1, "食費", false, {"主食"});
    household_.AddCash({1997, 12, 14}, {"食費", "主食", "スーパー", 0, 4321});
    household_.AddCash({1997, 12, 14}, {"給料", "", "", 1000, 0});
    household_.AddCash({1998, 1, 3}, {"食費", "主食", "", 0, 500});
    household_.StoreAccount(1, {{"1997年12月 1日", "食費", "主食", "", 0, 800, 0},
                                {"1997年12月 2日", "給料", "", "", 5000, 0, 0}});
    household_.StoreCardPurchases(1, {{"1997年12月3日", "食費", "主食", "", 700, "1998年1月27日"}});
    session_.clipboard.clipEntries[0] = {"食費", "主食", "", 0, 300};
    session_.clipboard.clipCount = 1;
    // Only debits[0] is in use, since the count bounds which debits are scanned.
    session_.master.debitCount = 1;
    session_.master.debits[0].majorItem = "食費";
    session_.master.debits[0].middleItem = "主食";
    session_.master.budgetRowCount = 2;
    session_.master.budgetRows[0] = {"給料", 0};
    session_.master.budgetRows[1] = {"食費", 40000};
  }

  // Reads one day's record from the household folder; a failed read is recorded as a test failure
  // and an empty record is returned.
  DayRecord Day(const Date& date) {
    DayRecord day;
    EXPECT_TRUE(ReadDayRecord(household_.path(), date, &day).ok());
    return day;
  }

  TestHousehold household_;
  // Bound after household_ is built, because members are initialised in declaration order and
  // household_ is declared first.
  Session& session_ = household_.session();
  ScriptedDialogs dialogs_;
};

TEST_F(MajorRenameTest, TheLinesKeepingTheOldNameAreCountedAndRenamedInOneChange) {
  const auto before = DirectoryFiles(household_.path());
  MajorItemsModel model(session_, dialogs_);
  model.SetName(1, "食料費");
  dialogs_.promptAnswers = {2};  // ｷｬﾝｾﾙ: back to the dialog
  EXPECT_FALSE(model.Ok());
  ASSERT_EQ(dialogs_.prompts.size(), 1u);
  // 6 counts the cash lines of 12/14 and 1/3, the account entry, the card purchase, the clipboard
  // line and the debit; the 給料 lines are not counted.
  EXPECT_NE(dialogs_.prompts[0].message.find("「食費」→「食料費」　6 件"), std::string::npos)
      << dialogs_.prompts[0].message;
  EXPECT_EQ(dialogs_.prompts[0].buttons,
            (std::vector<std::string>{"明細も変える", "名前だけ変える", "ｷｬﾝｾﾙ"}));
  EXPECT_EQ(session_.master.majorNames[1], "食費");
  // Cancelling leaves both the session's record and every file in the folder as they were.
  EXPECT_EQ(DirectoryFiles(household_.path()), before);

  // The same model is reused, so the staged name survives the cancelled Ok; answer 0 is 明細も変える.
  dialogs_.promptAnswers = {0};
  EXPECT_TRUE(model.Ok());
  EXPECT_EQ(session_.master.majorNames[1], "食料費");
  EXPECT_EQ(Day({1997, 12, 14}).entries[0].majorItem, "食料費");
  // Only the major item of a matching line changes; its other fields keep their values.
  EXPECT_EQ(Day({1997, 12, 14}).entries[0].minorItem, "スーパー");
  EXPECT_EQ(Day({1997, 12, 14}).entries[1].majorItem, "給料");
  EXPECT_EQ(Day({1998, 1, 3}).entries[0].majorItem, "食料費");
  AccountLedger ledger;
  // Account ledger 1 is loaded with a count of 2, the two entries stored in SetUp.
  ASSERT_TRUE(LoadAccountLedger(household_.path(), 1, 2, &ledger).ok());
  EXPECT_EQ(ledger[0].majorItem, "食料費");
  EXPECT_EQ(ledger[1].majorItem, "給料");
  CardPurchases purchases;
  ASSERT_TRUE(LoadCardPurchases(household_.path(), 1, 1, &purchases).ok());
  EXPECT_EQ(purchases[0].majorItem, "食料費");
  EXPECT_EQ(session_.clipboard.clipEntries[0].majorItem, "食料費");
  EXPECT_EQ(session_.master.debits[0].majorItem, "食料費");
  // The budget follows the item, and is no line of the count above.
  EXPECT_EQ(session_.master.budgetRows[1].majorItem, "食料費");
  EXPECT_EQ(session_.master.budgetRows[0].majorItem, "給料");
  MasterRecord onDisk;
  // Renaming lines also writes the master file, unlike the plain Ok of the first test.
  ASSERT_TRUE(LoadMasterRecord(household_.path(), &onDisk).ok());
  EXPECT_EQ(onDisk.majorNames[1], "食料費");
}

// Answer 1 renames the item alone; with a cash editor open no three-button prompt is shown, only
// an OK/Cancel message, and in both cases no file changes.
TEST_F(MajorRenameTest, TheNameAloneChangesWhenAskedOrWhileAScreenHoldsLines) {
  const auto before = DirectoryFiles(household_.path());
  {
    MajorItemsModel model(session_, dialogs_);
    model.SetName(1, "食料費");
    dialogs_.promptAnswers = {1};  // 名前だけ変える
    EXPECT_TRUE(model.Ok());
    EXPECT_EQ(session_.master.majorNames[1], "食料費");
    // The clipboard keeps the old name too, since only the item was renamed.
    EXPECT_EQ(session_.clipboard.clipEntries[0].majorItem, "食費");
    EXPECT_EQ(DirectoryFiles(household_.path()), before);
  }
  // Restores the old name so the second model sees a rename again.
  session_.master.majorNames[1] = "食費";
  session_.CurrentScreen = ScreenId::kCashEditor;
  MajorItemsModel model(session_, dialogs_);
  model.SetName(1, "食料費");
  // OK on the message goes on with the name alone.
  dialogs_.messageAnswers = {Dialogs::Answer::kOk};
  EXPECT_TRUE(model.Ok());
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].buttons, Dialogs::Buttons::kOkCancelSafe);
  EXPECT_NE(dialogs_.messages[0].text.find("編集画面を閉じてから"), std::string::npos);
  EXPECT_EQ(session_.master.majorNames[1], "食料費");
  EXPECT_EQ(DirectoryFiles(household_.path()), before);
}

// 主食 of 食費 renamed 米: the lines of 食費/主食 are counted; OK renames their middle item with
// the master file, and lines of another major item with a middle item of that name stay.
TEST_F(MajorRenameTest, AMiddleItemRenamedInUseRenamesItsLinesWhenAsked) {
  // Major 0 gets a middle item of the same name and a 給料/主食 cash line is added, so the count must
  // stay 6: a middle rename matches only lines under 食費.
  session_.master.middleNames[0][0] = "主食";
  household_.AddCash({1997, 12, 15}, {"給料", "主食", "", 10, 0});
  MiddleItemsModel model(session_, dialogs_);
  ASSERT_TRUE(model.SelectMajor(1).ok());
  model.SetName(0, "米");
  // The middle-item dialog shows a message with OK rather than the three-button prompt; OK renames
  // the lines.
  dialogs_.messageAnswers = {Dialogs::Answer::kOk};
  ASSERT_TRUE(model.Ok().ok());
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_NE(dialogs_.messages[0].text.find("「主食」→「米」　6 件"), std::string::npos)
      << dialogs_.messages[0].text;
  EXPECT_EQ(Day({1997, 12, 14}).entries[0].middleItem, "米");
  EXPECT_EQ(Day({1997, 12, 14}).entries[0].majorItem, "食費");
  // The 給料/主食 line keeps 主食.
  EXPECT_EQ(Day({1997, 12, 15}).entries[0].middleItem, "主食");
  EXPECT_EQ(session_.master.debits[0].middleItem, "米");
  EXPECT_EQ(session_.clipboard.clipEntries[0].middleItem, "米");
  MasterRecord onDisk;
  ASSERT_TRUE(LoadMasterRecord(household_.path(), &onDisk).ok());
  // The master file holds the new name under major 1, the one selected.
  EXPECT_EQ(onDisk.middleNames[1][0], "米");
}

// IncomeFlagSet reads the flag the way a numeric parse would: leading blanks and a sign are
// skipped, characters after the digits are ignored, and only a value of 1 is income, so "10" and
// "x1" are not.
TEST(MajorItemsModelTest, IncomeFlagReadsAsANumber) {
  const std::pair<const char*, bool> cases[] = {
      {"1", true},  {" 1", true}, {"01", true},  {"1x", true},  {"+1", true},
      {"0", false}, {"", false},  {"10", false}, {"x1", false}, {"\0", false},
  };
  for (const auto& [flag, income] : cases) {
    SCOPED_TRACE(flag);
    EXPECT_EQ(IncomeFlagSet(flag), income);
  }
}

// Names are cut to 12 bytes in the field's encoding, where a full-width character takes two bytes.
TEST(MajorItemsModelTest, TypedNamesAreCutToWhatTheFieldHolds) {
  Session session;
  ScriptedDialogs dialogs;
  MajorItemsModel model(session, dialogs);
  model.SetName(0, "水道光熱費の支払い");  // 9 full-width characters, 18 bytes
  EXPECT_EQ(model.Name(0), "水道光熱費の");
  model.SetName(1, "abcdefghijklmn");
  // 14 ASCII letters keep their first 12.
  EXPECT_EQ(model.Name(1), "abcdefghijkl");
  model.SetName(2, "ｶﾞｽ代ｶﾞｽ代ｶﾞｽ代");  // half-width kana take one byte each
  // Each ｶﾞｽ代 is 3 + 2 = 5 bytes: two of them make 10, and ｶﾞ brings the name to 12.
  EXPECT_EQ(model.Name(2), "ｶﾞｽ代ｶﾞｽ代ｶﾞ");
}

// Every major item i is named 大i and each of its middle items i-j, so any value read back shows
// which slot it came from.
class MiddleItemsModelTest : public ::testing::Test {
 protected:
  MiddleItemsModelTest() {
    session_.dataDir = dir_.path();
    for (int i = 0; i < kMajorCount; ++i) {
      session_.master.majorNames[i] = "大" + std::to_string(i);
      for (int j = 0; j < kMiddleCount; ++j) {
        session_.master.middleNames[i][j] = std::to_string(i) + "-" + std::to_string(j);
      }
    }
  }

  // The master file's existence tells whether any write has happened.
  bool MasterFileWritten() const { return fs::exists(dir_.path() / kMasterFileName); }
  MasterRecord OnDisk() const {
    MasterRecord record;
    EXPECT_TRUE(LoadMasterRecord(dir_.path(), &record).ok());
    return record;
  }

  TempDir dir_;
  Session session_;
  ScriptedDialogs dialogs_;
};

TEST_F(MiddleItemsModelTest, OpensOnMajor0WithTheMajorNamesListed) {
  MiddleItemsModel model(session_, dialogs_);
  // One entry per major item, 19 in all, listed by name.
  ASSERT_EQ(model.MajorList().size(), 19u);
  EXPECT_EQ(model.MajorList()[18], "大18");
  EXPECT_EQ(model.ShownMajor(), 0);
  EXPECT_EQ(model.Name(4), "0-4");
  EXPECT_FALSE(model.Changed());
}

// Typing on major 3 and then selecting major 5 first writes major 3's edit to the master file,
// then shows major 5 with its change flag cleared.
TEST_F(MiddleItemsModelTest, SwitchingAfterTypingWritesTheShownMajorFirst) {
  MiddleItemsModel model(session_, dialogs_);
  ASSERT_TRUE(model.SelectMajor(3).ok());
  ASSERT_FALSE(MasterFileWritten());
  model.SetName(2, "電車代");
  ASSERT_TRUE(model.SelectMajor(5).ok());

  ASSERT_TRUE(MasterFileWritten());
  EXPECT_EQ(OnDisk().middleNames[3][2], "電車代");
  EXPECT_EQ(model.ShownMajor(), 5);
  EXPECT_EQ(model.Name(2), "5-2");
  EXPECT_FALSE(model.Changed());
}

// Moving between majors with no typed change never writes the master file.
TEST_F(MiddleItemsModelTest, SwitchingWithoutTypingWritesNothing) {
  MiddleItemsModel model(session_, dialogs_);
  ASSERT_TRUE(model.SelectMajor(3).ok());
  ASSERT_TRUE(model.SelectMajor(5).ok());
  ASSERT_TRUE(model.SelectMajor(3).ok());
  EXPECT_FALSE(MasterFileWritten());
}

// Ok writes the master file even when nothing was typed; after the file is removed, a second Ok
// with one edit writes that name and leaves its neighbour as it was.
TEST_F(MiddleItemsModelTest, OkAlwaysWritesTheShownMajor) {
  {
    MiddleItemsModel model(session_, dialogs_);
    ASSERT_TRUE(model.SelectMajor(7).ok());
    ASSERT_TRUE(model.Ok().ok());
  }
  ASSERT_TRUE(MasterFileWritten());
  fs::remove(dir_.path() / kMasterFileName);

  MiddleItemsModel model(session_, dialogs_);
  ASSERT_TRUE(model.SelectMajor(7).ok());
  model.SetName(18, "雑費");
  ASSERT_TRUE(model.Ok().ok());
  EXPECT_EQ(OnDisk().middleNames[7][18], "雑費");
  EXPECT_EQ(OnDisk().middleNames[7][17], "7-17");
}

// Edits made since the last write are kept in the model only, so destroying it without Ok leaves
// session.master and the folder untouched.
TEST_F(MiddleItemsModelTest, EditsAfterTheLastStoreAreDiscardedWhenClosedWithoutOk) {
  {
    MiddleItemsModel model(session_, dialogs_);
    model.SetName(0, "消えるはず");
  }
  EXPECT_EQ(session_.master.middleNames[0][0], "0-0");
  EXPECT_FALSE(MasterFileWritten());
}

// The data folder does not exist, so the write on switching fails: the error is returned and shown
// once, yet the list moves to major 1 and the edit stays in session.master.
TEST_F(MiddleItemsModelTest, AFailedWriteIsShownAndTheListStillMoves) {
  session_.dataDir = dir_.path() / "gone" / "away";
  MiddleItemsModel model(session_, dialogs_);
  model.SetName(0, "食材");
  EXPECT_FALSE(model.SelectMajor(1).ok());
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(model.ShownMajor(), 1);
  EXPECT_EQ(session_.master.middleNames[0][0], "食材") << "kept for shut-down";
}

}  // namespace
}  // namespace mirubo
