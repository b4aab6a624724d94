/*
 * Holds the main window's fixed tables for menus, toolbar and menu-screen tabs, plus the
 * MainWindowModel that reads and writes the shared Session. Each table is a function-local static,
 * built on the first call and returned by reference, so callers may keep the reference. Screen
 * changes go through three calls on session_.CurrentScreen and session_.OpenedFromViewer:
 * ShouldOpen before a screen opens, ScreenOpened after it opens, and ScreenClosed when it closes.
 * A settings command is bracketed by CommandStarting and CommandFinished, which hold a
 * SettingsStep across the dialog. Undo and redo read step names from the data folder, walk the
 * history through StepThroughHistory and show any failure through Dialogs.
 */
#include "app/main_window_model.h"

#include <algorithm>

#include "app/undo_actions.h"
#include "session/dialogs.h"
#include "session/master_write.h"
#include "session/session.h"

namespace mirubo {

const std::vector<MenuInfo>& MainMenus() {
  using C = Command;
  static const std::vector<MenuInfo> menus = {
      {"編集(&E)",
       "mnu_edit",
       {C::kCashEdit, C::kAccountEdit, std::nullopt, C::kSearch, C::kUpcomingDebits, C::kImport},
       std::nullopt},
      {"表示(&V)",
       "mnu_view",
       {C::kBalance, C::kCashView, C::kGraph, C::kAnniversaryView},
       std::nullopt},
      {"設定(&S)",
       "mnu_setting",
       {C::kMajorItems, C::kMiddleItems, C::kClosingDay, C::kAccountNames, C::kCardNames,
        C::kCardDebits, C::kAutoDebits, C::kInitialScreen, C::kAnniversarySettings,
        C::kIconAtStartup, C::kCalculatorSettings, C::kDisplayScale},
       std::nullopt},
      {"ﾍﾙﾌﾟ(&H)", "mnu_help", {C::kMenuHelp, std::nullopt, C::kVersion}, std::nullopt},
      {"終了(&X)", "mnu_end", {}, C::kExit},
  };
  return menus;
}

// The buttons are listed in strip order, with leftTwips rising from 0 to 6075, so button numbers
// are not in sequence; button 7 comes third.
const std::vector<ToolbarButtonInfo>& ToolbarButtons() {
  using C = Command;
  static const std::vector<ToolbarButtonInfo> buttons = {
      // The buttons that open a ledger screen have keys, F2 onwards in the strip's order.
      {0, C::kCashEdit, true, 0, "F2"},       {1, C::kAccountEdit, true, 450, "F3"},
      {7, C::kBalance, true, 1080, "F4"},     {2, C::kCashView, true, 1485, "F5"},
      {3, C::kGraph, true, 1935, "F6"},       {4, C::kAnniversaryView, false, 2385},
      {5, C::kMajorItems, false, 2925},       {6, C::kMiddleItems, false, 3360},
      {8, C::kAccountNames, false, 3825},     {9, C::kCardNames, false, 4275},
      {10, C::kCardDebits, true, 4725, "F7"}, {11, C::kAutoDebits, true, 5175, "F8"},
      {12, C::kInitialScreen, false, 5625},   {13, C::kAnniversarySettings, false, 6075},
  };
  return buttons;
}

const std::vector<MenuScreenTab>& MenuScreenTabs() {
  using C = Command;
  static const std::vector<MenuScreenTab> tabs = {
      {"データ編集", {{{"現金データの編集", C::kCashEdit}, {"口座データの編集", C::kAccountEdit}}}},
      {"データ表示",
       {{{"残高表示", C::kBalance},
         {"現金データの表示", C::kCashView},
         {"ミルボｸﾞﾗﾌ表示", C::kGraph},
         {"今日は何の日表示", C::kAnniversaryView}}}},
      {"設定",
       {{{"大項目の設定", C::kMajorItems},
         {"中項目の設定", C::kMiddleItems},
         {"月度締切日の設定", C::kClosingDay},
         {"口座名の設定", C::kAccountNames},
         {"ｸﾚｼﾞｯﾄｶｰﾄﾞ名の設定", C::kCardNames}},
        {{"ｸﾚｼﾞｯﾄｶｰﾄﾞ引落の設定", C::kCardDebits},
         {"自動引落の設定", C::kAutoDebits},
         {"初期表示画面の設定", C::kInitialScreen},
         {"今日は何の日の設定", C::kAnniversarySettings}}}},
  };
  return tabs;
}

MainWindowModel::MainWindowModel(Session& session) : session_(session) {}

void MainWindowModel::ToggleIconAtStartup() {
  // Any non-zero value counts as on, so this writes 0 for it, and writes 1 only when the value is
  // 0.
  session_.master.startMinimised = session_.master.startMinimised != 0 ? 0 : 1;
}

bool MainWindowModel::IconAtStartup() const { return session_.master.startMinimised != 0; }

ScreenId MainWindowModel::InitialScreen() const {
  // Every value other than 1 and 2, negatives included, opens no ledger screen.
  switch (session_.master.initialScreen) {
    case 1:
      return ScreenId::kCashEditor;
    case 2:
      return ScreenId::kCashViewer;
    default:
      return ScreenId::kNone;
  }
}

bool MainWindowModel::ShouldOpen(ScreenId screen) {
  // A screen other than the open one always opens, and the open one closes first; the lines below
  // only decide whether the open screen reopens.
  if (screen != session_.CurrentScreen) return true;
  // Opening the cash editor over itself closes, in effect, the viewer it came from.
  if (screen == ScreenId::kCashEditor) session_.OpenedFromViewer = false;
  // A line to stand on (a search hit, a debit) opens the screen afresh on it.
  return session_.placeToOpen.has_value() ||
         (screen == ScreenId::kDebits && session_.debitToOpen.has_value());
}

void MainWindowModel::ScreenOpened(ScreenId screen) { session_.CurrentScreen = screen; }

void MainWindowModel::CommandStarting(Command command) {
  // A step left by a command that never reached CommandFinished is discarded here, so only the
  // latest command's step is held.
  settingsStep_.reset();
  if (KeepsSettings(command)) settingsStep_.emplace(session_);
}

void MainWindowModel::CommandFinished(Command command, bool confirmed, Dialogs& dialogs) {
  // Only a command for which KeepsSettings held at start has a step to finish.
  if (!settingsStep_) return;
  // The step is moved out and the member cleared before Finish runs, so a cancelled or failed
  // command leaves no step for the next one.
  const SettingsStep step = std::move(*settingsStep_);
  settingsStep_.reset();
  if (!confirmed) return;
  // Finish records the step under the command's caption; on failure, the write-failed text and the
  // status message share one dialog, a line apart.
  if (const Status s = step.Finish(session_, InfoOf(command).caption); !s.ok()) {
    dialogs.Message(std::string(kMasterWriteFailedText) + "\n" + s.message(), "",
                    Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
  }
}

UndoMenuNames MainWindowModel::StepNames() const { return UndoNamesOf(session_.dataDir); }

MainWindowModel::StepMenuItem MainWindowModel::StepMenu(UndoDirection direction,
                                                        const UndoMenuNames& names) const {
  const std::optional<std::string>& name =
      direction == UndoDirection::kUndo ? names.undo : names.redo;
  // The menu item is enabled only when the chosen direction has a name.
  return {direction == UndoDirection::kUndo ? UndoMenuText(name) : RedoMenuText(name),
          name.has_value()};
}

bool MainWindowModel::Step(UndoDirection direction, Dialogs& dialogs) {
  // When the undo would take back the start-up posting, only an OK answer goes on; any other
  // answer returns false before the history is touched.
  if (direction == UndoDirection::kUndo && UndoNamesOf(session_.dataDir).undoIsStartUpPosting &&
      dialogs.Message(kUndoStartUpPostingQuestion, "", Dialogs::Buttons::kOkCancel,
                      Dialogs::Icon::kQuestion) != Dialogs::Answer::kOk) {
    return false;
  }
  std::string name;
  const Status s = StepThroughHistory(&session_, direction, &name);
  if (!s.ok()) {
    // kNotFound, meaning no step to take, shows as information; any other failure shows as a
    // warning.
    dialogs.Message(s.message(), "", Dialogs::Buttons::kOk,
                    s.code() == Status::Code::kNotFound ? Dialogs::Icon::kInformation
                                                        : Dialogs::Icon::kExclamation);
  }
  // A refusal writes nothing; any other outcome may have changed the files.
  return s.code() != Status::Code::kRefused && s.code() != Status::Code::kNotFound;
}

void MainWindowModel::ReopenOnShownPlace(ScreenId screen) {
  // This applies only to the cash editor with no place already pending: a cash place on
  // session_.DisplayDate makes the next ShouldOpen true, so the open editor reopens on the same
  // day.
  if (screen == ScreenId::kCashEditor && !session_.placeToOpen) {
    session_.placeToOpen = LedgerPlace{LedgerKind::kCash, 0, session_.DisplayDate, 1};
  }
}

ScreenId MainWindowModel::ScreenClosed(CloseWay way) {
  const ScreenId closed = session_.CurrentScreen;
  // CurrentScreen is cleared whatever screen closed, so the next ShouldOpen returns true for any
  // screen.
  session_.CurrentScreen = ScreenId::kNone;
  if (closed == ScreenId::kCashEditor && session_.OpenedFromViewer) {
    // Back to the viewer: the flag stays set so that the viewer lists the month of the day the
    // editor showed; the viewer clears it when it opens.
    if (way == CloseWay::kBackToMenu) return ScreenId::kCashViewer;
    // When the editor is replaced or the program exits, the way back to the viewer is forgotten.
    session_.OpenedFromViewer = false;
  }
  return ScreenId::kNone;
}

}  // namespace mirubo
