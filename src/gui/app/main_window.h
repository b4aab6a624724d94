#pragma once

#include <QMainWindow>
#include <map>

#include "app/main_window_model.h"
#include "session/screen_context.h"

class QAction;
class QDragEnterEvent;
class QDropEvent;
class QMenuBar;
class QStackedWidget;
class QToolButton;

namespace mirubo {

class Dialogs;
class LedgerScreen;
class MenuScreen;
class ScreenRegistry;
struct Session;

// `MDIForm1` "ミルボ for win95": the frame of the program. Its menu bar, the picture toolbar
// `Toolbar1` and the menu screen run the commands; ledger screens fill the frame one at a time,
// their menu bars standing in for the frame's own while they are open.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  MainWindow(Session& session, Dialogs& dialogs, const ScreenRegistry& registry,
             QWidget* parent = nullptr);

  ScreenContext& Context() { return context_; }
  MenuScreen* Menu() const { return menuScreen_; }
  // The open ledger screen, or null while the menu screen shows.
  LedgerScreen* OpenScreen() const { return screen_; }
  QAction* Action(Command command) const { return actions_.at(command); }
  QMenuBar* MainMenuBar() const { return mainMenuBar_; }
  // The menu bar now shown: the frame's own or the open ledger screen's.
  QMenuBar* ShownMenuBar() const;
  // Toolbar button `button` (0 to 13), object name "Toolbar1_" and the number.
  QToolButton* ToolbarButton(int button) const { return toolbarButtons_.at(button); }

  // Start-up, when the splash timer fires: places the frame at the saved position with its
  // opening size.
  void PlaceAtStartUp();
  // Start-up, after the splash has closed: shows the frame (minimised when `Icon` is set) with the
  // menu screen, the anniversary screen when it is switched on, then the initial screen.
  void ShowAtStartUp();

  // Runs `command` (also ScreenContext::runCommand); a command that is not built does nothing.
  // After a dialog the user confirmed, the open ledger screen shows what it changed.
  void RunCommand(Command command);
  // Opens help screen `screen` (ScreenContext::showHelp) when it is built.
  void ShowHelp(HelpScreen screen);
  // Opens ledger screen `screen` (its ScreenId) in place of the open one.
  void OpenLedgerScreen(ScreenId screen);
  // Shut-down: closes the open ledger screen (it saves), stores the frame's position unless it is
  // minimised, writes every file and signals Ended. When the files cannot be written and the user
  // chooses to stay, the program goes on with the menu screen.
  void Exit();
  bool HasEnded() const { return ended_; }

 signals:
  // Shut-down has written everything; the program ends.
  void Ended();

 protected:
  void closeEvent(QCloseEvent* event) override;
  // A statement file dropped on the frame opens the import's preview on it.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreateActions();
  // "元に戻す" and "やり直し" in a menu bar's 編集 menu, made when the bar has none.
  void AddStepActions(QMenuBar* bar);
  // Ctrl+Z / Ctrl+Y: the open screen saves and closes, the step is taken, and the screen opens
  // again on what the files now hold.
  void StepThroughHistory(UndoDirection direction);
  void UpdateStepActions();
  void CreateMenus();
  void CreateToolbar();
  void UpdateActions();
  bool Available(Command command) const;
  void OnToolbarButton(const ToolbarButtonInfo& button);
  // Closes the open ledger screen; *next is the ledger screen to show next (0: none). False, with
  // nothing closed, when the screen could not save what it holds.
  bool CloseLedgerScreen(CloseWay way, ScreenId* next = nullptr);
  void BackToMenu();
  // Ledger screens place their controls at fixed points: when the frame is smaller than the
  // opened screen needs, it grows (never beyond the screen's available area) so nothing is cut.
  void GrowToShow(QWidget* screen);
  // Returns whether everything was written (else the user chose to stay).
  bool SaveAll();

  Session& session_;
  Dialogs& dialogs_;
  const ScreenRegistry& registry_;
  MainWindowModel model_;
  ScreenContext context_;

  QStackedWidget* menuBars_ = nullptr;
  QMenuBar* mainMenuBar_ = nullptr;
  QStackedWidget* screens_ = nullptr;
  MenuScreen* menuScreen_ = nullptr;
  LedgerScreen* screen_ = nullptr;
  QMenuBar* screenMenuBar_ = nullptr;
  std::map<Command, QAction*> actions_;
  QAction* undoAction_ = nullptr;
  QAction* redoAction_ = nullptr;
  std::map<int, QToolButton*> toolbarButtons_;
  // The frame's size before the open ledger screen made it grow; invalid while no screen is open.
  QSize sizeBeforeGrowth_;
  QSize sizeGrown_;  // the size it grew to
  bool ended_ = false;
  bool exiting_ = false;  // shut-down is asking the user; close events wait for the answer
};

}  // namespace mirubo
