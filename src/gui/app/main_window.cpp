#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "app/menu_screen.h"
#include "app/pictures.h"
#include "app/screen_registry.h"
#include "app/startup.h"
#include "import/import_dialog.h"
#include "session/dialogs.h"
#include "session/ledger_screen.h"
#include "session/session.h"
#include "session/window_placement.h"
#include "session/window_position.h"

namespace mirubo {

MainWindow::MainWindow(Session& session, Dialogs& dialogs, const ScreenRegistry& registry,
                       QWidget* parent)
    : QMainWindow(parent),
      session_(session),
      dialogs_(dialogs),
      registry_(registry),
      model_(session),
      context_{session, dialogs, this, [this](Command command) { RunCommand(command); },
               [this](HelpScreen screen) { ShowHelp(screen); }} {
  setObjectName("MDIForm1");
  setWindowTitle(kProgramTitle);
  setWindowIcon(ProgramIcon());

  CreateActions();
  CreateMenus();
  CreateToolbar();

  menuScreen_ = new MenuScreen;
  connect(menuScreen_, &MenuScreen::CommandClicked, this, &MainWindow::RunCommand);
  screens_ = new QStackedWidget;
  screens_->addWidget(menuScreen_);
  setCentralWidget(screens_);

  UpdateActions();
  resize(TwipsSize(this, kMainWindowWidthTwips, kMainWindowHeightTwips));
  setAcceptDrops(true);
}

namespace {
// The one local file `data` carries, else an empty text.
QString DroppedFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return QString();
  const QUrl url = data->urls().front();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}
}  // namespace

// Only over the menu screen, as the menu item: an open ledger screen holds lines it writes back.
void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (screen_ == nullptr && !DroppedFile(event->mimeData()).isEmpty()) {
    event->acceptProposedAction();
  }
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QString file = DroppedFile(event->mimeData());
  if (screen_ != nullptr || file.isEmpty()) return;
  event->acceptProposedAction();
  // The preview is modal: it opens once the drop has finished.
  QTimer::singleShot(0, this, [this, file] { RunImportFile(context_, file); });
}

void MainWindow::CreateActions() {
  for (const CommandInfo& info : AllCommands()) {
    auto* action = new QAction(info.caption, this);
    action->setObjectName(info.name);
    const Command command = info.command;
    if (command == Command::kIconAtStartup) action->setCheckable(true);
    connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    actions_[command] = action;
  }
  // "検索" answers Ctrl+F in the frame and in every ledger screen it holds.
  QAction* search = actions_.at(Command::kSearch);
  search->setShortcut(QKeySequence::Find);
  search->setShortcutContext(Qt::WindowShortcut);
  addAction(search);

  // So do Ctrl+Z and Ctrl+Y (and Ctrl+Shift+Z); a text box being typed in keeps them for its own
  // typing.
  undoAction_ = new QAction(QString::fromStdString(UndoMenuText(std::nullopt)), this);
  undoAction_->setObjectName("mnu_undo");
  undoAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  redoAction_ = new QAction(QString::fromStdString(RedoMenuText(std::nullopt)), this);
  redoAction_->setObjectName("mnu_redo");
  redoAction_->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  for (QAction* step : {undoAction_, redoAction_}) {
    step->setShortcutContext(Qt::WindowShortcut);
    addAction(step);
  }
  connect(undoAction_, &QAction::triggered, this,
          [this] { StepThroughHistory(UndoDirection::kUndo); });
  connect(redoAction_, &QAction::triggered, this,
          [this] { StepThroughHistory(UndoDirection::kRedo); });
}

void MainWindow::AddStepActions(QMenuBar* bar) {
  QMenu* edit = nullptr;
  // A new 編集 stands before the commands that end the bar: ﾍﾙﾌﾟ (a screen's is a command of the
  // bar, the frame's a menu), else ﾒﾆｭｰへ戻る.
  QAction* before = nullptr;
  for (QAction* item : bar->actions()) {
    if (before == nullptr && (item->text().startsWith(QStringLiteral("ﾍﾙﾌﾟ")) ||
                              item->text().startsWith(QStringLiteral("ﾒﾆｭｰへ戻る")))) {
      before = item;
    }
    if (item->menu() != nullptr && item->text().startsWith(QStringLiteral("編集"))) {
      edit = item->menu();
    }
  }
  if (edit == nullptr) {
    edit = new QMenu(QStringLiteral("編集(&E)"), bar);
    edit->setObjectName("mnu_edit_steps");
    bar->insertMenu(before, edit);
  } else {
    edit->addSeparator();
  }
  edit->addAction(undoAction_);
  edit->addAction(redoAction_);
  connect(edit, &QMenu::aboutToShow, this, &MainWindow::UpdateStepActions);
}

void MainWindow::UpdateStepActions() {
  // The history is read once for both items.
  const UndoMenuNames names = model_.StepNames();
  for (const auto& [action, direction] : {std::pair{undoAction_, UndoDirection::kUndo},
                                          std::pair{redoAction_, UndoDirection::kRedo}}) {
    const MainWindowModel::StepMenuItem item = model_.StepMenu(direction, names);
    action->setText(QString::fromStdString(item.text));
    action->setEnabled(item.enabled);
  }
}

void MainWindow::StepThroughHistory(UndoDirection direction) {
  if (ended_ || exiting_) return;
  // What the open screen holds is written first: it may be the very step to take back.
  const ScreenId shown = screen_ != nullptr ? session_.CurrentScreen : ScreenId::kNone;
  if (screen_ != nullptr && !CloseLedgerScreen(CloseWay::kReplaced)) return;
  static_cast<void>(model_.Step(direction, dialogs_));
  if (shown != ScreenId::kNone) {
    model_.ReopenOnShownPlace(shown);
    OpenLedgerScreen(shown);
  }
  UpdateActions();
}

void MainWindow::CreateMenus() {
  mainMenuBar_ = new QMenuBar;
  mainMenuBar_->setObjectName("MDIForm1_menu");
  for (const MenuInfo& menuInfo : MainMenus()) {
    if (menuInfo.command) {
      // "終了(&X)" stands in the bar as a command of its own.
      mainMenuBar_->addAction(actions_.at(*menuInfo.command));
      continue;
    }
    QMenu* menu = mainMenuBar_->addMenu(menuInfo.caption);
    menu->setObjectName(menuInfo.name);
    for (const auto& item : menuInfo.items) {
      if (item) {
        menu->addAction(actions_.at(*item));
      } else {
        menu->addSeparator();
      }
    }
  }
  AddStepActions(mainMenuBar_);
  // A ledger screen's menu bar takes the frame's place while the screen is open; the stack keeps
  // the frame's own bar alive underneath.
  menuBars_ = new QStackedWidget;
  menuBars_->addWidget(mainMenuBar_);
  menuBars_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setMenuWidget(menuBars_);
}

void MainWindow::CreateToolbar() {
  auto* toolbar = new QToolBar;
  toolbar->setObjectName("Toolbar1");
  toolbar->setMovable(false);
  toolbar->setFloatable(false);
  toolbar->setContextMenuPolicy(Qt::PreventContextMenu);

  // The buttons stand at fixed places in the strip, in groups as the commands belong together.
  auto* strip = new QWidget;
  const auto& buttons = ToolbarButtons();
  const int height = TwipsToPixels(this, kToolbarHeightTwips);
  const int buttonHeight = TwipsToPixels(this, kToolbarButtonHeightTwips);
  for (size_t i = 0; i < buttons.size(); ++i) {
    const ToolbarButtonInfo& info = buttons[i];
    const int left = TwipsToPixels(this, info.leftTwips);
    int width = TwipsToPixels(this, kToolbarButtonWidthTwips);
    if (i + 1 < buttons.size()) {
      width = std::min(width, TwipsToPixels(this, buttons[i + 1].leftTwips) - left);
    }
    auto* button = new QToolButton(strip);
    button->setObjectName(QString("Toolbar1_%1").arg(info.button));
    button->setIcon(CommandIcon(info.command));
    button->setIconSize(QSize(buttonHeight - 6, buttonHeight - 6));
    button->setToolTip(InfoOf(info.command).caption);
    if (info.key != nullptr) {
      auto* key = new QAction(this);
      key->setObjectName(button->objectName() + "_key");
      key->setShortcut(QKeySequence(QString::fromUtf8(info.key)));
      key->setShortcutContext(Qt::WindowShortcut);
      connect(key, &QAction::triggered, this, [button] { button->click(); });
      addAction(key);
      button->setToolTip(
          QString("%1 (%2)").arg(QString::fromUtf8(InfoOf(info.command).caption),
                                 key->shortcut().toString(QKeySequence::NativeText)));
    }
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(left, (height - buttonHeight) / 2, width, buttonHeight);
    connect(button, &QToolButton::clicked, this, [this, info] { OnToolbarButton(info); });
    toolbarButtons_[info.button] = button;
  }
  strip->setFixedSize(TwipsToPixels(this, buttons.back().leftTwips + kToolbarButtonWidthTwips),
                      height);
  toolbar->addWidget(strip);
  addToolBar(Qt::TopToolBarArea, toolbar);
}

bool MainWindow::Available(Command command) const {
  const CommandInfo& info = InfoOf(command);
  if (info.screen != ScreenId::kNone) return registry_.Screen(info.screen) != nullptr;
  if (command == Command::kIconAtStartup || command == Command::kExit) return true;
  return registry_.Dialog(command) != nullptr;
}

void MainWindow::UpdateActions() {
  for (const auto& [command, action] : actions_) {
    action->setEnabled(Available(command));
    menuScreen_->SetCommandEnabled(command, Available(command));
  }
  actions_.at(Command::kIconAtStartup)->setChecked(model_.IconAtStartup());
  for (const ToolbarButtonInfo& info : ToolbarButtons()) {
    toolbarButtons_.at(info.button)->setEnabled(Available(info.command));
  }
}

QMenuBar* MainWindow::ShownMenuBar() const {
  return static_cast<QMenuBar*>(menuBars_->currentWidget());
}

void MainWindow::PlaceAtStartUp() {
  resize(TwipsSize(this, kMainWindowWidthTwips, kMainWindowHeightTwips));
  MoveToTwips(this, session_.master.windowTop, session_.master.windowLeft);
}

void MainWindow::ShowAtStartUp() {
  UpdateActions();
  if (!session_.readOnlyReason.empty()) {
    setWindowTitle(QString(kProgramTitle) + " [" + kReadOnlyTitle + "]");
  }
  screens_->setCurrentWidget(menuScreen_);
  menuScreen_->setFocus();
  if (model_.IconAtStartup()) {
    // Minimised before its first showing, the window asks for an iconic start before it has the
    // hints that carry it, and the window manager maps it normal: it is shown, then minimised.
    show();
    showMinimized();
  } else {
    show();
    // The saved place is the frame's: once shown, the title bar is brought onto the screen.
    PlaceFrameOnScreen(this, QPoint(TwipsToPixels(this, session_.master.windowLeft),
                                    TwipsToPixels(this, session_.master.windowTop)));
  }
  if (session_.master.showAnniversaries == 1) {
    if (const auto* anniversary = registry_.StartUpAnniversary()) (*anniversary)(context_);
  }
  const ScreenId initial = model_.InitialScreen();
  if (initial != ScreenId::kNone) OpenLedgerScreen(initial);
}

void MainWindow::RunCommand(Command command) {
  if (!Available(command)) return;
  // Read-only, the settings that store what they change are refused here, for every way in
  // (menus, toolbar, menu screen, the screens' own menus).
  if (!session_.readOnlyReason.empty() && CommandWrites(command)) {
    dialogs_.Message(ReadOnlyRefusal(session_), "", Dialogs::Buttons::kOk,
                     Dialogs::Icon::kExclamation);
    return;
  }
  const CommandInfo& info = InfoOf(command);
  if (info.screen != ScreenId::kNone) {
    OpenLedgerScreen(info.screen);
    return;
  }
  switch (command) {
    case Command::kIconAtStartup:
      model_.ToggleIconAtStartup();
      UpdateActions();
      return;
    case Command::kExit:
      Exit();
      return;
    default:
      break;
  }
  model_.CommandStarting(command);
  const bool confirmed = (*registry_.Dialog(command))(context_);
  model_.CommandFinished(command, confirmed, dialogs_);
  const std::optional<SessionChange> change = ChangeMadeBy(command);
  if (confirmed && change && screen_ != nullptr) screen_->SessionChanged(*change);
}

void MainWindow::ShowHelp(HelpScreen screen) {
  if (const auto* help = registry_.Help(screen)) (*help)(context_);
}

void MainWindow::OnToolbarButton(const ToolbarButtonInfo& button) {
  if (button.replaces) {
    OpenLedgerScreen(InfoOf(button.command).screen);
  } else {
    RunCommand(button.command);
  }
}

void MainWindow::OpenLedgerScreen(ScreenId screen) {
  const ScreenRegistry::ScreenFactory* factory = registry_.Screen(screen);
  if (factory == nullptr || ended_ || !model_.ShouldOpen(screen)) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (screen_ != nullptr && !CloseLedgerScreen(CloseWay::kReplaced)) {
    QApplication::restoreOverrideCursor();
    return;
  }

  LedgerScreen* opened = (*factory)(context_, screens_);
  if (opened == nullptr) {
    QApplication::restoreOverrideCursor();
    return;
  }
  model_.ScreenOpened(screen);
  screen_ = opened;
  screens_->addWidget(opened);
  screens_->setCurrentWidget(opened);
  screenMenuBar_ = opened->ScreenMenuBar();
  if (screenMenuBar_ != nullptr) {
    AddStepActions(screenMenuBar_);
    menuBars_->addWidget(screenMenuBar_);
    menuBars_->setCurrentWidget(screenMenuBar_);
  }
  GrowToShow(opened);
  connect(opened, &LedgerScreen::BackToMenuRequested, this, &MainWindow::BackToMenu);
  connect(opened, &LedgerScreen::ExitRequested, this, &MainWindow::Exit);
  connect(opened, &LedgerScreen::OpenScreenRequested, this, &MainWindow::OpenLedgerScreen);
  opened->setFocus();
  QApplication::restoreOverrideCursor();
}

void MainWindow::GrowToShow(QWidget* screen) {
  if (!isVisible() || isMaximized() || isMinimized() || isFullScreen()) return;
  const QRect used = screen->childrenRect();
  const int wider = std::max(0, used.right() + 1 + LedgerScreen::kMarginPixels - screens_->width());
  const int taller = std::max(0, used.bottom() + 1 + LedgerScreen::kMarginPixels - screens_->height());
  if (wider == 0 && taller == 0) return;
  const QScreen* display = this->screen();
  if (display == nullptr) return;
  const QRect available = display->availableGeometry();
  const QSize frame = frameGeometry().size() - size();
  const QSize grown = QSize(width() + wider, height() + taller).boundedTo(available.size() - frame);
  sizeBeforeGrowth_ = size();
  resize(grown);
  sizeGrown_ = size();
  // Keep the grown frame on the screen.
  QRect placed = frameGeometry();
  placed.moveRight(std::min(placed.right(), available.right()));
  placed.moveBottom(std::min(placed.bottom(), available.bottom()));
  placed.moveLeft(std::max(placed.left(), available.left()));
  placed.moveTop(std::max(placed.top(), available.top()));
  move(placed.topLeft());
}

bool MainWindow::CloseLedgerScreen(CloseWay way, ScreenId* next) {
  if (next != nullptr) *next = ScreenId::kNone;
  if (screen_ == nullptr) return true;
  LedgerScreen* closing = screen_;
  // What the screen holds and could not write stays on it, and so does the user.
  if (!closing->FinishScreen()) return false;
  screen_ = nullptr;
  if (screenMenuBar_ != nullptr) {
    menuBars_->removeWidget(screenMenuBar_);
    screenMenuBar_->setParent(closing);  // goes with its screen
    screenMenuBar_ = nullptr;
  }
  menuBars_->setCurrentWidget(mainMenuBar_);
  screens_->removeWidget(closing);
  // A screen that made the frame grow gives the room back when it closes; a size the user chose
  // while it was open stays.
  if (sizeBeforeGrowth_.isValid() && size() == sizeGrown_ && !isMaximized() && !isMinimized() &&
      !isFullScreen()) {
    resize(sizeBeforeGrowth_);
  }
  sizeBeforeGrowth_ = QSize();
  screens_->setCurrentWidget(menuScreen_);
  menuScreen_->setFocus();
  closing->hide();
  closing->disconnect(this);
  // The screen may be closing from inside one of its own menu commands.
  closing->deleteLater();
  const ScreenId after = model_.ScreenClosed(way);
  if (next != nullptr) *next = after;
  return true;
}

void MainWindow::BackToMenu() {
  ScreenId next = ScreenId::kNone;
  if (CloseLedgerScreen(CloseWay::kBackToMenu, &next) && next != ScreenId::kNone) OpenLedgerScreen(next);
}

void MainWindow::Exit() {
  if (ended_ || exiting_) return;
  exiting_ = true;
  const bool saved = CloseLedgerScreen(CloseWay::kExit) && SaveAll();
  exiting_ = false;
  if (!saved) return;
  ended_ = true;
  emit Ended();
}

bool MainWindow::SaveAll() {
  if (!isMinimized()) {
    const QPoint place = FramePositionTwips(this);
    session_.master.windowTop = place.y();
    session_.master.windowLeft = place.x();
  }
  return SaveAllOrStay(session_, dialogs_);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  Exit();
  // Until everything is written, or while the user is still asked, the window stays.
  if (ended_) {
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace mirubo
