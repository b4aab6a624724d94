#pragma once

#include "storage/records.h"

// The main window's place on the screen, kept in twips (1/1440 inch) in the master record.
namespace mirubo {

inline constexpr int kTwipsPerInch = 1440;
// The size the main window opens with.
inline constexpr int kMainWindowWidthTwips = 9540;
inline constexpr int kMainWindowHeightTwips = 6255;
// The size the saved position is checked with: a window this large must fit on the screen.
inline constexpr int kPositionCheckWidthTwips = 9690;
inline constexpr int kPositionCheckHeightTwips = 6240;

// Resets `Windows_Top` and `Windows_Left` to 0, 0 when the saved position is negative or would put
// the main window partly off a screen of the given size (twips).
void CheckSavedWindowPosition(int screenWidthTwips, int screenHeightTwips, MasterRecord* record);

// Twips and pixels at the screen's logical resolution (96 dpi: 15 twips a pixel), rounded to the
// nearest whole unit.
int TwipsToPixels(int twips, double dotsPerInch);
int PixelsToTwips(double pixels, double dotsPerInch);

}  // namespace mirubo
