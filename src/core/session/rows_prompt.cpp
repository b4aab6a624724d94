/*
 * Turns the screen's prompt kind into a dialog and turns the user's answer into a RowsAction.
 */
#include "session/rows_prompt.h"

#include "session/dialogs.h"

namespace mirubo {

RowsAction AskRowsAction(RowsPrompt prompt, Dialogs& dialogs) {
  switch (prompt) {
    case RowsPrompt::kDeleteOrTransfer:
      // Button 0 deletes and button 1 transfers; 2 or any other result cancels.
      switch (dialogs.ThreeButtonPrompt(kLinesPromptTitle, kLinesPromptMessage, "削除", "転送",
                                        "ｷｬﾝｾﾙ")) {
        case 0:
          return RowsAction::kDelete;
        case 1:
          return RowsAction::kTransfer;
        default:
          return RowsAction::kCancel;
      }
    case RowsPrompt::kDelete:
      return dialogs.Message(kEntryDeleteMessage, kEntryDeleteTitle, Dialogs::Buttons::kOkCancelSafe,
                             Dialogs::Icon::kQuestion) == Dialogs::Answer::kOk
                 ? RowsAction::kDelete
                 : RowsAction::kCancel;
  }
  // Reached only for a prompt value outside the enum.
  return RowsAction::kCancel;
}

}  // namespace mirubo
