#pragma once

#include <string>
#include <string_view>

// The file that makes a folder a data folder: its mode shows how the household keeps the folder,
// and new files follow it.
namespace mirubo {

inline constexpr const char* kMasterFileName = "mirubo.dat";

// A name a change may write: one plain file of the folder, never a path out of it.
inline bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

// "kouza7.dat" and the like: prefix, a number 1..15 without leading zero, ".dat".
bool IsNumberedFileName(const std::string& name, const std::string& prefix);

// "mirubo.703" and the like: prefix, one digit of the year, a month 01..12.
bool IsMonthlyFileName(const std::string& name, const std::string& prefix);

// True when `name` is one of the files the household's ledger is kept in, the files the Windows
// program reads and writes as well: the master file, the last amounts, the clipboard, account,
// legacy account and card files, cash month files and memo files. The program's own side files
// (settings, undo history, the lock, the manifest, ...) are none.
bool IsDataFileName(const std::string& name);

}  // namespace mirubo
