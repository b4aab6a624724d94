#pragma once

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

}  // namespace mirubo
