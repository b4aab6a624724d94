#pragma once

#include "mirubo_version.h"

namespace mirubo {

// The program's version, set once in the build (CMake's project version): shown by the splash
// screen and バージョン情報, and printed by --version of both programs.
inline constexpr const char* kVersionNumber = MIRUBO_VERSION;
inline constexpr const char* kVersionText = "Version " MIRUBO_VERSION;
inline constexpr const char* kProgramTitle = "ミルボ for win95";

}  // namespace mirubo
