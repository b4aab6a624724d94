// The settings dialogs' binding: clicks reach the models, the models' state reaches the widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QComboBox>
#include <QTimer>
#include <QToolButton>
#include <filesystem>

#include "session/screen_context.h"
#include "session/scripted_dialogs.h"
#include "session/session.h"
#include "session/three_button_prompt_dialog.h"
#include "settings/closing_day_dialog.h"
#include "settings/display_scale.h"
#include "settings/display_scale_dialog.h"
#include "settings/display_scaling.h"
#include "settings/initial_screen_dialog.h"
#include "settings/major_items_dialog.h"
#include "settings/middle_items_dialog.h"
#include "storage/master_file.h"
#include "storage/temp_dir_for_test.h"

namespace mirubo {
namespace {

namespace fs = std::filesystem;

// Looks a child up by object name and records a non-fatal failure naming it when it is missing;
// the result is then null.
template <typename T>
T* Find(QWidget* dialog, const char* name) {
  T* widget = dialog->findChild<T*>(name);
  EXPECT_NE(widget, nullptr) << name;
  return widget;
}

// Japanese text arrives as the input method's committed string.
void Type(QLineEdit* box, const QString& text) {
  // The commit string goes straight to the box as if the input method had committed it, and
  // replaces any selection. Test 281 selects all first for this reason.
  QInputMethodEvent commit;
  commit.setCommitString(text);
  QCoreApplication::sendEvent(box, &commit);
}

// Saves a picture of the widget in a screenshots folder next to the test binary, named after its
// object name, for example Form4.png.
void SaveScreenshot(QWidget* widget) {
  const QString dir = QCoreApplication::applicationDirPath() + "/screenshots";
  QDir().mkpath(dir);
  widget->grab().save(dir + "/" + widget->objectName() + ".png");
}

class SettingsDialogsTest : public ::testing::Test {
 protected:
  // Each major i is named "大項目i" and each middle j under it "中j", so a test can tell a typed name
  // from a default one. For example, middleNames[3][2] starts as "中2".
  SettingsDialogsTest() {
    session_.dataDir = dir_.path();
    for (int i = 0; i < kMajorCount; ++i) {
      session_.master.majorNames[i] = "大項目" + std::to_string(i);
      for (int j = 0; j < kMiddleCount; ++j)
        session_.master.middleNames[i][j] = "中" + std::to_string(j);
    }
  }

  // Reads the master file back from the temporary data folder and expects the load to succeed.
  MasterRecord OnDisk() const {
    MasterRecord record;
    EXPECT_TRUE(LoadMasterRecord(dir_.path(), &record).ok());
    return record;
  }

  TempDir dir_;
  Session session_;
  ScriptedDialogs dialogs_;
  // The main window is null, so PlaceAtOffset returns early and no dialog is moved.
  ScreenContext context_{session_, dialogs_, nullptr, {}, {}};
};

// The day wraps both ways. From 1, Down gives 31 and Up from 31 gives 1. Opening sets
// CurrentScreen, closing clears it, and OK writes the file.
TEST_F(SettingsDialogsTest, ClosingDaySpinsAndWritesOnOk) {
  session_.master.closingDay = 1;
  ClosingDayDialog dialog(context_, nullptr);
  dialog.show();
  EXPECT_EQ(session_.CurrentScreen, ScreenId::kClosingDay);
  auto* day = Find<QLabel>(&dialog, "lbl_day");
  EXPECT_EQ(day->text(), "1");
  QTest::mouseClick(Find<QToolButton>(&dialog, "Spin1_down"), Qt::LeftButton);
  // Down from day 1 wraps to 31.
  EXPECT_EQ(day->text(), "31");
  // Up and Down reach the day while the OK button has the focus.
  auto* ok = Find<QPushButton>(&dialog, "cmd_ok");
  ok->setFocus();
  QTest::keyClick(ok, Qt::Key_Up);
  EXPECT_EQ(day->text(), "1");
  QTest::keyClick(ok, Qt::Key_Down);
  QTest::keyClick(ok, Qt::Key_Down);
  EXPECT_EQ(day->text(), "30");
  QTest::keyClick(ok, Qt::Key_Up);
  EXPECT_EQ(day->text(), "31");
  SaveScreenshot(&dialog);
  QTest::mouseClick(Find<QPushButton>(&dialog, "cmd_ok"), Qt::LeftButton);

  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(session_.CurrentScreen, ScreenId::kNone);
  // The day comes from the file on disk, not the session.
  EXPECT_EQ(OnDisk().closingDay, 31);
}

// Only typed names are written, and only when the list moves. Moving from row 0 to 3 untouched
// writes nothing. Typing in box 2 under major 3 and then moving to 5 writes "ﾊﾞｽ代" to
// middleNames[3][2]. The box then shows major 5's "中2".
TEST_F(SettingsDialogsTest, MiddleItemsWriteWhenTheListMovesAfterTyping) {
  MiddleItemsDialog dialog(context_, nullptr);
  dialog.show();
  auto* list = Find<QListWidget>(&dialog, "List1");
  list->setCurrentRow(3);
  EXPECT_FALSE(fs::exists(dir_.path() / kMasterFileName)) << "moving without typing writes nothing";

  auto* box = Find<QLineEdit>(&dialog, "Text1_2");
  box->selectAll();
  Type(box, "ﾊﾞｽ代");
  list->setCurrentRow(5);
  EXPECT_EQ(OnDisk().middleNames[3][2], "ﾊﾞｽ代");
  EXPECT_EQ(box->text(), "中2");
  SaveScreenshot(&dialog);
}

// The typed name is cut to "水道光熱費の". The "+" option stores incomeFlags "1". OK changes only the
// session; no master file is written.
TEST_F(SettingsDialogsTest, MajorItemsKeepWhatTheFieldHolds) {
  MajorItemsDialog dialog(context_, nullptr);
  dialog.show();
  auto* box = Find<QLineEdit>(&dialog, "Text1_4");
  box->clear();
  Type(box, "水道光熱費の支払");
  EXPECT_EQ(box->text(), "水道光熱費の");
  QTest::mouseClick(Find<QRadioButton>(&dialog, "opt_plus_4"), Qt::LeftButton);
  SaveScreenshot(&dialog);
  QTest::mouseClick(Find<QPushButton>(&dialog, "Command1_0"), Qt::LeftButton);
  EXPECT_EQ(session_.master.majorNames[4], "水道光熱費の");
  EXPECT_EQ(session_.master.incomeFlags[4], "1");
  EXPECT_FALSE(fs::exists(dir_.path() / kMasterFileName));
}

// An initialScreen of 7 has no option of its own and shows as opt_0. Clicking opt_2 and OK stores
// 2.
TEST_F(SettingsDialogsTest, InitialScreenOption) {
  session_.master.initialScreen = 7;
  InitialScreenDialog dialog(context_, nullptr);
  dialog.show();
  EXPECT_TRUE(Find<QRadioButton>(&dialog, "opt_0")->isChecked());
  QTest::mouseClick(Find<QRadioButton>(&dialog, "opt_2"), Qt::LeftButton);
  QTest::mouseClick(Find<QPushButton>(&dialog, "Cmd_Ok"), Qt::LeftButton);
  EXPECT_EQ(session_.master.initialScreen, 2);
}

TEST_F(SettingsDialogsTest, PromptAnswersItsButtonOr2WhenClosed) {
  ThreeButtonPromptModel model("データの削除・転送", "指定されたデータを削除・転送します。", "削除",
                               "転送", "ｷｬﾝｾﾙ");
  {
    ThreeButtonPromptDialog dialog(model, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "データの削除・転送");
    EXPECT_EQ(Find<QPushButton>(&dialog, "cmd1_2")->text(), "ｷｬﾝｾﾙ");
    SaveScreenshot(&dialog);
    QTest::mouseClick(Find<QPushButton>(&dialog, "cmd1_1"), Qt::LeftButton);
    EXPECT_EQ(dialog.Model().Answer(), 1);
  }
  ThreeButtonPromptDialog dialog(model, nullptr);
  // The zero-delay timer fires only once exec has started its event loop, so reject closes a
  // running dialog.
  QTimer::singleShot(0, &dialog, &QDialog::reject);  // the close box
  dialog.exec();
  EXPECT_EQ(dialog.Model().Answer(), 2);
}

// The keyboard alone answers: Enter presses the focused button (at the start the third, the
// harmless one), the keys 1 to 3 press the buttons in order and Esc answers as the third.
TEST_F(SettingsDialogsTest, PromptAnswersFromTheKeyboard) {
  const ThreeButtonPromptModel model("データの削除・転送", "指定されたデータを削除・転送します。",
                                     "削除", "転送", "ｷｬﾝｾﾙ");
  struct Case {
    const char* name;
    std::vector<Qt::Key> keys;
    int answer;
  };
  // The focus starts on the third button, so Shift+Tab moves to the second and Enter answers 1.
  for (const Case& c :
       {Case{"Enter", {Qt::Key_Return}, 2},
        Case{"Shift+Tab Enter", {Qt::Key_Backtab, Qt::Key_Return}, 1},
        Case{"1", {Qt::Key_1}, 0}, Case{"2", {Qt::Key_2}, 1}, Case{"3", {Qt::Key_3}, 2},
        Case{"Esc", {Qt::Key_Escape}, 2}}) {
    SCOPED_TRACE(c.name);
    ThreeButtonPromptDialog dialog(model, nullptr);
    // Runs inside exec's loop. Without focus it rejects, so that exec returns instead of waiting
    // forever.
    QTimer::singleShot(0, &dialog, [&dialog, &c] {
      if (!QTest::qWaitForWindowActive(&dialog) || QApplication::focusWidget() == nullptr) {
        ADD_FAILURE() << "the prompt has no focus";
        dialog.reject();
        return;
      }
      for (Qt::Key key : c.keys) QTest::keyClick(QApplication::focusWidget(), key);
    });
    dialog.exec();
    EXPECT_EQ(dialog.Model().Answer(), c.answer);
  }
}

// 表示倍率の設定 from the keyboard: the list has the focus, Down picks the next scale and Enter
// stores it for this computer, saying from when it shows; Esc stores nothing. The data folder is
// never written.
TEST_F(SettingsDialogsTest, DisplayScaleIsStoredForThisComputer) {
  // The display-scale setting lives in its own folder, apart from the data folder checked at the
  // end.
  TempDir config;
  ASSERT_TRUE(WriteDisplayScale(config.path(), 100).ok());
  ApplyDisplayScale(config.path());  // 100 %: this test process keeps drawing as it did
  ASSERT_EQ(AppliedDisplayScale(), 100);
  struct Case {
    const char* name;
    std::vector<Qt::Key> keys;
    int stored;
    size_t messages;
  };
  // The cases share the config folder and dialogs_, so their order matters. Esc leaves 100 with no
  // message. Down Down Enter stores 150 with one message. Enter on the already stored 150 adds no
  // second message.
  for (const Case& c : {Case{"Esc", {Qt::Key_Down, Qt::Key_Escape}, 100, 0},
                        Case{"Down Enter", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, 150, 1},
                        Case{"Enter on the stored scale", {Qt::Key_Return}, 150, 1}}) {
    SCOPED_TRACE(c.name);
    QTimer::singleShot(0, [&c] {
      // RunDisplayScale builds its dialog itself, so the timer finds it as the active modal
      // widget.
      QWidget* dialog = QApplication::activeModalWidget();
      if (dialog == nullptr || !QTest::qWaitForWindowActive(dialog)) {
        ADD_FAILURE() << "no dialog";
        return;
      }
      EXPECT_EQ(QApplication::focusWidget(), dialog->findChild<QComboBox*>("cmb_scale"));
      for (Qt::Key key : c.keys) QTest::keyClick(QApplication::focusWidget(), key);
    });
    RunDisplayScale(context_, /*largest=*/300);  // the test's screen is too small for more
    EXPECT_EQ(ReadDisplayScale(config.path()), c.stored);
    ASSERT_EQ(dialogs_.messages.size(), c.messages);
  }
  EXPECT_EQ(dialogs_.messages.back().text,
            "表示倍率を 150 % にしました。\n次にミルボを起動したときから、この大きさで表示します。");
  // The scale went only to the config folder; the data folder is still empty.
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
}

}  // namespace
}  // namespace mirubo
