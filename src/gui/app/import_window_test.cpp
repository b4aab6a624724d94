// The statement import in the real program, from the keyboard alone: a statement dropped on the
// frame opens the preview on the grid; a row without items gets them from the pick lists, a row
// is unticked with Enter on 取込, and 取り込む writes the rest into the cash book.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QAbstractButton>
#include <QMessageBox>
#include <QMimeData>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <fstream>

#include "app/data_dir_lock.h"
#include "app/data_dir_open.h"
#include "app/real_program_for_test.h"
#include "import/import_preview_model.h"
#include "storage/month_file.h"
#include "storage/temp_dir_for_test.h"
#include "storage/text_field.h"

namespace mirubo {
namespace {

const Date kToday{2026, 12, 14};

QWidget* Focus() { return QApplication::focusWidget(); }

bool FocusIn(const char* window, const char* name) {
  QWidget* focus = Focus();
  if (focus == nullptr || focus->objectName() != name) return false;
  for (QWidget* w = focus; w != nullptr; w = w->parentWidget()) {
    if (w->objectName() == window) return true;
  }
  return false;
}

// Answers the next message box from the keyboard as soon as it shows (it runs modal, inside the
// key press that opened it); *text is what it said.
void AnswerNextMessage(QString* text, bool* answered) {
  auto* timer = new QTimer;
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [timer, text, answered] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    timer->stop();
    timer->deleteLater();
    *text = box->text();
    QWidget* ok = box->focusWidget();
    if (ok == nullptr) ok = box->buttons().front();
    QTest::keyClick(ok, Qt::Key_Space);
    *answered = true;
  });
  timer->start();
}

class ImportWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseJapaneseFont();
    {
      DataDirLock lock;
      ASSERT_TRUE(OpenDataDir(dir_.path(), kToday, &lock).ok());
    }
    DayRecord day;
    day.entryCount = 1;
    day.entries[0] = {"食費", "外食", "カフェ", 0, 500};
    ASSERT_TRUE(WriteDayRecord(dir_.path(), {2026, 11, 30}, day).ok());
    statement_ = (dir_.path() / "statement.csv").string();
    std::ofstream(statement_, std::ios::binary)
        << EncodeCp932("取引日,入出金(円),残高(円),入出金先内容\r\n"
                       "20261201,-480,1,ｶﾌｪ\r\n"
                       "20261202,-1200,1,ホームセンター\r\n"
                       "20261203,-300,1,ｶﾌｪ\r\n");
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

  void Drop(const QString& file) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    const QPoint middle = window_->rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window_, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(middle), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window_, &drop);
  }

  TempDir dir_;
  std::string statement_;
  std::unique_ptr<RealProgram> real_;
  MainWindow* window_ = nullptr;
};

TEST_F(ImportWindowTest, ADroppedStatementIsPreviewedEditedByKeysAndImported) {
  QString caption, totals, chosen, message;
  int rows = 0;
  bool done = false;
  // The preview opens from the drop's own timer; the keys go to it once it runs.
  Drop(QString::fromStdString(statement_));
  QTimer::singleShot(0, [&] {
    ASSERT_TRUE(QTest::qWaitFor([] { return FocusIn("Meisai", "Grid1"); }, 5000));
    QWidget* dialog = Focus()->window();
    auto* grid = dialog->findChild<QTableWidget*>("Grid1");
    rows = grid->rowCount();
    caption = dialog->findChild<QLabel*>("lbl_meisai")->text();
    // Row 2 has no items: down one row, Enter on its major item opens List1.
    EXPECT_EQ(grid->currentColumn(), kImportMajorColumn);
    QTest::keyClick(Focus(), Qt::Key_Down);
    QTest::keyClick(Focus(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([] { return FocusIn("Meisai", "List1"); }, 5000));
    QTest::keyClick(Focus(), Qt::Key_Return);  // the first major item
    ASSERT_TRUE(QTest::qWaitFor([] { return FocusIn("Meisai", "List2"); }, 5000));
    QTest::keyClick(Focus(), Qt::Key_Return);  // its first middle item
    ASSERT_TRUE(QTest::qWaitFor([] { return FocusIn("Meisai", "Grid1"); }, 5000));
    chosen = grid->item(2, kImportMajorColumn)->text();
    // Row 3 left out: three columns right to 取込, down, Enter.
    for (int i = 0; i < 3; ++i) QTest::keyClick(Focus(), Qt::Key_Right);
    QTest::keyClick(Focus(), Qt::Key_Down);
    QTest::keyClick(Focus(), Qt::Key_Return);
    totals = dialog->findChild<QLabel*>("lbl_total")->text();
    // 取り込む, then the message's OK.
    AnswerNextMessage(&message, &done);
    QTest::keyClick(Focus(), Qt::Key_I, Qt::AltModifier);
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return done && !QApplication::activeModalWidget(); }, 10000));
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(caption, QStringLiteral("statement.csv　楽天銀行の明細　3行"));
  EXPECT_FALSE(chosen.isEmpty());
  EXPECT_EQ(totals, QStringLiteral("取り込む 2件　入金 0　出金 1,680"));
  EXPECT_EQ(message, QStringLiteral("2件を現金に取り込みました。"));

  DayRecord day;
  ASSERT_TRUE(ReadDayRecord(dir_.path(), {2026, 12, 1}, &day).ok());
  ASSERT_EQ(day.entryCount, 1);
  EXPECT_EQ(day.entries[0], (CashEntry{"食費", "外食", "カフェ", 0, 480}));
  ASSERT_TRUE(ReadDayRecord(dir_.path(), {2026, 12, 2}, &day).ok());
  ASSERT_EQ(day.entryCount, 1);
  EXPECT_EQ(QString::fromStdString(day.entries[0].majorItem), chosen);
  ASSERT_TRUE(ReadDayRecord(dir_.path(), {2026, 12, 3}, &day).ok());
  EXPECT_EQ(day.entryCount, 0);
}

TEST_F(ImportWindowTest, AFileThatIsNoStatementIsOneMessageAndNothingOpens) {
  const std::string other = (dir_.path() / "notes.txt").string();
  std::ofstream(other) << "hello\n";
  QString text;
  Drop(QString::fromStdString(other));
  bool answered = false;
  AnswerNextMessage(&text, &answered);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return answered && !QApplication::activeModalWidget(); }, 10000));
  EXPECT_EQ(text, QStringLiteral("明細のファイルではありません (どの銀行・カードの形式にも当たりません)"));
}

}  // namespace
}  // namespace mirubo
