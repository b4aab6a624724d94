#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "session/session.h"
#include "session/undo.h"
#include "storage/status.h"
#include "storage/undo_log.h"

// Ctrl+Z and Ctrl+Y: the steps of the undo history taken back and done again over the session.
namespace mirubo {

// What the user is asked before the automatic debits of a start are taken back.
inline constexpr const char* kUndoStartUpPostingQuestion =
    "起動時の自動引落の記帳を元に戻します。\n引落日と残り回数も元に戻るため、次回の起動時にもう一度"
    "記帳されます。\n元に戻しますか?";

// Takes back the newest step (kUndo) or does the next one again (kRedo), files and the session's
// master record together, as one change. *name gets the step's name. NotFound when there is no
// step to take; Refused, naming the file, when a file no longer holds what the step expects.
Status StepThroughHistory(Session* session, UndoDirection direction, std::string* name);

// The session's counts of account entries and card purchases read again from the files (after
// an undo or redo changed them).
Status ReloadLedgerCounts(Session* session);

// The steps of a folder's history, oldest first, for the command line: number, whether taken
// back, when made and name.
struct UndoListEntry {
  uint64_t number = 0;
  bool undone = false;
  int64_t madeAt = 0;
  std::string name;
  std::vector<std::string> files;
};
Status ListUndoSteps(const std::filesystem::path& dataDir, std::vector<UndoListEntry>* steps);

}  // namespace mirubo
