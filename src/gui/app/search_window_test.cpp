// The search window in the real program, from the keyboard alone: Ctrl+F from a ledger screen,
// the text typed in another width and script than the data holds, Enter, and Enter on a hit opens
// its editor on its day and line, also over an editor of the same kind already open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "accounts/account_file.h"
#include "app/data_dir_lock.h"
#include "app/data_dir_open.h"
#include "app/real_program_for_test.h"
#include "search/search_history.h"
#include "session/ledger_screen.h"
#include "storage/month_file.h"
#include "storage/temp_dir_for_test.h"

namespace mirubo {
namespace {

const Date kToday{2024, 5, 10};

QWidget* Focus() { return QApplication::focusWidget(); }

bool FocusIn(const char* window, const char* name) {
  QWidget* focus = Focus();
  if (focus == nullptr || focus->objectName() != name) return false;
  for (QWidget* w = focus; w != nullptr; w = w->parentWidget()) {
    if (w->objectName() == window) return true;
  }
  return false;
}

QTableWidget* GridOf(QWidget* screen) {
  return screen == nullptr ? nullptr : screen->findChild<QTableWidget*>("Grid1");
}

class SearchWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseJapaneseFont();
    {
      DataDirLock lock;
      ASSERT_TRUE(OpenDataDir(dir_.path(), kToday, &lock).ok());
    }
    DayRecord day;
    day.entryCount = 3;
    day.entries[0] = {"食費", "外食", "弁当", 0, 500};
    day.entries[1] = {"食費", "外食", "コンビニ", 0, 300};
    day.entries[2] = {"食費", "外食", "ｱﾏｿﾞﾝ", 0, 2000};
    ASSERT_TRUE(WriteDayRecord(dir_.path(), {2023, 12, 31}, day).ok());
    ASSERT_TRUE(SaveAccountLedger(dir_.path(), 2,
                                  {{"2024年 1月 2日", "食費", "外食", "本", 0, 100, 0},
                                   {"2024年 1月 3日", "食費", "外食", "アマゾン", 0, 900, 0}})
                    .ok());
    real_ = std::make_unique<RealProgram>(kToday);
    ASSERT_TRUE(real_->program.StartUp(dir_.path(), 10));
    window_ = real_->program.Window();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->isVisible(); }, 5000));
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
  }

  void TearDown() override {
    while (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    if (real_) window_->Exit();
  }

  // Inside the modal search window, opened by Ctrl+F: types `text`, Enter, then goes `downs`
  // rows down the hits and presses Enter on that one. What was seen there goes into *hits and *total.
  void SearchAndOpen(const QString& text, int downs, int* hits, QString* total) {
    QTimer::singleShot(0, [&, text, downs] {
      ASSERT_TRUE(QTest::qWaitFor([] { return FocusIn("Kensaku", "txt_kensaku"); }, 5000));
      // As the input method hands over what was converted.
      QInputMethodEvent commit;
      commit.setCommitString(text);
      QApplication::sendEvent(Focus(), &commit);
      QTest::keyClick(Focus(), Qt::Key_Return);
      ASSERT_TRUE(QTest::qWaitFor([] { return FocusIn("Kensaku", "Grid1"); }, 5000));
      QWidget* search = Focus()->window();
      *hits = GridOf(search)->rowCount();
      *total = search->findChild<QLabel*>("lbl_total")->text();
      for (int i = 0; i < downs; ++i) QTest::keyClick(Focus(), Qt::Key_Down);
      QTest::keyClick(Focus(), Qt::Key_Return);
    });
    QTest::keyClick(Focus(), Qt::Key_F, Qt::ControlModifier);
  }

  TempDir dir_;
  std::unique_ptr<RealProgram> real_;
  MainWindow* window_ = nullptr;
};

TEST_F(SearchWindowTest, CtrlFFindsAcrossLedgersAndEnterOpensTheHitOnItsLine) {
  // From the cash editor, on today.
  QTest::keyClick(Focus(), Qt::Key_F2);
  ASSERT_TRUE(QTest::qWaitFor([] { return FocusIn("Form1", "Grid1"); }, 5000));

  int hits = 0;
  QString total;
  SearchAndOpen(QStringLiteral("あまぞん"), 1, &hits, &total);
  ASSERT_TRUE(QTest::qWaitFor([&] { return FocusIn("Form1", "Grid1"); }, 5000));
  EXPECT_EQ(hits, 2);
  EXPECT_EQ(total, QStringLiteral("2件　収入 0　支出 2,900"));
  // Newest first: the account's entry, then the cash line, which opens the cash editor anew.
  EXPECT_EQ(real_->program.session().DisplayDate, (Date{2023, 12, 31}));
  EXPECT_EQ(GridOf(window_->OpenScreen())->currentRow(), 2);

  // From the cash editor the account's entry opens the account editor on its entry.
  SearchAndOpen(QStringLiteral("ｱﾏｿﾞﾝ"), 0, &hits, &total);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return FocusIn("Form8", "Grid1") && real_->program.session().shownAccount == 2; },
      5000))
      << (Focus() ? Focus()->objectName().toStdString() + " in " +
                        Focus()->window()->objectName().toStdString()
                  : "no focus")
      << " account " << real_->program.session().shownAccount << " hits " << hits;
  EXPECT_EQ(GridOf(window_->OpenScreen())->currentRow(), 1);

  // The searches are remembered beside the data files.
  std::vector<SearchQuery> history;
  ASSERT_TRUE(LoadSearchHistory(dir_.path(), &history).ok());
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0].text, "ｱﾏｿﾞﾝ");
}

}  // namespace
}  // namespace mirubo
