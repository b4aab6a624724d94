#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "session/session.h"
#include "storage/file_change.h"
#include "storage/records.h"
#include "storage/status.h"

// Lines already entered keep the item names they were entered with. When a major or middle item is
// renamed in use, those lines no longer count under it (charts, totals, the amount step); this
// finds them and, when the user asks, renames them with the item.
namespace mirubo {

// An item's new name: major item `major` (0..18), or, when `middle` is 0..18, that middle item of
// the major item named `majorName`, was `oldName` and becomes `newName`.
struct ItemRename {
  int major = 0;
  std::string oldName;
  std::string newName;
  int middle = -1;
  std::string majorName;
};

// The lines that carry a renamed item's old name, gathered for renaming.
struct LinesToRename {
  explicit LinesToRename(std::filesystem::path dir) : change(std::move(dir)) {}

  std::vector<int> lines;  // per rename, in the order given: how many lines carry its old name
  int total = 0;
  FileChange change;  // the slots of the month, account and card files, each rewritten
  ClipboardRecord clipboard;
  MasterRecord master;  // the session's record with its automatic debits and budget rows renamed
};

// Finds every line carrying an old name (by SameName; for a middle item, under its major item's
// name): the cash lines of
// every month file of the data folder, the account entries and card purchases up to their
// counts, the clipboard lines and the automatic debits, and gathers each one renamed into *found
// (only the matching records are rewritten; every other byte stays). A file that cannot be read
// is returned as the failure, nothing gathered being usable then.
Status FindLinesToRename(const Session& session, const std::vector<ItemRename>& renames,
                         LinesToRename* found);

// One line per rename that lines carry, 「old」→「new」 and their count; every rename, without
// counts, when `found` has none (the lines could not be read).
std::string RenamedLinesText(const std::vector<ItemRename>& renames, const LinesToRename& found);

// What the dialogs add after that list.
inline constexpr const char* kOldNameLinesMessage =
    "これらの明細は古い名前のままで、グラフや集計では新しい名前の項目に数えられません。";
inline constexpr const char* kCloseScreenFirstMessage =
    "明細の名前も変えるには、編集画面を閉じてからもう一度設定してください。";

}  // namespace mirubo
