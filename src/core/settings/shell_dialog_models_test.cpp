// The small settings dialogs: closing day, initial screen, three-button prompt.
#include <gtest/gtest.h>

#include "session/scripted_dialogs.h"
#include "session/session.h"
#include "session/three_button_prompt_model.h"
#include "settings/closing_day_model.h"
#include "settings/initial_screen_model.h"
#include "storage/master_file.h"
#include "storage/temp_dir_for_test.h"

namespace mirubo {
namespace {

// Starting from 1, SpinDown wraps to 31 and SpinUp from 31 wraps back to 1. Only Ok touches the
// record.
TEST(ClosingDayModelTest, SpinWrapsBetween1And31) {
  Session session;
  ScriptedDialogs dialogs;
  session.master.closingDay = 1;
  ClosingDayModel model(session, dialogs);
  model.SpinDown();
  EXPECT_EQ(model.Day(), 31);
  model.SpinUp();
  EXPECT_EQ(model.Day(), 1);
  model.SpinUp();
  EXPECT_EQ(model.Day(), 2);
  model.SpinDown();
  model.SpinDown();
  EXPECT_EQ(model.Day(), 31);
  EXPECT_EQ(session.master.closingDay, 1) << "the spin alone changes nothing";
}

TEST(ClosingDayModelTest, OkWritesTheMasterFileAtOnce) {
  TempDir dir;
  Session session;
  ScriptedDialogs dialogs;
  session.dataDir = dir.path();
  session.master.closingDay = 25;
  ClosingDayModel model(session, dialogs);
  // Six steps up from 25 give 31, the top of the range, without wrapping.
  for (int i = 0; i < 6; ++i) model.SpinUp();  // 25 → 31
  ASSERT_TRUE(model.Ok().ok());
  model.Close();

  EXPECT_EQ(session.master.closingDay, 31);
  MasterRecord onDisk;
  ASSERT_TRUE(LoadMasterRecord(dir.path(), &onDisk).ok());
  EXPECT_EQ(onDisk.closingDay, 31);
  // A successful write shows no message at all.
  EXPECT_TRUE(dialogs.messages.empty());
}

// While the dialog lives, CurrentScreen is kClosingDay. Close puts back the screen it was opened
// from.
TEST(ClosingDayModelTest, CurrentScreenIsTheClosingDayWhileOpenAndComesBackOnClose) {
  Session session;
  ScriptedDialogs dialogs;
  session.CurrentScreen = ScreenId::kCashEditor;  // opened from the cash editor's menu
  {
    ClosingDayModel model(session, dialogs);
    EXPECT_EQ(session.CurrentScreen, ScreenId::kClosingDay);
    model.SpinUp();
    model.Close();  // the close box
  }
  EXPECT_EQ(session.CurrentScreen, ScreenId::kCashEditor);
  // The default of 31 spun up would be 1, so 31 here shows that the close box stores nothing.
  EXPECT_EQ(session.master.closingDay, 31);
}

TEST(ClosingDayModelTest, AFailedWriteIsShownNotPassedOver) {
  TempDir dir;
  Session session;
  ScriptedDialogs dialogs;
  // Two missing folder levels make the master write fail.
  session.dataDir = dir.path() / "missing" / "deeper";
  ClosingDayModel model(session, dialogs);
  model.SpinDown();
  EXPECT_FALSE(model.Ok().ok());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::kCritical);
  // The default 31 spun down gives 30. The record keeps it even though the write failed.
  EXPECT_EQ(session.master.closingDay, 30) << "kept in memory for shut-down";
}

// Each stored value outside 0 to 2 opens as option 0, and Ok saves it as 0.
TEST(InitialScreenModelTest, OutOfRangeValuesOpenAndSaveAs0) {
  for (int stored : {-1, 3, 99}) {
    SCOPED_TRACE(stored);
    MasterRecord record;
    record.initialScreen = static_cast<int16_t>(stored);
    InitialScreenModel model(record);
    EXPECT_EQ(model.Selected(), 0);
    model.Ok();
    EXPECT_EQ(record.initialScreen, 0);
  }
}

TEST(InitialScreenModelTest, OkStoresTheSetOptionInMemory) {
  MasterRecord record;
  record.initialScreen = 1;
  InitialScreenModel model(record);
  EXPECT_EQ(model.Selected(), 1);
  model.Select(2);
  // Option 5 does not exist, so option 2 stays selected.
  model.Select(5);  // no such option
  EXPECT_EQ(record.initialScreen, 1) << "nothing changes before OK";
  model.Ok();
  EXPECT_EQ(record.initialScreen, 2);
}

// Without a press the answer is 2. Press(3) returns false and keeps the earlier answer 0.
TEST(ThreeButtonPromptModelTest, AnswersTheButtonPressedElse2) {
  ThreeButtonPromptModel closed("データの削除・転送", "指定されたデータを削除・転送します。",
                                "削除", "転送", "ｷｬﾝｾﾙ");
  EXPECT_EQ(closed.Answer(), 2) << "closing by the close box";

  ThreeButtonPromptModel pressed("t", "m", "a", "b", "c");
  EXPECT_TRUE(pressed.Press(0));
  EXPECT_EQ(pressed.Answer(), 0);
  EXPECT_FALSE(pressed.Press(3));
  EXPECT_EQ(pressed.Answer(), 0);
}

// Button texts lose trailing blanks and the leading ideographic space. A long text keeps only its
// first ten characters.
TEST(ThreeButtonPromptModelTest, ButtonTextsAreTrimmedAndShort) {
  ThreeButtonPromptModel model("t", "m", "削除      ", "\u3000転送 ", "12345678901234");
  EXPECT_EQ(model.ButtonText(0), "削除");
  EXPECT_EQ(model.ButtonText(1), "転送");
  EXPECT_EQ(model.ButtonText(2), "1234567890");
}

}  // namespace
}  // namespace mirubo
