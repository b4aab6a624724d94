#pragma once

#include <functional>
#include <map>
#include <string>

class QWidget;

namespace mirubo {

class LedgerScreen;
struct ScreenContext;

// Which screens and dialogs exist in this build. The main window opens ledger screens by their
// CurrentScreen number and runs settings dialogs and tool windows by their command's caption; a
// command with nothing registered is shown disabled.
class ScreenRegistry {
 public:
  // Makes a ledger screen as a child of `parent`; the main window owns it from then on.
  using ScreenFactory = std::function<LedgerScreen*(ScreenContext& context, QWidget* parent)>;
  // Runs a dialog (modal) or opens a tool window (modeless).
  using DialogRunner = std::function<void(ScreenContext& context)>;

  void RegisterScreen(int screen, ScreenFactory factory);
  void RegisterDialog(const std::string& command, DialogRunner runner);
  // The anniversary screen shown modally by start-up when it is switched on.
  void RegisterStartUpAnniversary(DialogRunner runner);

  // Nothing (null) when not registered.
  const ScreenFactory* Screen(int screen) const;
  const DialogRunner* Dialog(const std::string& command) const;
  const DialogRunner* StartUpAnniversary() const;

 private:
  std::map<int, ScreenFactory> screens_;
  std::map<std::string, DialogRunner> dialogs_;
  DialogRunner startUpAnniversary_;
};

// Registers every screen and dialog this build has (built_screens.cpp).
void RegisterBuiltScreens(ScreenRegistry& registry);
// The help screens: the main window's under its command "ミルボメニューヘルプ", the ledger
// screens' under their names ("Help_1", "HELP_8", ...), which those screens' help menus run.
void RegisterHelpScreens(ScreenRegistry& registry);

}  // namespace mirubo
