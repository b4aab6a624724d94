// The help screens, each opened from its menu in the running program, and the reminder window
// at start-up.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <utility>

#include "app/application.h"
#include "app/data_dir_lock.h"
#include "app/data_dir_open.h"
#include "app/main_window.h"
#include "app/main_window_model.h"
#include "app/qt_dialogs.h"
#include "app/screen_registry.h"
#include "session/clock.h"
#include "session/ledger_screen.h"
#include "session/session.h"
#include "session/window_placement.h"
#include "storage/master_file.h"
#include "storage/temp_dir_for_test.h"
#include "tools/anniversary_settings_model.h"
#include "tools/help_pages.h"

namespace mirubo {
namespace {

const Date kToday{2024, 5, 10};

std::pair<int, int> XY(QPoint p) { return {p.x(), p.y()}; }

// What a modal window looked like when it appeared.
struct SeenModal {
  QString name;
  QString title;
  QPoint topLeft;
  int buttons = 0;
  int activeButtons = 0;  // taking clicks or the focus
  int greyedButtons = 0;
  bool ledgerScreenOpen = false;
};

class HelpScreensTest : public ::testing::Test {
 protected:
  void StartUp(const std::function<void(MasterRecord&)>& settings = {}) {
    {
      DataDirLock lock;
      ASSERT_TRUE(OpenDataDir(dir_.path(), kToday, &lock).ok());
      MasterRecord master;
      ASSERT_TRUE(LoadMasterRecord(dir_.path(), &master).ok());
      master.showAnniversaries = 0;
      master.initialScreen = 0;
      if (settings) settings(master);
      ASSERT_TRUE(SaveMasterRecord(dir_.path(), master).ok());
    }
    RegisterBuiltScreens(registry_);
    program_ = std::make_unique<Application>(dialogs_, registry_, clock_);
    dialogs_.SetContext(&program_->Window()->Context());
    // Every modal window that appears is looked at and closed as its close box would.
    catcher_.setInterval(20);
    QObject::connect(&catcher_, &QTimer::timeout, [this] { Catch(); });
    catcher_.start();
    ASSERT_TRUE(program_->StartUp(dir_.path(), 10));
    window_ = program_->Window();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->isVisible(); }, 5000));
  }

  void Catch() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    // Under a window manager a window is looked at once it has been framed and has settled.
    if (modal != settling_) {
      settling_ = modal;
      appeared_.start();
    }
    if (!appeared_.hasExpired(SettleMilliseconds())) return;
    settling_ = nullptr;
    SeenModal seen{modal->objectName(), modal->windowTitle(), modal->frameGeometry().topLeft()};
    for (QAbstractButton* button : modal->findChildren<QAbstractButton*>()) {
      ++seen.buttons;
      // A copy is drawn enabled (in colour) but takes no click and no focus.
      if (!button->isEnabled()) ++seen.greyedButtons;
      if (!button->testAttribute(Qt::WA_TransparentForMouseEvents) ||
          button->focusPolicy() != Qt::NoFocus) {
        ++seen.activeButtons;
      }
    }
    seen.ledgerScreenOpen = window_ != nullptr && window_->OpenScreen() != nullptr;
    seen_.push_back(seen);
    modal->close();
    // A window without a close box (the budget screen) closes only by its own button.
    if (auto* dialog = qobject_cast<QDialog*>(modal); dialog != nullptr && dialog->isVisible()) {
      dialog->done(QDialog::Rejected);
    }
  }

  QAction* MenuItem(const char* name) {
    auto* action = window_->ShownMenuBar()->findChild<QAction*>(name);
    if (action == nullptr) {
      for (QAction* top : window_->ShownMenuBar()->actions()) {
        if (top->objectName() == name) action = top;
      }
    }
    EXPECT_NE(action, nullptr) << name;
    return action;
  }

  // Triggers `item` and returns the one modal window it opened.
  SeenModal Open(QAction* item) {
    seen_.clear();
    EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
    item->trigger();
    EXPECT_EQ(seen_.size(), 1u) << item->text().toStdString();
    return seen_.empty() ? SeenModal{} : seen_.front();
  }

  void ExpectHelp(const SeenModal& seen, HelpScreen screen) {
    const HelpPage& page = HelpPageOf(screen);
    SCOPED_TRACE(page.name);
    EXPECT_EQ(seen.name, page.name);
    EXPECT_EQ(seen.title, page.caption);
    EXPECT_EQ(seen.topLeft, window_->frameGeometry().topLeft());
    int buttons = 0;
    for (const HelpSection& section : page.sections) buttons += section.buttons.size();
    EXPECT_EQ(seen.buttons, buttons);
    EXPECT_EQ(seen.activeButtons, 0) << "the buttons shown do nothing";
    EXPECT_EQ(seen.greyedButtons, 0) << "the buttons shown look as they do on their screen";
  }

  // Time for a window manager to frame a window and for the program to put it in its place;
  // none without a window manager.
  static int SettleMilliseconds() {
    return QGuiApplication::platformName() == QStringLiteral("xcb") ? 1500 : 0;
  }

  TempDir dir_;
  QtDialogs dialogs_;
  ScreenRegistry registry_;
  FixedClock clock_{kToday};
  std::unique_ptr<Application> program_;
  MainWindow* window_ = nullptr;
  QTimer catcher_;
  std::vector<SeenModal> seen_;
  QWidget* settling_ = nullptr;
  QElapsedTimer appeared_;
};

TEST_F(HelpScreensTest, MenuHelpFromTheMainWindowFollowsItWhenMoved) {
  StartUp();
  const QPoint moved = window_->frameGeometry().topLeft() + QPoint(40, 30);
  window_->move(moved);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window_->frameGeometry().topLeft() == moved; }, 5000));
  ExpectHelp(Open(window_->Action(Command::kMenuHelp)), HelpScreen::kMenu);
}

TEST_F(HelpScreensTest, CashEditorHelps) {
  StartUp();
  window_->RunCommand(Command::kCashEdit);
  ASSERT_NE(window_->OpenScreen(), nullptr);
  ExpectHelp(Open(MenuItem("mnu_help_1")), HelpScreen::kCashEditor);
}

TEST_F(HelpScreensTest, MemoHelp) {
  StartUp();
  window_->RunCommand(Command::kCashEdit);
  ExpectHelp(Open(MenuItem("mnu_help_memo")), HelpScreen::kMemo);
}

TEST_F(HelpScreensTest, ClipboardHelp) {
  StartUp();
  window_->RunCommand(Command::kCashEdit);
  ExpectHelp(Open(MenuItem("mnu_help_clicp")), HelpScreen::kClipboard);
}

// On a screen with one help screen, "ﾍﾙﾌﾟ(&H)" is a command of the menu bar: Alt+H, typed where
// the screen's typing starts, shows the help at once, with no drop-down to choose from.
TEST_F(HelpScreensTest, AltHShowsTheOneHelpOfAScreenAtOnce) {
  const struct {
    Command command;
    HelpScreen help;
  } cases[] = {
      {Command::kAccountEdit, HelpScreen::kAccountEditor},
      {Command::kCardDebits, HelpScreen::kCardDebits},
      {Command::kAutoDebits, HelpScreen::kAutoDebits},
      {Command::kCashView, HelpScreen::kCashViewer},
  };
  StartUp();
  for (const auto& c : cases) {
    SCOPED_TRACE(InfoOf(c.command).caption);
    window_->activateWindow();  // the help shown before has closed
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
    window_->RunCommand(c.command);
    QWidget* screen = window_->OpenScreen();
    ASSERT_NE(screen, nullptr);
    QAction* help = MenuItem("mnu_help");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->menu(), nullptr) << "a drop-down instead of a command";
    ASSERT_TRUE(QTest::qWaitFor([screen] {
      QWidget* focus = QApplication::focusWidget();
      return focus != nullptr && screen->isAncestorOf(focus);
    }));
    seen_.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_H, Qt::AltModifier);
    if (QWidget* popup = QApplication::activePopupWidget()) {
      ADD_FAILURE() << "Alt+H opened a drop-down";
      popup->close();
    }
    ASSERT_EQ(seen_.size(), 1u);
    ExpectHelp(seen_.front(), c.help);
  }
}

// Every fixed window puts its frame, title bar included, at its stored place: the main window at
// Windows_Top and Windows_Left, the help screens, the settings dialogs, the reminder window and
// the budget screen at the main window frame's corner and their offsets from it (in twips), the
// graph settings at their own stored place. Run under a window manager (window_places_test.sh),
// which frames a window only once it is shown, this catches a window whose inside instead of
// its frame stands at the place.
TEST_F(HelpScreensTest, EveryFixedWindowStandsAtItsStoredPlace) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
    GTEST_SKIP() << "needs a window manager on an X display (tests/app/window_places_test.sh)";
  }
  StartUp([](MasterRecord& master) {
    master.windowTop = 450;
    master.windowLeft = 600;
    master.graphSettingsTop = 1500;
    master.graphSettingsLeft = 2250;
  });
  const auto px = [this](int twips) { return TwipsToPixels(window_, twips); };
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return window_->frameGeometry().topLeft() == QPoint(px(600), px(450)); }, 5000))
      << "main window frame at " << window_->frameGeometry().x() << ","
      << window_->frameGeometry().y();

  // The window `open` shows, modal or not, once it has settled.
  const auto place_of = [this](const char* name, const std::function<void()>& open) {
    seen_.clear();
    open();
    if (!seen_.empty()) return seen_.front();
    QWidget* shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() == name && w->isVisible()) shown = w;
    }
    if (shown == nullptr) return SeenModal{};
    QTest::qWait(SettleMilliseconds());
    SeenModal seen{shown->objectName(), shown->windowTitle(), shown->frameGeometry().topLeft()};
    shown->close();
    return seen;
  };
  const auto expect_at = [&](const char* name, const std::function<void()>& open, int downTwips,
                             int rightTwips) {
    SCOPED_TRACE(name);
    const QPoint corner = window_->frameGeometry().topLeft();
    const SeenModal seen = place_of(name, open);
    EXPECT_EQ(seen.name, name);
    EXPECT_EQ(XY(seen.topLeft), XY(corner + QPoint(px(rightTwips), px(downTwips))));
  };
  const auto command = [this](Command c) { return [this, c] { window_->RunCommand(c); }; };
  const auto menu_item = [this](const char* name) {
    return [this, name] {
      if (QAction* item = MenuItem(name)) item->trigger();
    };
  };

  const struct {
    Command command;
    const char* name;
    int downTwips, rightTwips;
  } dialogs[] = {
      {Command::kMenuHelp, "HELP_menu", 0, 0},
      {Command::kVersion, "Form14", 1230, 3000},
      {Command::kInitialScreen, "Form_Syoki", 1500, 3000},
      {Command::kMajorItems, "Form3", 0, 0},
      {Command::kMiddleItems, "Form4", 600, 950},
      {Command::kClosingDay, "Form6", 1700, 2300},
      {Command::kAccountNames, "Form9", 1290, 1350},
      {Command::kCardNames, "Form12", 510, 2000},
      {Command::kAnniversarySettings, "today_setutei", 0,
       AnniversarySettingsModel::kLeftOffsetTwips},
      {Command::kAnniversaryView, "today", 0, 0},
  };
  for (const auto& d : dialogs) expect_at(d.name, command(d.command), d.downTwips, d.rightTwips);

  const struct {
    Command screen;
    const char* item;
    const char* name;
  } helps[] = {
      {Command::kCashEdit, "mnu_help_1", "Help_1"},
      {Command::kCashEdit, "mnu_help_memo", "Help_MEMO"},
      {Command::kCashEdit, "mnu_help_clicp", "CLICP_HELP"},
      {Command::kAccountEdit, "mnu_help", "HELP_8"},
      {Command::kCashView, "mnu_help", "HELP_10"},
      {Command::kAutoDebits, "mnu_help", "HELP_11"},
      {Command::kCardDebits, "mnu_help", "HELP_13"},
      {Command::kGraph, "mnu_yosan", "YOSAN"},
  };
  for (const auto& h : helps) {
    window_->RunCommand(h.screen);
    // A screen may grow the main window and move it back onto the screen; the help window is
    // placed from the frame where the window manager has put it.
    QTest::qWait(SettleMilliseconds());
    expect_at(h.name, menu_item(h.item), 0, 0);
  }

  SCOPED_TRACE("graph_setutei");
  const SeenModal settings = place_of("graph_setutei", menu_item("mnu_setutei"));
  EXPECT_EQ(settings.name, "graph_setutei");
  EXPECT_EQ(XY(settings.topLeft), XY(QPoint(px(2250), px(1500))));
}

TEST_F(HelpScreensTest, MenuHelpShowsEveryToolbarButton) {
  std::vector<Command> pictures;
  for (const HelpSection& section : HelpPageOf(HelpScreen::kMenu).sections) {
    for (const HelpButton& button : section.buttons) {
      ASSERT_TRUE(button.command) << button.text;
      EXPECT_EQ(button.text, InfoOf(*button.command).caption);
      pictures.push_back(*button.command);
    }
  }
  std::vector<Command> toolbar;
  for (const ToolbarButtonInfo& button : ToolbarButtons()) toolbar.push_back(button.command);
  EXPECT_EQ(pictures, toolbar);
}

// Every page ends with the keys of its screen; a ledger page names the keys its entry takes.
TEST(HelpPagesTest, EveryPageListsTheKeysOfItsScreen) {
  struct Case {
    HelpScreen screen;
    std::vector<const char*> keys;
  };
  const std::vector<Case> cases = {
      {HelpScreen::kCashEditor, {"Enter", "Esc", "F2", "F8", "Ctrl+←", "Ctrl+→", "Ctrl+D"}},
      {HelpScreen::kAccountEditor, {"Enter", "Esc", "F3"}},
      {HelpScreen::kAutoDebits, {"Enter", "Esc", "F8"}},
      {HelpScreen::kCardDebits, {"Enter", "Esc", "F7"}},
      {HelpScreen::kCashViewer, {"Enter", "F5"}},
      {HelpScreen::kClipboard, {"Enter"}},
      {HelpScreen::kMemo, {"Enter", "Ctrl+←"}},
      {HelpScreen::kMenu, {"Enter", "Tab", "F2"}},
  };
  ASSERT_EQ(cases.size(), AllHelpPages().size());
  for (const Case& c : cases) {
    const HelpPage& page = HelpPageOf(c.screen);
    SCOPED_TRACE(page.name);
    ASSERT_FALSE(page.sections.empty());
    const HelpSection& keys = page.sections.back();
    EXPECT_EQ(keys.heading, "キー操作");
    for (const char* key : c.keys) EXPECT_NE(keys.text.find(key), std::string::npos) << key;
  }
}

TEST_F(HelpScreensTest, ReminderWindowComesBeforeTheInitialScreen) {
  StartUp([](MasterRecord& master) {
    master.showAnniversaries = 1;
    master.initialScreen = 1;
  });
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].name, "today");
  EXPECT_FALSE(seen_[0].ledgerScreenOpen);
  ASSERT_NE(window_->OpenScreen(), nullptr);
  EXPECT_EQ(window_->OpenScreen()->objectName(), "Form1");
}

TEST_F(HelpScreensTest, EveryCommandHasItsScreen) {
  StartUp();
  for (const CommandInfo& info : AllCommands()) {
    EXPECT_TRUE(window_->Action(info.command)->isEnabled()) << info.caption;
  }
}

}  // namespace
}  // namespace mirubo
