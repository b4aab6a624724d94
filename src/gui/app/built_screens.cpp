/*
 * Fills a ScreenRegistry with the built dialogs, ledger screens, start-up anniversary and help
 * pages. A dialog runner returns a bool. The wrapper here returns false for commands that store
 * nothing the ledger screens show, while runners such as the item and name dialogs are registered
 * as they are and give their own answer. Screens are registered as factories that build a screen
 * for a context and parent. RegisterHelpScreens also works on its own and runs last in
 * RegisterBuiltScreens.
 */
#include "accounts/account_editor_screen.h"
#include "accounts/account_names_dialog.h"
#include "accounts/balance_overview_screen.h"
#include "app/pictures.h"
#include "app/screen_registry.h"
#include "app/version_dialog.h"
#include "cards/card_names_dialog.h"
#include "cards/card_purchases_screen.h"
#include "cash/cash_editor_screen.h"
#include "debits/debit_editor_screen.h"
#include "debits/debit_list_window.h"
#include "graphs/graph_screen.h"
#include "import/import_dialog.h"
#include "search/search_dialog.h"
#include "session/session.h"
#include "settings/closing_day_dialog.h"
#include "settings/display_scale_dialog.h"
#include "settings/initial_screen_dialog.h"
#include "settings/major_items_dialog.h"
#include "settings/middle_items_dialog.h"
#include "tools/anniversary_settings_dialog.h"
#include "tools/calculator_settings_dialog.h"
#include "tools/help_screen.h"
#include "tools/reminder_window.h"
#include "viewer/cash_viewer_screen.h"

namespace mirubo {

namespace {

// A dialog or window whose command stores nothing the ledger screens show.
ScreenRegistry::DialogRunner ChangingNothing(void (*run)(ScreenContext& context)) {
  // The function pointer is captured by value, so the runner stays valid after this call returns.
  return [run](ScreenContext& context) {
    run(context);
    // False reports that nothing the ledger screens show has changed.
    return false;
  };
}

}  // namespace

void RegisterBuiltScreens(ScreenRegistry& registry) {
  registry.RegisterDialog(Command::kMajorItems, RunMajorItems);
  registry.RegisterDialog(Command::kMiddleItems, RunMiddleItems);
  registry.RegisterDialog(Command::kClosingDay, ChangingNothing(RunClosingDay));
  registry.RegisterDialog(Command::kInitialScreen, ChangingNothing(RunInitialScreen));
  registry.RegisterDialog(Command::kVersion, ChangingNothing(RunVersion));
  registry.RegisterDialog(Command::kCalculatorSettings, ChangingNothing(RunCalculatorSettings));
  // Has the same effect as ChangingNothing, written inline: the scale dialog runs and false is
  // returned.
  registry.RegisterDialog(Command::kDisplayScale, [](ScreenContext& context) {
    RunDisplayScale(context);
    return false;
  });
  // The explicit LedgerScreen* return type lets each lambda hand back its concrete screen as the
  // base type the factory signature needs.
  registry.RegisterScreen(ScreenId::kCashEditor, [](ScreenContext& c, QWidget* p) -> LedgerScreen* {
    return new CashEditorScreen(c, p);
  });
  registry.RegisterScreen(ScreenId::kCashViewer, [](ScreenContext& c, QWidget* p) -> LedgerScreen* {
    return new CashViewerScreen(c, p);
  });
  registry.RegisterScreen(ScreenId::kAccountEditor, [](ScreenContext& c, QWidget* p) -> LedgerScreen* {
    return new AccountEditorScreen(c, p);
  });
  registry.RegisterScreen(ScreenId::kBalance, [](ScreenContext& c, QWidget* p) -> LedgerScreen* {
    return new BalanceOverviewScreen(c, p);
  });
  registry.RegisterDialog(Command::kAccountNames, RunAccountNames);
  registry.RegisterScreen(ScreenId::kGraph, [](ScreenContext& c, QWidget* p) -> LedgerScreen* {
    return new GraphScreen(c, p);
  });
  registry.RegisterDialog(Command::kAnniversaryView, ChangingNothing(ShowReminderWindow));
  registry.RegisterDialog(Command::kAnniversarySettings, ChangingNothing(RunAnniversarySettings));
  // This runs once at start-up, separate from the anniversary view and settings commands above.
  registry.RegisterStartUpAnniversary(RunReminderAtStartUp);
  registry.RegisterDialog(Command::kCardNames, RunCardNames);
  registry.RegisterScreen(ScreenId::kCardPurchases, [](ScreenContext& c, QWidget* p) -> LedgerScreen* {
    return new CardPurchasesScreen(c, p);
  });
  registry.RegisterScreen(ScreenId::kDebits, [](ScreenContext& c, QWidget* p) -> LedgerScreen* {
    return new DebitEditorScreen(c, p);
  });
  registry.RegisterDialog(Command::kSearch, ChangingNothing(RunSearch));
  registry.RegisterDialog(Command::kUpcomingDebits, ChangingNothing(RunUpcomingDebits));
  registry.RegisterDialog(Command::kImport, ChangingNothing(RunImport));
  RegisterHelpScreens(registry);
}

void RegisterHelpScreens(ScreenRegistry& registry) {
  // The main window's help runs as its menu command; the ledger screens' helps by their pages.
  registry.RegisterDialog(Command::kMenuHelp, [](ScreenContext& c) {
    RunHelpScreen(c, HelpScreen::kMenu, CommandIcon);
    return false;
  });
  for (const HelpPage& page : AllHelpPages()) {
    // The menu help is already registered as a command above, so its page is skipped here.
    if (page.screen == HelpScreen::kMenu) continue;
    // Copied out so that the lambda captures the value rather than a reference into the page list.
    const HelpScreen screen = page.screen;
    registry.RegisterHelp(screen,
                          [screen](ScreenContext& c) { RunHelpScreen(c, screen, CommandIcon); });
  }
}

}  // namespace mirubo
