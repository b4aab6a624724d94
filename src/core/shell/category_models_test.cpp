// The category dialogs: Form3 keeps its edits in memory, Form4 writes the master file when the
// list moves on after a change and on OK.
#include <gtest/gtest.h>

#include <filesystem>

#include "session/scripted_dialogs.h"
#include "session/session.h"
#include "shell/major_items_model.h"
#include "shell/middle_items_model.h"
#include "storage/master_file.h"
#include "storage/temp_dir_for_test.h"

namespace mirubo {
namespace {

namespace fs = std::filesystem;

// This model is built on a bare record; Ok changes only that record and leaves the data folder
// empty.
TEST(MajorItemsModelTest, OkChangesNamesAndFlagsInMemoryOnly) {
  TempDir dir;
  MasterRecord record;
  record.majorNames[0] = "給料";
  record.incomeFlags[0] = "1";
  record.majorNames[1] = "食費";
  record.incomeFlags[1] = "0";
  MajorItemsModel model(record);
  EXPECT_TRUE(model.IsIncome(0));
  EXPECT_FALSE(model.IsIncome(1));

  model.SetName(1, "外食費");
  model.SetIncome(0, false);
  // The flag of item 2 can be set even though it has no name.
  model.SetIncome(2, true);
  EXPECT_EQ(record.majorNames[1], "食費") << "nothing changes before OK";
  model.Ok();

  EXPECT_EQ(record.majorNames[1], "外食費");
  // Flags are written back as the single characters "1" or "0", whatever form they were read in.
  EXPECT_EQ(record.incomeFlags[0], "0");
  EXPECT_EQ(record.incomeFlags[1], "0");
  EXPECT_EQ(record.incomeFlags[2], "1");
  EXPECT_TRUE(fs::is_empty(dir.path())) << "the master file waits for shut-down";
}

// " 1" skips the blank, and "01" reads as 1. "1x" stops at 'x'. "10" reads as 10 and "x1" has no
// leading digit. "\0" becomes an empty string, since the const char* conversion ends at the NUL.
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

TEST(MajorItemsModelTest, TypedNamesAreCutToWhatTheFieldHolds) {
  MasterRecord record;
  MajorItemsModel model(record);
  // 18 bytes are cut to 12, which is six full-width characters.
  model.SetName(0, "水道光熱費の支払い");  // 9 full-width characters, 18 bytes
  EXPECT_EQ(model.Name(0), "水道光熱費の");
  model.SetName(1, "abcdefghijklmn");
  EXPECT_EQ(model.Name(1), "abcdefghijkl");
  // ｶﾞｽ代 is 3 one-byte kana plus a 2-byte kanji, 5 bytes. Two of them make 10, and ｶﾞ brings the
  // total to exactly 12.
  model.SetName(2, "ｶﾞｽ代ｶﾞｽ代ｶﾞｽ代");  // half-width kana take one byte each
  EXPECT_EQ(model.Name(2), "ｶﾞｽ代ｶﾞｽ代ｶﾞ");
}

// Major i is named "大i" and its middle item j is "i-j", with the master file directed to a fresh
// temporary folder.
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

  // Whether the file exists at all tells whether any master write happened.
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
  ASSERT_EQ(model.MajorList().size(), 19u);
  EXPECT_EQ(model.MajorList()[18], "大18");
  EXPECT_EQ(model.ShownMajor(), 0);
  EXPECT_EQ(model.Name(4), "0-4");
  EXPECT_FALSE(model.Changed());
}

// Moving from 0 to 3 without typing writes nothing. Typing under 3 and moving to 5 writes major 3
// first.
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

TEST_F(MiddleItemsModelTest, SwitchingWithoutTypingWritesNothing) {
  MiddleItemsModel model(session_, dialogs_);
  ASSERT_TRUE(model.SelectMajor(3).ok());
  ASSERT_TRUE(model.SelectMajor(5).ok());
  ASSERT_TRUE(model.SelectMajor(3).ok());
  EXPECT_FALSE(MasterFileWritten());
}

// The first block shows that OK writes with no change. The second shows that only item 18 of major
// 7 differs on disk.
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

// The model is destroyed after typing without OK or switching, so neither the record nor the disk
// changes.
TEST_F(MiddleItemsModelTest, EditsAfterTheLastStoreAreDiscardedWhenClosedWithoutOk) {
  {
    MiddleItemsModel model(session_, dialogs_);
    model.SetName(0, "消えるはず");
  }
  EXPECT_EQ(session_.master.middleNames[0][0], "0-0");
  EXPECT_FALSE(MasterFileWritten());
}

// The write into missing folders fails with one message, yet the list moves to 1 and the record
// keeps the typed name.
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
