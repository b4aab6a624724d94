/*
 * Holds the table of main-window commands in menu order, plus the switches that sort commands for
 * the session. AllCommands builds the table once, and InfoOf looks a command up in it.
 * KeepsSettings, ChangeMadeBy and CommandWrites do not use the table. CommandWrites extends
 * KeepsSettings, so adding a settings dialog there also makes it count as writing.
 */
#include "session/commands.h"

#include <algorithm>

#include "session/session.h"

namespace mirubo {

const std::vector<CommandInfo>& AllCommands() {
  // Built on the first call and kept for the life of the program, so the returned reference and
  // InfoOf's results stay valid. Seven entries open a ledger screen. Note that the card-debit
  // command opens kCardPurchases and the auto-debit command opens kDebits.
  static const std::vector<CommandInfo> commands = {
      {Command::kCashEdit, "現金データの編集", "mnu_genkin_hensyu", ScreenId::kCashEditor},
      {Command::kAccountEdit, "口座データの編集", "mnu_kouza_hensyu", ScreenId::kAccountEditor},
      {Command::kBalance, "残高表示", "mnu_zandaka_hyouji", ScreenId::kBalance},
      {Command::kCashView, "現金データの表示", "mnu_genkin_hyouji", ScreenId::kCashViewer},
      {Command::kGraph, "ミルボグラフ表示", "mnu_graph_hyouji", ScreenId::kGraph},
      {Command::kAnniversaryView, "今日は何の日の表示", "mnu_today_hyouji", ScreenId::kNone},
      {Command::kMajorItems, "大項目の設定", "mnu_daikmk_setutei", ScreenId::kNone},
      {Command::kMiddleItems, "中項目の設定", "mnu_tyukmk_setutei", ScreenId::kNone},
      {Command::kClosingDay, "月度締切日の設定", "mnu_simebi_setutei", ScreenId::kNone},
      {Command::kAccountNames, "口座名の設定", "mnu_kouza_setutei", ScreenId::kNone},
      {Command::kCardNames, "クレジットカード名の設定", "mnu_card_setutei", ScreenId::kNone},
      {Command::kCardDebits, "クレジットカード引落の設定", "mnu_card_hikiotosi", ScreenId::kCardPurchases},
      {Command::kAutoDebits, "自動引落の設定", "mnu_jidou_hikiotosi", ScreenId::kDebits},
      {Command::kInitialScreen, "初期表示画面の設定", "mnu_syoki_setutei", ScreenId::kNone},
      {Command::kAnniversarySettings, "今日は何の日の設定", "mnu_today_setutei", ScreenId::kNone},
      {Command::kIconAtStartup, "起動時アイコン状態にする", "mnu_icon", ScreenId::kNone},
      {Command::kCalculatorSettings, "電卓の設定", "mnu_dentaku_setutei", ScreenId::kNone},
      {Command::kDisplayScale, "表示倍率の設定", "mnu_hyouji_bairitsu", ScreenId::kNone},
      {Command::kSearch, "検索", "mnu_kensaku", ScreenId::kNone},
      {Command::kUpcomingDebits, "引落予定…", "mnu_hikiotosi_yotei", ScreenId::kNone},
      {Command::kImport, "明細の取り込み…", "mnu_meisai", ScreenId::kNone},
      {Command::kMenuHelp, "ミルボメニューヘルプ", "mnu_help_menu", ScreenId::kNone},
      {Command::kVersion, "バージョン情報", "mnu_version", ScreenId::kNone},
      {Command::kExit, "終了(&X)", "mnu_end", ScreenId::kNone},
  };
  return commands;
}

const CommandInfo& InfoOf(Command command) {
  const auto& commands = AllCommands();
  // A linear search over the table. The command must have a row, because the result is
  // dereferenced without checking for the end.
  return *std::find_if(commands.begin(), commands.end(),
                       [command](const CommandInfo& info) { return info.command == command; });
}

bool KeepsSettings(Command command) {
  // The eight settings dialogs. The card-debit and auto-debit commands open screens and are not
  // counted here.
  switch (command) {
    case Command::kMajorItems:
    case Command::kMiddleItems:
    case Command::kClosingDay:
    case Command::kAccountNames:
    case Command::kCardNames:
    case Command::kInitialScreen:
    case Command::kAnniversarySettings:
    case Command::kCalculatorSettings:
      return true;
    default:
      return false;
  }
}

std::optional<SessionChange> ChangeMadeBy(Command command) {
  // Both item tables map to kCategories. kClosingDay, kInitialScreen and the other settings keep
  // settings but refresh nothing here.
  switch (command) {
    case Command::kMajorItems:
    case Command::kMiddleItems:
      return SessionChange::kCategories;
    case Command::kAccountNames:
      return SessionChange::kAccountNames;
    case Command::kCardNames:
      return SessionChange::kCards;
    default:
      return std::nullopt;
  }
}

bool CommandWrites(Command command) {
  // The eight settings, plus the startup-icon option, which stores a setting without being a step
  // the user can take back.
  return KeepsSettings(command) || command == Command::kIconAtStartup;
}

}  // namespace mirubo
