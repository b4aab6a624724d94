#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "storage/status.h"

namespace mirubo {

// 表示倍率: how large every window, font and chart is drawn, in percent of the size the windows
// were laid out for (the main window 785 × 417 at 100 %). It belongs to the computer and its
// screen, not to the household's books, so it is kept in the user's configuration folder and never
// in the data folder, which two computers may share.
inline constexpr int kMinDisplayScale = 100;
inline constexpr int kMaxDisplayScale = 300;
inline constexpr int kDisplayScaleStep = 25;
inline constexpr const char* kDisplaySettingsFileName = "display.conf";

// The settings of this computer's display: `$XDG_CONFIG_HOME/mirubo`, else ~/.config/mirubo.
std::filesystem::path ResolveConfigDir();

// 100, 125, … 300: the scales offered.
std::vector<int> DisplayScaleChoices();

// The scale chosen on a first start: the largest offered one at which the main window covers at
// most about half of a screen `width` × `height` logical pixels wide and high (and fits on it).
int ChooseDisplayScale(int width, int height);

// The stored scale in `configDir`; nothing when none is stored or the file holds no offered
// scale (a hand-edited value is taken to the nearest offered one within the limits).
std::optional<int> ReadDisplayScale(const std::filesystem::path& configDir);

// The largest offered scale at which the main window still fits on a screen `width` × `height`
// device pixels, with room for its frame and a panel; never below 100 %.
int LargestFittingDisplayScale(int width, int height);

// Stores `percent` (one of the offered scales) in `configDir`, made private (0700) when missing;
// the file is replaced whole and private (0600).
Status WriteDisplayScale(const std::filesystem::path& configDir, int percent);

}  // namespace mirubo
