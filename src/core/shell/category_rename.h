#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "session/session.h"
#include "storage/file_change.h"
#include "storage/records.h"
#include "storage/status.h"

// Lines already entered keep the item names they were entered with. When a major item is renamed
// in use, those lines no longer count under it (charts, totals, the amount step); this finds them
// and, when the user asks, renames them with the item.
namespace mirubo {

// A major item's new name: `major` (0..18) was `oldName` and becomes `newName`.
struct MajorRename {
  int major = 0;
  std::string oldName;
  std::string newName;
};

// The lines that carry a renamed item's old name, gathered for renaming.
struct LinesToRename {
  explicit LinesToRename(std::filesystem::path dir) : change(std::move(dir)) {}

  std::vector<int> lines;  // per rename, in the order given: how many lines carry its old name
  int total = 0;
  FileChange change;  // the slots of the month, account and card files, each rewritten
  ClipboardRecord clipboard;
  MasterRecord master;  // the session's record with its automatic debits renamed
};

// Finds every line carrying an old name (by SameName over the field's width): the cash lines of
// every month file of the data folder, the account entries and card purchases up to their
// counts, the clipboard lines and the automatic debits, and gathers each one renamed into *found
// (only the matching records are rewritten; every other byte stays). A file that cannot be read
// is returned as the failure, nothing gathered being usable then.
Status FindLinesToRename(const Session& session, const std::vector<MajorRename>& renames,
                         LinesToRename* found);

}  // namespace mirubo
