#pragma once

// The prompt a click in the number column of a grid opens over the selected rows.
namespace mirubo {

class Dialogs;

inline constexpr const char* kLinesPromptTitle = "データの削除・転送";
inline constexpr const char* kLinesPromptMessage = "指定されたデータを削除・転送します。";
inline constexpr const char* kEntryDeleteMessage = "指定されたデータを削除します。";
inline constexpr const char* kEntryDeleteTitle = "データの削除";

// Which prompt a screen asks with.
enum class RowsPrompt {
  kDeleteOrTransfer,  // "削除", "転送" (to the ledger clipboard) or "ｷｬﾝｾﾙ"
  kDelete,            // "指定されたデータを削除します。" with OK and Cancel
};

enum class RowsAction { kCancel, kDelete, kTransfer };

// Asks the prompt and returns the user's choice; closing it any other way is kCancel.
RowsAction AskRowsAction(RowsPrompt prompt, Dialogs& dialogs);

}  // namespace mirubo
