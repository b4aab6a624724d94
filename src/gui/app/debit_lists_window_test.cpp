// The lists of debits in the real program: a start that posts one debit and cannot post another
// lists both in 起動時の引落 and opens 引落予定, the coming week holding a debit; Enter on a row
// of 引落予定 opens 自動引落の設定 on that debit; the menu item opens the list again, Esc closes
// it, and its check box stores the start-up setting in the program's own file.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include "app/data_dir_lock.h"
#include "app/data_dir_open.h"
#include "app/focus_typist_for_test.h"
#include "app/real_program_for_test.h"
#include "debits/debit_list_model.h"
#include "session/ledger_screen.h"
#include "storage/master_file.h"
#include "storage/temp_dir_for_test.h"
#include "testing/test_household.h"

namespace mirubo {
namespace {

const Date kToday{2024, 5, 10};

bool FocusIn(const char* window, const char* name) { return FocusOn(window, name)(); }

class DebitListsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseJapaneseFont();
    {
      DataDirLock lock;
      ASSERT_TRUE(OpenDataDir(dir_.path(), kToday, &lock).ok());
    }
    MasterRecord master;
    ASSERT_TRUE(LoadMasterRecord(dir_.path(), &master).ok());
    master.lastStartYear = 2024;
    master.lastStartMonth = 5;
    master.lastStartDay = 9;
    master.closingDay = 31;
    master.accountNames[0] = "普通預金";
    const std::vector<ScheduledDebit> debits = {
        TestDebit(10, "普通預金", 99, 80000), TestDebit(10, "解約した口座", 99, 3000),
        TestDebit(12, "ミルボ", 99, 500), TestDebit(15, "普通預金", 99, 1200)};
    master.debitCount = static_cast<int16_t>(debits.size());
    for (size_t i = 0; i < debits.size(); ++i) master.debits[i] = debits[i];
    ASSERT_TRUE(SaveMasterRecord(dir_.path(), master).ok());

    real_ = std::make_unique<RealProgram>(kToday);
    ASSERT_TRUE(real_->program.StartUp(dir_.path(), 10));
    window_ = real_->program.Window();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->isVisible(); }, 5000));
  }

  void TearDown() override {
    while (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    if (real_) window_->Exit();
  }

  QWidget* ListWindow(const char* name) const {
    return window_->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
  }

  TempDir dir_;
  std::unique_ptr<RealProgram> real_;
  MainWindow* window_ = nullptr;
};

TEST_F(DebitListsWindowTest, TheStartListsItsPostingsAndEnterOnAComingDebitOpensIt) {
  // What the start did, kept open.
  ASSERT_TRUE(QTest::qWaitFor([&] { return ListWindow("KidouHikiotosi") != nullptr; }, 5000));
  QWidget* posted = ListWindow("KidouHikiotosi");
  ASSERT_TRUE(posted->isVisible());
  auto* postedGrid = posted->findChild<QTableWidget*>("Grid1");
  ASSERT_EQ(postedGrid->rowCount(), 2);
  EXPECT_EQ(postedGrid->item(0, 5)->text(), QStringLiteral("引落済"));
  EXPECT_EQ(postedGrid->item(1, 4)->text(), QStringLiteral("解約した口座"));
  EXPECT_EQ(postedGrid->item(1, 5)->text(), QStringLiteral("引落できません"));
  EXPECT_EQ(postedGrid->item(1, 6)->text(),
            QStringLiteral("「解約した口座」という名前の口座がありません"));

  // The coming week holds the 12th and the 15th: 引落予定 opens on its grid.
  ASSERT_TRUE(QTest::qWaitFor([] { return FocusIn("HikiotosiYotei", "Grid1"); }, 5000));
  QWidget* upcoming = Focus()->window();
  auto* grid = upcoming->findChild<QTableWidget*>("Grid1");
  EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("5月12日(日)"));
  EXPECT_EQ(grid->item(0, 4)->text(), QStringLiteral("現金"));
  EXPECT_EQ(grid->item(1, 2)->text(), QStringLiteral("自動引落 住居/家賃"));
  EXPECT_EQ(grid->item(1, 5)->text(), QStringLiteral("-81,200"));
  EXPECT_EQ(grid->item(1, 6)->text(), QStringLiteral("残高がマイナスになります"));

  // Down to the 15th, Enter: 自動引落の設定 opens on the fourth debit; the list closes.
  QTest::keyClick(Focus(), Qt::Key_Down);
  QTest::keyClick(Focus(), Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([] { return FocusIn("Form11", "Grid1"); }, 5000));
  EXPECT_EQ(window_->OpenScreen()->findChild<QTableWidget*>("Grid1")->currentRow(), 3);
  EXPECT_TRUE(QTest::qWaitFor([&] { return ListWindow("HikiotosiYotei") == nullptr; }, 5000));
  EXPECT_TRUE(posted->isVisible());
}

TEST_F(DebitListsWindowTest, TheMenuItemOpensTheListEscClosesItAndTheBoxStoresTheSetting) {
  ASSERT_TRUE(QTest::qWaitFor([] { return FocusIn("HikiotosiYotei", "Grid1"); }, 5000));
  QTest::keyClick(Focus(), Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ListWindow("HikiotosiYotei") == nullptr; }, 5000));

  window_->Action(Command::kUpcomingDebits)->trigger();
  ASSERT_TRUE(QTest::qWaitFor([] { return FocusIn("HikiotosiYotei", "Grid1"); }, 5000));
  QWidget* upcoming = Focus()->window();
  auto* box = upcoming->findChild<QCheckBox*>("chk_kidou");
  ASSERT_TRUE(box->isChecked());
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Space);
  EXPECT_FALSE(box->isChecked());
  Session session;
  session.dataDir = dir_.path();
  EXPECT_FALSE(UpcomingDebitsAtStartUp(session));
  EXPECT_TRUE(upcoming->findChild<QLabel*>("lbl_goukei")->text().contains(QStringLiteral("注意")));
}

}  // namespace
}  // namespace mirubo
