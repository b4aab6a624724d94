#pragma once

// The file that makes a folder a data folder: its mode shows how the household keeps the folder,
// and new files follow it.
namespace mirubo {

inline constexpr const char* kMasterFileName = "mirubo.dat";

}  // namespace mirubo
