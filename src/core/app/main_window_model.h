#pragma once

#include <optional>
#include <string>
#include <vector>

#include "session/commands.h"
#include "session/undo.h"
#include "storage/undo_log.h"

namespace mirubo {

class Dialogs;
struct Session;

// One menu of the main window's menu bar; nullopt items are separators. A menu without items is
// a command itself ("終了(&X)").
struct MenuInfo {
  const char* caption;
  const char* name;
  std::vector<std::optional<Command>> items;
  std::optional<Command> command;
};
const std::vector<MenuInfo>& MainMenus();

// One button of the toolbar `Toolbar1`, in left-to-right order.
struct ToolbarButtonInfo {
  int button;  // the button's number, 0 to 13
  Command command;
  bool replaces;  // closes the open ledger screen first
  int leftTwips;  // left edge in the strip
  // The key that presses the button from anywhere in the main window, ledger screens included
  // (a key sequence such as "F2"); null for a button without one.
  const char* key = nullptr;
};
inline constexpr int kToolbarHeightTwips = 375;
inline constexpr int kToolbarButtonWidthTwips = 450;
inline constexpr int kToolbarButtonHeightTwips = 345;
const std::vector<ToolbarButtonInfo>& ToolbarButtons();

// The menu screen `frm_menu`: three tabs of framed pictures, each running a command.
struct MenuScreenItem {
  const char* frameCaption;
  Command command;
};
struct MenuScreenTab {
  const char* caption;
  std::vector<std::vector<MenuScreenItem>> rows;
};
inline constexpr const char* kMenuScreenCaption = "メニュー";
inline constexpr const char* kMenuScreenTitle = "ミルボ for Win95 メニュー";
const std::vector<MenuScreenTab>& MenuScreenTabs();

// How an open ledger screen is being closed.
enum class CloseWay {
  kBackToMenu,  // "ﾒﾆｭｰへ戻る(&B)"
  kReplaced,    // another ledger screen opens in its place
  kExit,        // shut-down
};

// The main window's own state and rules: the one-ledger-screen rule on `CurrentScreen`, the
// return from the cash editor to the viewer, the start-up choices and the
// "起動時アイコン状態にする" toggle.
class MainWindowModel {
 public:
  explicit MainWindowModel(Session& session);

  // "起動時アイコン状態にする": toggles `Icon` between 0 and 1.
  void ToggleIconAtStartup();
  bool IconAtStartup() const;

  // The ledger screen start-up opens after the menu screen by `初期表示画面`: the cash editor,
  // the viewer, or none (0).
  ScreenId InitialScreen() const;

  // Asked before ledger screen `screen` opens. False when that screen is already the open one, so
  // it stays as it is (the cash editor then no longer returns to the viewer). True means: close the
  // open screen, if any, then open it; so it does for the open screen while a place to open is
  // pending (a search hit), which reopens it on that line.
  bool ShouldOpen(ScreenId screen);
  void ScreenOpened(ScreenId screen);
  // The open ledger screen has closed. Returns the ledger screen to show next: the viewer again
  // when the cash editor opened from it goes back to the menu, else 0 (the menu screen).
  ScreenId ScreenClosed(CloseWay way);

  // A command runs: a settings dialog's OK is kept as one undo step named by its caption
  // (SettingsStep), started here before the dialog and finished after it. A failed write is shown.
  void CommandStarting(Command command);
  void CommandFinished(Command command, bool confirmed, Dialogs& dialogs);

  // "元に戻す" (Ctrl+Z) and "やり直し" (Ctrl+Y): the menu texts with the step's name, whether there
  // is a step, and the step taken, once the open screen has saved and closed. Taking back a
  // start's automatic debits is asked first. Failures are shown; returns whether the files
  // changed, so that the screens show them afresh.
  struct StepMenuItem {
    std::string text;
    bool enabled = false;
  };
  StepMenuItem StepMenu(UndoDirection direction, const UndoMenuNames& names) const;
  UndoMenuNames StepNames() const;
  bool Step(UndoDirection direction, Dialogs& dialogs);
  // The screen to open again after a step, on the place it showed (the cash editor's day).
  void ReopenOnShownPlace(ScreenId screen);

 private:
  Session& session_;
  std::optional<SettingsStep> settingsStep_;
};

}  // namespace mirubo
