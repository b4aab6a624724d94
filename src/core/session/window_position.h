#pragma once

#include <vector>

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

// The places a new installation gives the cash editor's floating windows (`Memo_Top`,
// `Memo_Left`; `Clip_Top`, `Clip_Left`). They were chosen for a full-screen main window, over
// which they cover the editor's date, totals and buttons; a window still at its installation
// place therefore opens beside the main window instead (PlaceBeside), and the place the user
// gives it is stored and kept from then on.
inline constexpr int kMemoInstallTopTwips = 4695;
inline constexpr int kMemoInstallLeftTwips = 120;
inline constexpr int kClipboardInstallTopTwips = 1200;
inline constexpr int kClipboardInstallLeftTwips = 5400;

// A rectangle on the screen, in pixels.
struct ScreenRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  int Right() const { return left + width; }  // one past the last column
  int Bottom() const { return top + height; }
  bool Intersects(const ScreenRect& other) const {
    return left < other.Right() && other.left < Right() && top < other.Bottom() &&
           other.top < Bottom();
  }
  bool Contains(const ScreenRect& other) const {
    return other.left >= left && other.top >= top && other.Right() <= Right() &&
           other.Bottom() <= Bottom();
  }
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// Where a floating window whose frame is `width` by `height` opens so that it covers none of
// `taken` (the main window's frame first, then the floating windows already shown): just below
// or just right of one of them, the first such place, in that order, that lies wholly on
// `screen` and free of them all. When none does (a small screen), the place right of or below
// the main window that covers the least of it, kept on the screen. Returns the frame's top-left
// corner as a rectangle of the window's size.
ScreenRect PlaceBeside(int width, int height, const std::vector<ScreenRect>& taken,
                       const ScreenRect& screen);

// Resets `Windows_Top` and `Windows_Left` to 0, 0 when the saved position is negative or would put
// the main window partly off a screen of the given size (twips).
void CheckSavedWindowPosition(int screenWidthTwips, int screenHeightTwips, MasterRecord* record);

// Twips and pixels at the screen's logical resolution (96 dpi: 15 twips a pixel), rounded to the
// nearest whole unit.
int TwipsToPixels(int twips, double dotsPerInch);
int PixelsToTwips(double pixels, double dotsPerInch);

}  // namespace mirubo
