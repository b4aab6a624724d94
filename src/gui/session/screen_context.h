#pragma once

#include <functional>
#include <string>

class QWidget;

namespace mirubo {

class Dialogs;
struct Session;

// What every screen is handed when it opens: the shared session, the modal steps, the main
// window (dialogs place themselves at offsets from its top-left corner) and a way to run one of
// the main window's commands by its caption (for example "大項目の設定") or a help screen by its
// name (for example "HELP_8").
struct ScreenContext {
  Session& session;
  Dialogs& dialogs;
  QWidget* mainWindow = nullptr;
  std::function<void(const std::string& command)> runCommand;
};

}  // namespace mirubo
