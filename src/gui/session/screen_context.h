#pragma once

#include <functional>

#include "session/commands.h"

class QWidget;

namespace mirubo {

class Dialogs;
struct Session;

// What every screen is handed when it opens: the shared session, the modal steps, the main
// window (dialogs place themselves at offsets from its top-left corner), a way to run one of the
// main window's commands (for example "大項目の設定" from the cash editor's settings menu) and a
// way to open a help screen.
struct ScreenContext {
  Session& session;
  Dialogs& dialogs;
  QWidget* mainWindow = nullptr;
  std::function<void(Command command)> runCommand;
  std::function<void(HelpScreen screen)> showHelp;
};

// Opens ledger screen `screen` (its ScreenId) by its command once the event in hand is
// done, with the main window active again so that the screen takes the keys (a window that hands
// over to an editor).
void OpenScreenLater(ScreenContext& context, ScreenId screen);

}  // namespace mirubo
