#pragma once

#include <filesystem>

namespace mirubo {

// Sets the scale every window, font and chart of this run is drawn at, before the first window
// is made: the scale this computer keeps in `configDir`, else one chosen from the primary
// screen's size and kept from then on. QT_SCALE_FACTOR in the environment, when set, wins (Qt has
// applied it already) and nothing is kept. Call it once, after the application object exists.
void ApplyDisplayScale(const std::filesystem::path& configDir);

// The scale (percent) this run draws at, and where it is kept: what "表示倍率の設定" shows and
// stores. Before ApplyDisplayScale, 100 and the user's configuration folder.
int AppliedDisplayScale();
const std::filesystem::path& DisplayConfigDir();

}  // namespace mirubo
