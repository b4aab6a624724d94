// A tour of the real program: every ledger screen, settings dialog and tool window opened through
// the main window's commands on a small household's data, each one saved as a picture under
// "screenshots/tour" beside the test program for a look at the real windows.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QRect>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "accounts/account_file.h"
#include "app/application.h"
#include "app/data_dir_lock.h"
#include "app/data_dir_open.h"
#include "app/main_window.h"
#include "app/main_window_model.h"
#include "app/qt_dialogs.h"
#include "app/real_program_for_test.h"
#include "app/screen_registry.h"
#include "app/window_check_for_test.h"
#include "session/clock.h"
#include "session/desktop_colours.h"
#include "session/ledger_screen.h"
#include "session/session.h"
#include "storage/month_file.h"
#include "storage/journal.h"
#include "storage/temp_dir_for_test.h"
#include "tools/calculator_window.h"
#include "tools/clipboard_file.h"
#include "tools/memo_file.h"

namespace mirubo {
namespace {

// The memo saved at once, as the memo window's save commits it.
Status SaveMemoNow(const std::filesystem::path& dir, const Date& date, const std::string& text) {
  return CommitGathered(dir, [&](FileChange* change) { return SaveDayMemo(change, date, text); });
}

const Date kToday{2024, 5, 10};

QString ShotDir() { return QCoreApplication::applicationDirPath() + "/screenshots/tour"; }

// Photographs `widget` and looks it over (WindowFaults): what is wrong is reported as a failure.
void Shoot(QWidget* widget, const QString& name) {
  QDir().mkpath(ShotDir());
  EXPECT_TRUE(widget->grab().save(ShotDir() + "/" + name + ".png")) << name.toStdString();
  if (widget->isWindow() && qobject_cast<QMenu*>(widget) == nullptr) {
    for (const std::string& fault : WindowFaults(widget)) ADD_FAILURE() << name.toStdString() << ": " << fault;
  }
}

CashEntry Line(const char* major, const char* middle, const char* minor, int32_t income,
               int32_t expense) {
  CashEntry entry;
  entry.majorItem = major;
  entry.middleItem = middle;
  entry.minorItem = minor;
  entry.income = income;
  entry.expense = expense;
  return entry;
}

// A household a few days into May: cash lines today and yesterday, two entries in the first
// account, a memo for today and two clipboard lines.
void WriteHousehold(const std::filesystem::path& dir) {
  DataDirLock lock;
  ASSERT_TRUE(OpenDataDir(dir, kToday, &lock).ok());

  DayRecord day;
  day.entryCount = 3;
  day.entries[0] = Line("食費", "外食", "駅前のそば屋で昼食", 0, 980);
  day.entries[1] = Line("日用品", "雑貨", "洗剤", 0, 1280);
  day.entries[2] = Line("収入", "給料", "五月分", 285000, 0);
  ASSERT_TRUE(WriteDayRecord(dir, kToday, day).ok());
  DayRecord yesterday;
  yesterday.entryCount = 1;
  yesterday.entries[0] = Line("食費", "食料品", "スーパー", 0, 3456);
  ASSERT_TRUE(WriteDayRecord(dir, Date{2024, 5, 9}, yesterday).ok());

  AccountRecord salary;
  salary.date = "2024年5月1日";
  salary.majorItem = "収入";
  salary.middleItem = "給料";
  salary.minorItem = "四月分";
  salary.income = 280000;
  AccountRecord rent;
  rent.date = "2024年5月2日";
  rent.majorItem = "住居費";
  rent.middleItem = "家賃";
  rent.minorItem = "五月分家賃";
  rent.expense = 78000;
  ASSERT_TRUE(SaveAccountLedger(dir, 1, {salary, rent}).ok());

  ASSERT_TRUE(SaveMemoNow(dir, kToday, "牛乳を買う\n歯医者 15時").ok());

  ClipboardRecord clipboard;
  clipboard.clipCount = 2;
  clipboard.clipEntries[0] = Line("食費", "外食", "社員食堂", 0, 450);
  clipboard.clipEntries[1] = Line("交通費", "電車", "定期券", 0, 12000);
  ASSERT_TRUE(SaveClipboard(dir, clipboard).ok());
}

// While the tour runs, every modal window that appears is photographed under the next name of
// the list and closed the way its close box would close it.
class ModalCatcher {
 public:
  ModalCatcher() {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Catch(); });
    timer_.start();
  }

  // Names the modal windows the next step will open, in order.
  void Expect(std::vector<QString> names) {
    pending_ = std::move(names);
    seen_.clear();
  }
  const std::vector<QString>& Seen() const { return seen_; }

 private:
  void Catch() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    const QString name = seen_.size() < pending_.size()
                             ? pending_[seen_.size()]
                             : "unexpected_" + QString::number(seen_.size());
    seen_.push_back(modal->objectName());
    Shoot(modal, name);
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    } else {
      modal->close();
    }
  }

  QTimer timer_;
  std::vector<QString> pending_;
  std::vector<QString> seen_;
};

// Shows each menu of `bar` as it drops down and photographs it.
void ShootMenus(QMenuBar* bar, const QString& prefix) {
  for (QAction* action : bar->actions()) {
    QMenu* menu = action->menu();
    if (menu == nullptr) continue;
    menu->popup(bar->mapToGlobal(bar->actionGeometry(action).bottomLeft()));
    QCoreApplication::processEvents();
    Shoot(menu, prefix + "_" + menu->objectName());
    menu->hide();
  }
}

QWidget* TopLevel(const char* objectName) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == objectName) return widget;
  }
  return nullptr;
}

TEST(ScreensTourTest, EveryScreenAndDialogOpensFromTheMainWindow) {
  UseJapaneseFont();
  // Run again with QT_SCALE_FACTOR=2 and GTK_THEME=Adwaita:dark, the tour looks at every window
  // doubled and dark.
  UseDesktopColours();
  TempDir dir;
  WriteHousehold(dir.path());

  RealProgram real(kToday);
  Application& program = real.program;
  QtDialogs& dialogs = real.dialogs;
  ModalCatcher catcher;
  ASSERT_TRUE(program.StartUp(dir.path(), 10));
  MainWindow* window = program.Window();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->isVisible(); }, 5000));
  EXPECT_TRUE(catcher.Seen().empty()) << "start-up showed a message";

  auto* tabs = window->findChild<QTabWidget*>("SSTab1");
  ASSERT_NE(tabs, nullptr);
  for (int tab = 0; tab < tabs->count(); ++tab) {
    tabs->setCurrentIndex(tab);
    Shoot(window, QString("MDIForm1_tab%1").arg(tab));
  }
  ShootMenus(window->MainMenuBar(), "MDIForm1_menu");

  struct LedgerStop {
    Command command;
    const char* form;
  };
  for (const LedgerStop& stop : std::vector<LedgerStop>{{Command::kCashEdit, "Form1"},
                                                        {Command::kCashView, "Form10"},
                                                        {Command::kAccountEdit, "Form8"},
                                                        {Command::kBalance, "Form5"},
                                                        {Command::kGraph, "Form2"},
                                                        {Command::kCardDebits, "Form13"},
                                                        {Command::kAutoDebits, "Form11"}}) {
    SCOPED_TRACE(stop.form);
    catcher.Expect({});
    window->RunCommand(stop.command);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window->OpenScreen() != nullptr && window->OpenScreen()->isVisible(); },
        5000));
    ASSERT_NE(window->OpenScreen(), nullptr);
    EXPECT_EQ(window->OpenScreen()->objectName(), stop.form);
    EXPECT_EQ(program.session().CurrentScreen, InfoOf(stop.command).screen);
    EXPECT_TRUE(catcher.Seen().empty()) << "opening showed a message";
    // The frame has grown as far as needed for every control of the screen to show.
    const QRect used = window->OpenScreen()->childrenRect();
    EXPECT_TRUE(window->OpenScreen()->rect().contains(used))
        << used.right() << "x" << used.bottom() << " cut by the frame";
    Shoot(window, stop.form);
    ShootMenus(window->ShownMenuBar(), QString(stop.form) + "_menu");

    if (stop.command == Command::kCashEdit) {
      // The day memo and the ledger clipboard float beside the cash editor.
      for (const char* button : {"cmd_memo", "cmd_clicp"}) {
        auto* b = window->OpenScreen()->findChild<QAbstractButton*>(button);
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
      }
      ASSERT_TRUE(QTest::qWaitFor(
          [] {
            QWidget* memo = TopLevel("MEMO");
            QWidget* clipboard = TopLevel("CLICP_FRM");
            return memo != nullptr && memo->isVisible() && clipboard != nullptr &&
                   clipboard->isVisible();
          },
          5000));
      for (const char* tool : {"MEMO", "CLICP_FRM"}) {
        QWidget* found = TopLevel(tool);
        ASSERT_NE(found, nullptr) << tool;
        EXPECT_TRUE(found->isVisible()) << tool;
        Shoot(found, tool);
      }
    }
  }

  // 引落予定, a window that stays open beside the main window.
  window->Action(Command::kUpcomingDebits)->trigger();
  ASSERT_TRUE(QTest::qWaitFor(
      [] { return TopLevel("HikiotosiYotei") != nullptr && TopLevel("HikiotosiYotei")->isVisible(); },
      5000));
  Shoot(TopLevel("HikiotosiYotei"), "HikiotosiYotei");
  TopLevel("HikiotosiYotei")->close();

  // The settings dialogs, once over the menu screen.
  window->OpenScreen()->BackToMenuRequested();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->OpenScreen() == nullptr; }, 5000));
  struct DialogStop {
    Command command;
    const char* form;
  };
  for (const DialogStop& stop : std::vector<DialogStop>{{Command::kMajorItems, "Form3"},
                                                        {Command::kMiddleItems, "Form4"},
                                                        {Command::kClosingDay, "Form6"},
                                                        {Command::kAccountNames, "Form9"},
                                                        {Command::kCardNames, "Form12"},
                                                        {Command::kSearch, "Kensaku"},
                                                        {Command::kInitialScreen, "Form_Syoki"},
                                                        {Command::kCalculatorSettings, "Form16"},
                                                        {Command::kDisplayScale, "frmDisplayScale"},
                                                        {Command::kAnniversarySettings,
                                                         "today_setutei"},
                                                        {Command::kMenuHelp, "HELP_menu"},
                                                        {Command::kVersion, "Form14"}}) {
    SCOPED_TRACE(stop.form);
    ASSERT_TRUE(window->Action(stop.command)->isEnabled());
    catcher.Expect({stop.form});
    window->Action(stop.command)->trigger();
    ASSERT_FALSE(catcher.Seen().empty()) << "no dialog appeared";
    EXPECT_EQ(catcher.Seen().front(), stop.form);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }

  // Both ways of entering an amount.
  for (bool fullCalculator : {true, false}) {
    const QString form = fullCalculator ? "Calculator" : "Calculator2";
    catcher.Expect({form});
    EXPECT_FALSE(dialogs.EnterAmount(fullCalculator, 12345).has_value());
    EXPECT_EQ(catcher.Seen(), std::vector<QString>{form});
  }

  bool ended = false;
  QObject::connect(&program, &Application::Ended, [&] { ended = true; });
  window->close();
  EXPECT_TRUE(ended);
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (qobject_cast<CalculatorWindow*>(widget) != nullptr) delete widget;
  }
}

}  // namespace
}  // namespace mirubo
