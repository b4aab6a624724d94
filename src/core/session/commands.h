#pragma once

#include <optional>
#include <vector>

#include "session/screen_id.h"

namespace mirubo {

// The commands of the main window `MDIForm1`; a screen runs them too (the cash editor's settings
// menu) through the main window, by this enumeration.
enum class Command {
  kCashEdit,             // "現金データの編集"
  kAccountEdit,          // "口座データの編集"
  kBalance,              // "残高表示"
  kCashView,             // "現金データの表示"
  kGraph,                // "ミルボグラフ表示"
  kAnniversaryView,      // "今日は何の日の表示"
  kMajorItems,           // "大項目の設定"
  kMiddleItems,          // "中項目の設定"
  kClosingDay,           // "月度締切日の設定"
  kAccountNames,         // "口座名の設定"
  kCardNames,            // "クレジットカード名の設定"
  kCardDebits,           // "クレジットカード引落の設定"
  kAutoDebits,           // "自動引落の設定"
  kInitialScreen,        // "初期表示画面の設定"
  kAnniversarySettings,  // "今日は何の日の設定"
  kIconAtStartup,        // "起動時アイコン状態にする"
  kCalculatorSettings,   // "電卓の設定"
  kDisplayScale,         // "表示倍率の設定"
  kSearch,               // "検索"
  kUpcomingDebits,       // "引落予定…"
  kImport,               // "明細の取り込み…"
  kMenuHelp,             // "ミルボメニューヘルプ"
  kVersion,              // "バージョン情報"
  kExit,                 // "終了(&X)"
};

struct CommandInfo {
  Command command;
  const char* caption;  // the menu item's caption
  const char* name;     // objectName of the menu item
  ScreenId screen;      // the ledger screen it opens, else ScreenId::kNone
};

// Every command in menu order.
const std::vector<CommandInfo>& AllCommands();
const CommandInfo& InfoOf(Command command);

// What a command may have stored, so that the open ledger screen shows it afresh.
enum class SessionChange {
  kCategories,    // the major and middle item tables
  kAccountNames,  // the accounts' names
  kCards,         // the cards' names and settings
};

// The one table of refreshes: what `command` changes when the user confirms it, or nothing.
std::optional<SessionChange> ChangeMadeBy(Command command);

// Whether `command` is a settings dialog whose OK the user can take back as one step.
bool KeepsSettings(Command command);

// Whether `command` is a setting that stores what the user confirms: refused, with the reason,
// while the data folder is open read-only. The ledger screens open all the same; a change made
// there is refused as it is stored (CommitSessionChange).
bool CommandWrites(Command command);

// The help screens a ledger screen's help menu opens (the main window's own help is the command
// "ミルボメニューヘルプ").
enum class HelpScreen {
  kCashEditor,     // Help_1
  kMemo,           // Help_MEMO
  kClipboard,      // CLICP_HELP
  kAccountEditor,  // HELP_8
  kCashViewer,     // HELP_10
  kAutoDebits,     // HELP_11
  kCardDebits,     // HELP_13
  kMenu,           // HELP_menu
};

}  // namespace mirubo
