#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "storage/status.h"

// The copies synchronisation tools leave beside a file of the household (IsHouseholdFileName)
// that two computers changed at once.
// Each tool names them its own way:
//   Dropbox            kouza3 (Taro's conflicted copy 2026-12-14).dat
//   Nextcloud, ownCloud kouza3 (conflicted copy 2026-12-14 101010).dat
//   Syncthing          kouza3.sync-conflict-20261214-101010-ABCDEFG.dat
//   many tools, file managers   kouza3 (1).dat
//   editors, some tools kouza3.dat~
// The extension stays where the tool leaves it: a month file's copy is "mirubo (1).703".
namespace mirubo {

// Copies moved aside go into this folder of the data folder (beside "backup").
inline constexpr const char* kConflictFolderName = "conflicts";

struct ConflictCopy {
  std::string name;      // the copy
  std::string original;  // the household's file it is a copy of
};

// The household's file `name` is a conflict copy of, or nothing when it is no such copy.
std::optional<std::string> ConflictCopyOriginal(const std::string& name);

// The conflict copies in `dir`, by name.
std::vector<ConflictCopy> FindConflictCopies(const std::filesystem::path& dir);

// "COPY (ORIGINAL の競合コピー)", one a line.
std::string ConflictCopiesText(const std::vector<ConflictCopy>& copies);

// Moves `copies` into dir/conflicts (made when missing), none replacing a file already there (a
// number is added to the name): nothing is deleted, and the data files are not touched. *folder
// is the folder they went to. A failure names the copy that stayed.
Status MoveConflictCopiesAside(const std::filesystem::path& dir,
                               const std::vector<ConflictCopy>& copies,
                               std::filesystem::path* folder);

}  // namespace mirubo
