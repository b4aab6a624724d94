#pragma once

#include <functional>
#include <map>

#include "session/commands.h"

class QWidget;

namespace mirubo {

class LedgerScreen;
struct ScreenContext;

// Which screens and dialogs exist in this build. The main window opens ledger screens by their
// ScreenId, runs settings dialogs and tool windows by their command and help screens
// by their page; a command with nothing registered is shown disabled.
class ScreenRegistry {
 public:
  // Makes a ledger screen as a child of `parent`; the main window owns it from then on.
  using ScreenFactory = std::function<LedgerScreen*(ScreenContext& context, QWidget* parent)>;
  // Runs a dialog (modal) or opens a tool window (modeless). Returns whether the user confirmed
  // what it edits, so that the open ledger screen shows the change (ChangeMadeBy).
  using DialogRunner = std::function<bool(ScreenContext& context)>;
  // Opens a help screen or the start-up anniversary screen.
  using WindowRunner = std::function<void(ScreenContext& context)>;

  void RegisterScreen(ScreenId screen, ScreenFactory factory);
  void RegisterDialog(Command command, DialogRunner runner);
  void RegisterHelp(HelpScreen screen, WindowRunner runner);
  // The anniversary screen shown modally by start-up when it is switched on.
  void RegisterStartUpAnniversary(WindowRunner runner);

  // Nothing (null) when not registered.
  const ScreenFactory* Screen(ScreenId screen) const;
  const DialogRunner* Dialog(Command command) const;
  const WindowRunner* Help(HelpScreen screen) const;
  const WindowRunner* StartUpAnniversary() const;

 private:
  std::map<ScreenId, ScreenFactory> screens_;
  std::map<Command, DialogRunner> dialogs_;
  std::map<HelpScreen, WindowRunner> helps_;
  WindowRunner startUpAnniversary_;
};

// Registers every screen and dialog this build has (built_screens.cpp).
void RegisterBuiltScreens(ScreenRegistry& registry);
// The help screens: the main window's as its command "ミルボメニューヘルプ", the ledger screens'
// by their pages, which those screens' help menus open.
void RegisterHelpScreens(ScreenRegistry& registry);

}  // namespace mirubo
