// "列の指定" on its real widgets, from the keyboard alone: the name typed where the dialog opens,
// a column changed by its mnemonic and the arrow keys, the first rows following at once, and
// 次へ keeping the named choice in import_presets.txt.
#include "import/column_mapping_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include "import/import_presets.h"
#include "session/screen_context.h"
#include "session/scripted_dialogs.h"
#include "storage/temp_dir_for_test.h"
#include "testing/test_household.h"

namespace mirubo {
namespace {

constexpr const char* kUnion =
    "普通預金 入出金明細\r\n"
    "取扱日,区分,お取引内容,お支払い,お受取り,残高\r\n"
    "2026/12/01,振込,ｷｭｳﾖ,,250000,250000\r\n"
    "2026/12/03,カード,ｽｰﾊﾟｰ,\"1,980\",,248020\r\n";

void Type(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
}
QString Focused() { return QApplication::focusWidget()->objectName(); }

class ColumnMappingDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dialog_.show();
    dialog_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog_));
  }

  TestHousehold household_;
  ScriptedDialogs dialogs_;
  QWidget mainWindow_;
  ScreenContext context_{household_.session(), dialogs_, &mainWindow_, {}, {}};
  ColumnMappingDialog dialog_{context_, nullptr, kUnion};
};

TEST_F(ColumnMappingDialogTest, AChoiceIsMadeAndKeptFromTheKeyboardAlone) {
  ColumnMappingDialog& dialog = dialog_;
  ASSERT_EQ(Focused(), QStringLiteral("txt_keisiki"));
  auto* samples = dialog.findChild<QTableWidget*>("grd_mihon");
  EXPECT_EQ(samples->item(0, 1)->text(), QStringLiteral("2026/12/1"));
  EXPECT_EQ(samples->item(0, 2)->text(), QStringLiteral("キュウヨ"));  // the guess: お取引内容
  EXPECT_EQ(samples->item(1, 4)->text(), QStringLiteral("1,980"));

  // The text is 区分 instead: Alt+T, then one up.
  Type(Qt::Key_T, Qt::AltModifier);
  ASSERT_EQ(Focused(), QStringLiteral("cmb_naiyo"));
  Type(Qt::Key_Up);
  EXPECT_EQ(samples->item(0, 2)->text(), QStringLiteral("振込"));

  // 次へ without a name would use the choice once; with a name it is kept.
  Type(Qt::Key_N, Qt::AltModifier);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("union"));
  EXPECT_EQ(dialog.findChild<QLabel*>("lbl_mondai")->text(), QString());
  Type(Qt::Key_Return);
  ASSERT_EQ(dialog.result(), QDialog::Accepted);
  ASSERT_TRUE(dialog.Chosen());
  EXPECT_EQ(dialog.Chosen()->name, "union");
  std::vector<ImportPreset> presets;
  ASSERT_TRUE(LoadImportPresets(household_.path(), &presets).ok());
  EXPECT_EQ(presets.front(), *dialog.Chosen());
  EXPECT_EQ(presets.front().text, std::vector<std::string>{"区分"});
}

TEST_F(ColumnMappingDialogTest, WhatIsMissingIsSaidAndTheDialogStays) {
  ColumnMappingDialog& dialog = dialog_;
  Type(Qt::Key_D, Qt::AltModifier);
  ASSERT_EQ(Focused(), QStringLiteral("cmb_hizuke"));
  Type(Qt::Key_Home);  // なし
  EXPECT_EQ(dialog.findChild<QLabel*>("lbl_mondai")->text(),
            QStringLiteral("日付の列を選んで下さい。"));
  EXPECT_EQ(dialog.findChild<QTableWidget*>("grd_mihon")->item(0, 1)->text(),
            QStringLiteral("日付が読めません"));
  Type(Qt::Key_Return);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(dialog.Chosen());
}

}  // namespace
}  // namespace mirubo
