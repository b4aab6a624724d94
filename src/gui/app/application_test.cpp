// Start-up through the real windows: the refusals, the splash, then the main window.
#include "app/application.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <ctime>
#include <filesystem>
#include <map>

#include "accounts/account_file.h"
#include "app/data_dir_open.h"
#include "app/main_window.h"
#include "app/menu_screen.h"
#include "app/screen_registry.h"
#include "app/splash_screen.h"
#include "session/clock.h"
#include "session/recording_screen.h"
#include "session/scripted_dialogs.h"
#include "storage/journal.h"
#include "storage/master_file.h"
#include "storage/slot_file.h"
#include "storage/temp_dir_for_test.h"

namespace mirubo {
namespace {

namespace fs = std::filesystem;

// The data files of a directory; the lock file is not data.
std::map<std::string, std::vector<uint8_t>> DataFiles(const fs::path& dir) {
  // Drops the lock file, so that comparing a directory before and after a start looks only at the
  // data files.
  std::map<std::string, std::vector<uint8_t>> files = DirectoryFiles(dir);
  files.erase(kLockFileName);
  return files;
}

// Saves a picture of `widget` beside the test program, for a look at the real windows.
void SaveScreenshot(QWidget* widget, const QString& name) {
  // mkpath creates the folder when it is missing. The save result is not checked, so a screenshot
  // never fails a test.
  const QString dir = QCoreApplication::applicationDirPath() + "/screenshots";
  QDir().mkpath(dir);
  widget->grab().save(dir + "/" + name + ".png");
}

class ApplicationTest : public ::testing::Test {
 protected:
  // The fixed clock puts every start on 10 May 2024, the day that catch-up and TodayDate are
  // checked against.
  ApplicationTest() : clock_(Date{2024, 5, 10}) {
    RegisterBuiltScreens(registry_);
    // A recording stand-in for the cash editor, so that the test sees when it opens and closes.
    registry_.RegisterScreen(ScreenId::kCashEditor, [this](ScreenContext&, QWidget* parent) {
      return new RecordingScreen(ScreenId::kCashEditor, &log_, parent);
    });
    // Logs "today" so the order of the anniversary against the initial screen can be checked.
    registry_.RegisterStartUpAnniversary([this](ScreenContext&) { log_.push_back("today"); });
  }

  void MakeInstallation() {
    // The lock lives only in this scope, so it is released before the program under test tries to
    // take it.
    DataDirLock lock;
    ASSERT_TRUE(OpenDataDir(dir_.path(), clock_.Today(), &lock).ok());
  }

  TempDir dir_;
  FixedClock clock_;
  ScriptedDialogs dialogs_;
  ScreenRegistry registry_;
  std::vector<std::string> log_;
};

TEST_F(ApplicationTest, AMissingCardFileIsNamedAndNothingIsWritten) {
  MakeInstallation();
  // With one file of the installation gone, start-up must stop without writing anything.
  fs::remove(dir_.path() / "card3.dat");
  const auto before = DataFiles(dir_.path());

  Application program(dialogs_, registry_, clock_);
  // A 10 ms splash keeps the tests quick; a refused start returns false before the timer matters.
  EXPECT_FALSE(program.StartUp(dir_.path(), 10));
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_NE(dialogs_.messages[0].text.find("card3.dat"), std::string::npos);
  // A stopped start leaves no splash behind and never shows the main window.
  EXPECT_EQ(program.Splash(), nullptr);
  EXPECT_FALSE(program.Window()->isVisible());
  EXPECT_EQ(DataFiles(dir_.path()), before);
}

TEST_F(ApplicationTest, ASecondProgramOnTheSameDirectoryIsRefused) {
  MakeInstallation();
  DataDirLock first;
  // Held for the whole test, this lock makes the directory look in use by another program.
  ASSERT_TRUE(first.Acquire(dir_.path()).ok());
  Application program(dialogs_, registry_, clock_);
  EXPECT_FALSE(program.StartUp(dir_.path(), 10));
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  // Refuse always uses the critical icon, whichever step stopped the start.
  EXPECT_EQ(dialogs_.messages[0].icon, Dialogs::Icon::kCritical);
}

TEST_F(ApplicationTest, ADebitToAFullAccountIsToldAndTheProgramCarriesOn) {
  MakeInstallation();
  MasterRecord master;
  ASSERT_TRUE(LoadMasterRecord(dir_.path(), &master).ok());
  // The last start was 8 May and today is 10 May, so catch-up covers the debit due on the 9th.
  master.lastStartYear = 2024;
  master.lastStartMonth = 5;
  master.lastStartDay = 8;
  master.debitCount = 1;
  master.debits[0].debitDay = 9;
  master.debits[0].majorItem = "住居費";
  master.debits[0].middleItem = "家賃";
  master.debits[0].amount = 80000;
  // The debit goes to the first account, whose entries live in AccountFileName(1).
  master.debits[0].destination = master.accountNames[0];
  master.debits[0].remainingCount = 3;
  ASSERT_TRUE(SaveMasterRecord(dir_.path(), master).ok());
  // The account already holds 999 entries and its end marker.
  std::vector<uint8_t> bytes(1000 * kAccountSlotSize, 0);
  AccountRecord entry;
  entry.date = "2024年5月1日";
  entry.majorItem = "食費";
  for (int i = 0; i < 999; ++i) EncodeAccountRecord(entry, &bytes[i * kAccountSlotSize]);
  EncodeAccountRecord(EndMarkerRecord(), &bytes[999 * kAccountSlotSize]);
  ASSERT_TRUE(ReplaceFile(dir_.path() / AccountFileName(1), bytes).ok());

  Application program(dialogs_, registry_, clock_);
  ASSERT_TRUE(program.StartUp(dir_.path(), 10));
  // No message box: the refusal is listed, with its reason, once the main window shows.
  EXPECT_TRUE(dialogs_.messages.empty());
  // Nothing was posted: the entry count and remainingCount stay as saved, while the display date
  // still moves to today.
  EXPECT_EQ(program.session().accountCounts[0], 999);
  EXPECT_EQ(program.session().DisplayDate, (Date{2024, 5, 10}));
  EXPECT_EQ(program.session().master.debits[0].remainingCount, 3)
      << "a skipped posting is not counted";
  // The main window appears only when the splash timer fires; 5 s bounds the wait.
  ASSERT_TRUE(QTest::qWaitFor([&] { return program.Window()->isVisible(); }, 5000));
  EXPECT_EQ(program.Splash(), nullptr);
  auto* listed = program.Window()->findChild<QWidget*>("KidouHikiotosi");
  ASSERT_NE(listed, nullptr);
  EXPECT_TRUE(listed->isVisible());
  auto* grid = listed->findChild<QTableWidget*>("Grid1");
  ASSERT_EQ(grid->rowCount(), 1);
  // Column 5 holds the outcome and column 6 the reason, which names the account file.
  EXPECT_EQ(grid->item(0, 5)->text(), QStringLiteral("引落できません"));
  EXPECT_TRUE(grid->item(0, 6)->text().contains(QString::fromStdString(AccountFileName(1))));
}

TEST_F(ApplicationTest, SplashFirstThenTheMainWindowWithTheMenuScreen) {
  UseJapaneseFont();
  Application program(dialogs_, registry_, clock_);
  // A subdirectory that does not exist yet makes this a new installation.
  ASSERT_TRUE(program.StartUp(dir_.path() / "new", 200));

  SplashScreen* splash = program.Splash();
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(splash->isVisible());
  EXPECT_EQ(splash->findChild<QLabel*>("lbl_ver")->text(), "Version 1.08");
  EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
  // Until the 200 ms timer fires, only the splash is on screen.
  EXPECT_FALSE(program.Window()->isVisible());
  SaveScreenshot(splash, "Form15");

  ASSERT_TRUE(QTest::qWaitFor([&] { return program.Window()->isVisible(); }, 5000));
  EXPECT_EQ(program.Splash(), nullptr);
  EXPECT_EQ(program.Window()->windowTitle(), "ミルボ for win95");
  EXPECT_EQ(program.Window()->centralWidget()->findChild<MenuScreen*>()->isVisible(), true);
  EXPECT_EQ(program.session().TodayDate, (Date{2024, 5, 10}));
  EXPECT_TRUE(log_.empty()) << "a new installation opens the menu screen only";
  EXPECT_TRUE(dialogs_.messages.empty());
  SaveScreenshot(program.Window(), "MDIForm1");
  // Switches to the third tab for a second screenshot.
  program.Window()->findChild<QTabWidget*>("SSTab1")->setCurrentIndex(2);
  SaveScreenshot(program.Window(), "MDIForm1_settings");
}

TEST_F(ApplicationTest, TheAnniversaryComesBeforeTheInitialScreen) {
  MakeInstallation();
  MasterRecord master;
  ASSERT_TRUE(LoadMasterRecord(dir_.path(), &master).ok());
  // initialScreen 1 makes the cash editor open at start, and showAnniversaries asks for the
  // start-up anniversary.
  master.initialScreen = 1;
  master.showAnniversaries = 1;
  master.windowTop = 900000;  // below any screen
  master.windowLeft = 60;
  ASSERT_TRUE(SaveMasterRecord(dir_.path(), master).ok());

  Application program(dialogs_, registry_, clock_);
  ASSERT_TRUE(program.StartUp(dir_.path(), 10));
  // The off-screen position is reset to 0, 0 when checked against the screen size.
  EXPECT_EQ(program.session().master.windowTop, 0);
  EXPECT_EQ(program.session().master.windowLeft, 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return program.Window()->isVisible(); }, 5000));
  // The anniversary runs before the initial screen opens.
  EXPECT_EQ(log_, (std::vector<std::string>{"today", "open 1"}));
  EXPECT_EQ(program.session().CurrentScreen, ScreenId::kCashEditor);

  bool ended = false;
  QObject::connect(&program, &Application::Ended, [&] { ended = true; });
  // Shut-down is synchronous: Ended has fired and the open screen has finished by the time close
  // returns.
  program.Window()->close();
  EXPECT_TRUE(ended);
  EXPECT_EQ(log_.back(), "finish 1");
}

// Another computer holds the folder: the user opens it read-only; the window says so, a setting
// that stores is refused with the reason, and shut-down writes nothing at all.
TEST_F(ApplicationTest, AFolderAnotherComputerUsesOpensReadOnlyWhenTheUserChoosesSo) {
  MakeInstallation();
  const std::string record =
      EncodeLockOwner(LockOwner{"another-pc", 4321, static_cast<int64_t>(std::time(nullptr)) - 600});
  WriteFileBytes(dir_.path() / kLockFileName, std::vector<uint8_t>(record.begin(), record.end()));
  // DirectoryFiles keeps the lock file, so the last check also shows the foreign lock is left as
  // it was.
  const auto before = DirectoryFiles(dir_.path());
  // Answers the one prompt with choice 1, opening read-only.
  dialogs_.promptAnswers = {1};

  Application program(dialogs_, registry_, clock_);
  ASSERT_TRUE(program.StartUp(dir_.path(), 10));
  ASSERT_EQ(dialogs_.prompts.size(), 1u);
  // rfind from position 0 checks that the prompt begins with the in-use text naming the other
  // host.
  EXPECT_EQ(dialogs_.prompts[0].message.rfind("使用中 (another-pc, 開始 ", 0), 0u);
  ASSERT_TRUE(QTest::qWaitFor([&] { return program.Window()->isVisible(); }, 5000));
  EXPECT_EQ(program.Window()->windowTitle(), "ミルボ for win95 [読み取り専用]");

  // The closing-day command would store a setting, so it is refused with exactly the text
  // ReadOnlyRefusal gives.
  program.Window()->Action(Command::kClosingDay)->trigger();
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text, ReadOnlyRefusal(program.session()));
  EXPECT_NE(dialogs_.messages[0].text.find("another-pc"), std::string::npos);

  bool ended = false;
  QObject::connect(&program, &Application::Ended, [&] { ended = true; });
  program.Window()->close();
  EXPECT_TRUE(ended);
  EXPECT_EQ(DirectoryFiles(dir_.path()), before);
}

}  // namespace
}  // namespace mirubo
