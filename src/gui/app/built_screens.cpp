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
#include "graphs/graph_screen.h"
#include "session/session.h"
#include "shell/closing_day_dialog.h"
#include "shell/initial_screen_dialog.h"
#include "shell/major_items_dialog.h"
#include "shell/middle_items_dialog.h"
#include "tools/anniversary_settings_dialog.h"
#include "tools/calculator_settings_dialog.h"
#include "tools/help_screen.h"
#include "tools/reminder_window.h"
#include "viewer/cash_viewer_screen.h"

namespace mirubo {

void RegisterBuiltScreens(ScreenRegistry& registry) {
  registry.RegisterDialog("大項目の設定", RunMajorItems);
  registry.RegisterDialog("中項目の設定", RunMiddleItems);
  registry.RegisterDialog("月度締切日の設定", RunClosingDay);
  registry.RegisterDialog("初期表示画面の設定", RunInitialScreen);
  registry.RegisterDialog("バージョン情報", RunVersion);
  registry.RegisterDialog("電卓の設定", RunCalculatorSettings);
  registry.RegisterScreen(kCashEditorScreen, [](ScreenContext& c, QWidget* p) -> LedgerScreen* {
    return new CashEditorScreen(c, p);
  });
  registry.RegisterScreen(kCashViewerScreen, [](ScreenContext& c, QWidget* p) -> LedgerScreen* {
    return new CashViewerScreen(c, p);
  });
  registry.RegisterScreen(kAccountEditorScreen, [](ScreenContext& c, QWidget* p) -> LedgerScreen* {
    return new AccountEditorScreen(c, p);
  });
  registry.RegisterScreen(kBalanceScreen, [](ScreenContext& c, QWidget* p) -> LedgerScreen* {
    return new BalanceOverviewScreen(c, p);
  });
  registry.RegisterDialog("口座名の設定", RunAccountNames);
  registry.RegisterScreen(kGraphScreen, [](ScreenContext& c, QWidget* p) -> LedgerScreen* {
    return new GraphScreen(c, p);
  });
  registry.RegisterDialog("今日は何の日の表示", ShowReminderWindow);
  registry.RegisterDialog("今日は何の日の設定", RunAnniversarySettings);
  registry.RegisterStartUpAnniversary(RunReminderAtStartUp);
  registry.RegisterDialog("クレジットカード名の設定", RunCardNames);
  registry.RegisterScreen(kCardDebitScreen, [](ScreenContext& c, QWidget* p) -> LedgerScreen* {
    return new CardPurchasesScreen(c, p);
  });
  registry.RegisterScreen(kDebitScreen, [](ScreenContext& c, QWidget* p) -> LedgerScreen* {
    return new DebitEditorScreen(c, p);
  });
  RegisterHelpScreens(registry);
}

void RegisterHelpScreens(ScreenRegistry& registry) {
  const CommandPicture picture = [](const std::string& caption) {
    const auto command = CommandByCaption(caption);
    return command ? CommandIcon(*command) : QIcon();
  };
  // The main window's help runs as its menu command; the ledger screens' helps by their names.
  registry.RegisterDialog("ミルボメニューヘルプ", [picture](ScreenContext& c) {
    RunHelpScreen(c, HelpScreen::kMenu, picture);
  });
  for (const HelpPage& page : AllHelpPages()) {
    if (page.screen == HelpScreen::kMenu) continue;
    const HelpScreen screen = page.screen;
    registry.RegisterDialog(page.name, [screen, picture](ScreenContext& c) {
      RunHelpScreen(c, screen, picture);
    });
  }
}

}  // namespace mirubo
