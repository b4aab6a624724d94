// The main window's binding: menus, toolbar, the one-ledger-screen rule, shut-down.
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <vector>

#include "app/menu_screen.h"
#include "app/screen_registry.h"
#include "session/recording_screen.h"
#include "session/scripted_dialogs.h"
#include "session/session.h"
#include "storage/master_file.h"
#include "storage/temp_dir_for_test.h"

namespace mirubo {
namespace {

// Three ledger screens and three dialogs are registered. Every other command has no entry in
// `registry_`, so `Available` reports it as not built, which is what the disabled-command test
// relies on.
class MainWindowTest : public ::testing::Test {
 protected:
  // `dataDir` points at the temporary directory, so the shut-down tests write a real master file
  // there and can read it back. The card-names dialog returns false, like a dialog closed without
  // OK, so `RunCommand` does not pass a change to the open screen.
  MainWindowTest() {
    session_.dataDir = dir_.path();
    for (ScreenId id : {ScreenId::kCashEditor, ScreenId::kCashViewer, ScreenId::kGraph}) {
      registry_.RegisterScreen(id, [this, id](ScreenContext&, QWidget* parent) {
        return new RecordingScreen(id, &log_, parent);
      });
    }
    registry_.RegisterDialog(Command::kMajorItems, [this](ScreenContext&) {
      log_.push_back("Form3");
      return true;
    });
    registry_.RegisterDialog(Command::kAccountNames, [this](ScreenContext&) {
      log_.push_back("Form9");
      return true;
    });
    // Closed without OK: nothing changed.
    registry_.RegisterDialog(Command::kCardNames, [this](ScreenContext&) {
      log_.push_back("card names");
      return false;
    });
  }

  RecordingScreen* Open() const { return static_cast<RecordingScreen*>(window_->OpenScreen()); }
  // Closed screens are removed with `deleteLater`, so they stay children of the window until the
  // deferred deletes are run here. Without this step, a replaced screen would still be counted.
  int LiveScreens() {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return static_cast<int>(window_->findChildren<RecordingScreen*>().size());
  }

  TempDir dir_;
  Session session_;
  ScriptedDialogs dialogs_;
  ScreenRegistry registry_;
  std::vector<std::string> log_;
  std::unique_ptr<MainWindow> window_;

  // The window is built on demand, so a test can set `session_` fields (position, data directory)
  // before the window reads them.
  void Make() { window_ = std::make_unique<MainWindow>(session_, dialogs_, registry_); }
};

TEST_F(MainWindowTest, MenusHoldTheCommandsInOrder) {
  Make();
  std::vector<QString> menus;
  for (QAction* action : window_->MainMenuBar()->actions()) menus.push_back(action->text());
  EXPECT_EQ(menus,
            (std::vector<QString>{"編集(&E)", "表示(&V)", "設定(&S)", "ﾍﾙﾌﾟ(&H)", "終了(&X)"}));

  // Menus are picked by their place in the bar, and separators are listed as "-".
  auto items = [&](int menu) {
    std::vector<QString> texts;
    for (QAction* action : window_->MainMenuBar()->actions()[menu]->menu()->actions()) {
      texts.push_back(action->isSeparator() ? "-" : action->text());
    }
    return texts;
  };
  EXPECT_EQ(items(1), (std::vector<QString>{"残高表示", "現金データの表示", "ミルボグラフ表示",
                                            "今日は何の日の表示"}));
  EXPECT_EQ(items(2), (std::vector<QString>{"大項目の設定", "中項目の設定", "月度締切日の設定",
                                            "口座名の設定", "クレジットカード名の設定",
                                            "クレジットカード引落の設定", "自動引落の設定",
                                            "初期表示画面の設定", "今日は何の日の設定",
                                            "起動時アイコン状態にする", "電卓の設定", "表示倍率の設定"}));
  EXPECT_EQ(items(3), (std::vector<QString>{"ミルボメニューヘルプ", "-", "バージョン情報"}));
}

// One rule covers every way in: the action, the toolbar button and the menu-screen picture of an
// unregistered command are all disabled.
TEST_F(MainWindowTest, CommandsWithoutAScreenAreDisabledEverywhere) {
  Make();
  EXPECT_TRUE(window_->Action(Command::kCashEdit)->isEnabled());
  EXPECT_TRUE(window_->Action(Command::kMajorItems)->isEnabled());
  EXPECT_TRUE(window_->Action(Command::kExit)->isEnabled());
  EXPECT_FALSE(window_->Action(Command::kAccountEdit)->isEnabled());
  EXPECT_FALSE(window_->Action(Command::kMenuHelp)->isEnabled());
  EXPECT_FALSE(window_->ToolbarButton(1)->isEnabled());  // 口座データの編集
  EXPECT_TRUE(window_->ToolbarButton(0)->isEnabled());
  EXPECT_FALSE(window_->Menu()->Picture(Command::kAutoDebits)->isEnabled());
  EXPECT_TRUE(window_->Menu()->Picture(Command::kCashView)->isEnabled());

  // Even when the action is triggered, `RunCommand` returns early for an unavailable command, so
  // no screen opens.
  window_->Action(Command::kAccountEdit)->trigger();
  EXPECT_EQ(window_->OpenScreen(), nullptr);
}

// Buttons are sorted by their x position, so the expected list is the left-to-right order; button
// 7 stands between 1 and 2.
TEST_F(MainWindowTest, ToolbarButtonsStandInTheirOrder) {
  Make();
  std::vector<std::pair<int, int>> placed;  // x, button
  for (int button = 0; button < 14; ++button) {
    placed.emplace_back(window_->ToolbarButton(button)->x(), button);
  }
  std::sort(placed.begin(), placed.end());
  std::vector<int> order;
  for (const auto& [x, button] : placed) order.push_back(button);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 7, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13}));
  EXPECT_FALSE(window_->ToolbarButton(0)->icon().isNull());
}

// The log shows the replaced screen's finish comes before the new screen is built. The screen's
// own bar takes the frame's place, with the steps' 編集 inserted before ﾒﾆｭｰへ戻る.
TEST_F(MainWindowTest, OneLedgerScreenAtATimeWithItsMenuBar) {
  Make();
  window_->show();
  QTest::mouseClick(window_->ToolbarButton(0), Qt::LeftButton);
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(session_.CurrentScreen, ScreenId::kCashEditor);
  EXPECT_EQ(window_->ShownMenuBar()->objectName(), "screen1_menu");
  // The steps' 編集 stands before the commands that end a screen's bar.
  std::vector<QString> menus;
  for (QAction* action : window_->ShownMenuBar()->actions()) menus.push_back(action->text());
  EXPECT_EQ(menus, (std::vector<QString>{"編集(&E)", "ﾒﾆｭｰへ戻る(&B)", "終了(&X)"}));

  QTest::mouseClick(window_->ToolbarButton(2), Qt::LeftButton);  // the viewer replaces it
  EXPECT_EQ(session_.CurrentScreen, ScreenId::kCashViewer);
  EXPECT_EQ(LiveScreens(), 1);
  EXPECT_EQ(log_, (std::vector<std::string>{"open 1", "finish 1", "open 6"}));

  // `Back` goes through `BackToMenu`. With no next screen, the frame's own bar and the menu screen
  // come back, and the closed screen is gone once deferred deletes run.
  Open()->Back();
  EXPECT_EQ(window_->OpenScreen(), nullptr);
  EXPECT_EQ(session_.CurrentScreen, ScreenId::kNone);
  EXPECT_EQ(window_->ShownMenuBar(), window_->MainMenuBar());
  EXPECT_EQ(LiveScreens(), 0);
}

TEST_F(MainWindowTest, TheEditorOpenedFromTheViewerReturnsToIt) {
  Make();
  window_->Menu()->Picture(Command::kCashView)->click();
  // The flag is set here by hand, so that closing the editor makes the model name the viewer as
  // the next screen.
  session_.OpenedFromViewer = true;
  Open()->Open(ScreenId::kCashEditor);
  EXPECT_EQ(session_.CurrentScreen, ScreenId::kCashEditor);
  EXPECT_EQ(LiveScreens(), 1);

  Open()->Back();
  EXPECT_EQ(session_.CurrentScreen, ScreenId::kCashViewer);
  EXPECT_TRUE(session_.OpenedFromViewer) << "the viewer takes the flag to keep the editor's day";
}

// Buttons 5 and 8 run dialogs over the editor. Each confirmed dialog is followed by that screen's
// refresh entry ("categories 1", "account names 1"). The card-names dialog, returning false, adds
// no refresh entry.
TEST_F(MainWindowTest, SettingsOverTheEditorRefreshItsLists) {
  Make();
  window_->ToolbarButton(0)->click();
  window_->ToolbarButton(5)->click();  // does not replace the editor
  window_->ToolbarButton(8)->click();
  window_->Action(Command::kCardNames)->trigger();
  window_->Context().runCommand(Command::kMajorItems);  // the editor's own settings menu
  EXPECT_EQ(log_,
            (std::vector<std::string>{"open 1", "Form3", "categories 1", "Form9", "account names 1",
                                      "card names", "Form3", "categories 1"}));
  EXPECT_EQ(session_.CurrentScreen, ScreenId::kCashEditor);
}

// The tick follows `startMinimised` in the master record, not the action's own toggling.
TEST_F(MainWindowTest, IconItemTicksWithTheSetting) {
  Make();
  QAction* icon = window_->Action(Command::kIconAtStartup);
  icon->trigger();
  EXPECT_TRUE(icon->isChecked());
  EXPECT_EQ(session_.master.startMinimised, 1);
  icon->trigger();
  EXPECT_FALSE(icon->isChecked());
  EXPECT_EQ(session_.master.startMinimised, 0);
}

// The saved place is in twips, 15 per pixel here: a move to x 30 is stored as 450. "finish 1"
// being last shows the screen was finished before the save. An empty message list shows no dialog
// was needed.
TEST_F(MainWindowTest, ExitFromAScreenClosesItThenSavesEverything) {
  Make();
  window_->move(30, 20);
  window_->show();
  window_->ToolbarButton(0)->click();
  bool ended = false;
  QObject::connect(window_.get(), &MainWindow::Ended, [&] { ended = true; });
  Open()->Exit();

  EXPECT_TRUE(ended);
  EXPECT_EQ(log_.back(), "finish 1");
  MasterRecord saved;
  ASSERT_TRUE(LoadMasterRecord(dir_.path(), &saved).ok());
  EXPECT_EQ(saved.windowLeft, 30 * 15);
  EXPECT_EQ(saved.windowTop, 20 * 15);
  EXPECT_TRUE(dialogs_.messages.empty());
}

// A screen that cannot write what it holds stays open, whichever way it was to close, and the
// program does not end; once it can, each way goes on.
TEST_F(MainWindowTest, AScreenThatCannotSaveStaysOpenAndKeepsTheProgram) {
  // With `unsaved` set, the screen's finish fails. Going back, being replaced and closing the
  // window each leave the same screen open. `close` returns false because `closeEvent` ignores the
  // event until `Ended` has been emitted.
  Make();
  window_->show();
  bool ended = false;
  QObject::connect(window_.get(), &MainWindow::Ended, [&] { ended = true; });
  window_->ToolbarButton(0)->click();
  RecordingScreen* screen = Open();
  ASSERT_NE(screen, nullptr);
  screen->unsaved = true;
  screen->Back();
  window_->ToolbarButton(2)->click();  // another screen in its place
  EXPECT_FALSE(window_->close());
  EXPECT_EQ(Open(), screen);
  EXPECT_EQ(LiveScreens(), 1);
  EXPECT_FALSE(ended);
  EXPECT_FALSE(window_->HasEnded());

  // Once the screen can finish, the same `close` ends the program, and the screen's finish is the
  // last thing logged.
  screen->unsaved = false;
  EXPECT_TRUE(window_->close());
  EXPECT_TRUE(ended);
  EXPECT_EQ(log_.back(), "finish 1");
}

// While the window is minimised, `SaveAll` skips the position, so the stored 1200 and 450 survive
// the move to 300, 300.
TEST_F(MainWindowTest, ExitWhileMinimisedKeepsTheSavedPosition) {
  session_.master.windowTop = 1200;
  session_.master.windowLeft = 450;
  Make();
  window_->move(300, 300);
  window_->showMinimized();
  window_->Action(Command::kExit)->trigger();
  MasterRecord saved;
  ASSERT_TRUE(LoadMasterRecord(dir_.path(), &saved).ok());
  EXPECT_EQ(saved.windowTop, 1200);
  EXPECT_EQ(saved.windowLeft, 450);
}

// A data directory that does not exist makes the save fail. The scripted dialogs answer "stay" to
// the one critical message, so the window remains visible and open.
TEST_F(MainWindowTest, AFailedSaveIsReportedAndTheProgramStaysUntilEverythingIsSaved) {
  session_.dataDir = dir_.path() / "gone";
  Make();
  window_->show();
  bool ended = false;
  QObject::connect(window_.get(), &MainWindow::Ended, [&] { ended = true; });
  EXPECT_FALSE(window_->close());  // answered "stay"
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].icon, Dialogs::Icon::kCritical);
  EXPECT_FALSE(ended);
  EXPECT_FALSE(window_->HasEnded());
  EXPECT_TRUE(window_->isVisible());

  // With the directory now present, the second close writes everything without a further message
  // and ends the program.
  std::filesystem::create_directory(session_.dataDir);
  EXPECT_TRUE(window_->close());
  EXPECT_TRUE(ended);
  EXPECT_EQ(dialogs_.messages.size(), 1u);
}

}  // namespace
}  // namespace mirubo
