/*
 * Finds the files that synchronisation tools leave beside household files as conflict copies,
 * lists them and moves them aside. A name is a copy when stripping one tool's mark yields a
 * household file name and the name itself is not one. Matching copies are listed sorted by name
 * and can be turned into one line of text each. They are then renamed into the conflicts folder
 * without replacing anything there, and both folders are synced to disk.
 */
#include "app/conflict_copies.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "app/household_files.h"
#include "app/new_installation.h"

namespace mirubo {
namespace {

namespace fs = std::filesystem;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool AllDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(),
                                      [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The name without the tool's mark, or nothing when it carries none.
std::optional<std::string> WithoutMark(const std::string& name) {
  // The size check keeps "~" alone from becoming an empty name. For example, "kouza3.dat~" becomes
  // "kouza3.dat".
  if (name.size() > 1 && name.back() == '~') return name.substr(0, name.size() - 1);
  const std::string lower = Lower(name);
  constexpr std::string_view kSyncthing = ".sync-conflict-";
  // The mark is found case-insensitively but cut from the original name, keeping its case. It must
  // not start the name. For example, "kouza3.sync-conflict-20261214-101010-ABCDEFG.dat" has the
  // rest "20261214-101010-ABCDEFG.dat", whose ".dat" is kept, giving "kouza3.dat".
  if (const size_t at = lower.find(kSyncthing); at != std::string::npos && at > 0) {
    const std::string rest = name.substr(at + kSyncthing.size());
    const size_t dot = rest.find('.');
    return name.substr(0, at) + (dot == std::string::npos ? "" : rest.substr(dot));
  }
  // " (...)" before the extension: a conflicted copy, or a number.
  const size_t close = name.rfind(')');
  // When there is no ')', `close` is npos and the search covers the whole name; the check below
  // then returns nothing anyway. For example, "mirubo (1).703" has inside "1" and after ".703",
  // giving "mirubo.703".
  const size_t open = name.rfind(" (", close);
  if (close == std::string::npos || open == std::string::npos || open == 0) return std::nullopt;
  const std::string inside = name.substr(open + 2, close - open - 2);
  const std::string after = name.substr(close + 1);
  // Anything after ')' other than an extension means the parentheses are part of the name, not a
  // tool's mark.
  if (!after.empty() && after.front() != '.') return std::nullopt;
  if (Lower(inside).find("conflicted copy") == std::string::npos && !AllDigits(inside)) {
    return std::nullopt;
  }
  return name.substr(0, open) + after;
}

}  // namespace

std::optional<std::string> ConflictCopyOriginal(const std::string& name) {
  // A household file's own name is never a copy, even when it looks like one.
  if (IsHouseholdFileName(name)) return std::nullopt;
  std::optional<std::string> original = WithoutMark(name);
  if (!original || !IsHouseholdFileName(*original)) return std::nullopt;
  return original;
}

std::vector<ConflictCopy> FindConflictCopies(const fs::path& dir) {
  std::vector<ConflictCopy> copies;
  std::error_code ec;
  // Errors end the listing instead of throwing, so a missing or unreadable folder yields the
  // copies found so far.
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec)) continue;
    const std::string name = it->path().filename().string();
    if (std::optional<std::string> original = ConflictCopyOriginal(name)) {
      copies.push_back({name, *original});
    }
  }
  // Directory order is unspecified; sorting makes the list and its text stable.
  std::sort(copies.begin(), copies.end(),
            [](const ConflictCopy& a, const ConflictCopy& b) { return a.name < b.name; });
  return copies;
}

std::string ConflictCopiesText(const std::vector<ConflictCopy>& copies) {
  std::string text;
  for (const ConflictCopy& copy : copies) {
    text += copy.name + " (" + copy.original + " の競合コピー)\n";
  }
  return text;
}

Status MoveConflictCopiesAside(const fs::path& dir, const std::vector<ConflictCopy>& copies,
                               fs::path* folder) {
  *folder = dir / kConflictFolderName;
  // An existing entry is accepted here but must be a folder. A file in its place is refused below.
  if (::mkdir(folder->c_str(), 0700) != 0 && errno != EEXIST) {
    return Status::IoError(folder->string() + " を作れません: " + std::strerror(errno));
  }
  if (!fs::is_directory(*folder)) {
    return Status::Refused(folder->string() + " がフォルダではありません");
  }
  for (const ConflictCopy& copy : copies) {
    // renameat2 with RENAME_NOREPLACE never puts a copy over one moved earlier.
    for (int n = 0;; ++n) {
      // The plain name is tried first, then "name.1", "name.2" and so on. Copies already moved
      // stay in the folder if a later one fails.
      const std::string target = n == 0 ? copy.name : copy.name + "." + std::to_string(n);
      if (::renameat2(AT_FDCWD, (dir / copy.name).c_str(), AT_FDCWD, (*folder / target).c_str(),
                      RENAME_NOREPLACE) == 0) {
        break;
      }
      if (errno != EEXIST || n > 1000) {
        return Status::IoError(copy.name + " を " + folder->string() + " へ移せません: " +
                               std::strerror(errno) + " (そのまま残っています)");
      }
    }
  }
  // The moves last once the folders' entries are on the disk.
  for (const fs::path& d : {*folder, dir}) {
    // Both folders are synced: the conflicts folder for the new entries and the data folder for
    // the removed ones. `errno` is saved before `close` so the message shows the failing call's
    // error.
    const int fd = ::open(d.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    const int e = errno;
    if (fd >= 0) ::close(fd);
    if (!synced) {
      return Status::IoError("競合コピーは " + folder->string() + " へ移しましたが、" + d.string() +
                             " をディスクに書き切れません: " + std::strerror(e));
    }
  }
  return Status::Ok();
}

}  // namespace mirubo
