/*
 * Works out where windows stand on the screen. CheckSavedWindowPosition resets a stored
 * main-window position, kept in twips, that would not fit the screen. PlaceBeside picks a free
 * pixel rectangle for a floating window next to those already shown. When no such place is free,
 * it falls back to the place that covers least of the main window. The two conversions move
 * between twips and pixels.
 */
#include "session/window_position.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace mirubo {

void CheckSavedWindowPosition(int screenWidthTwips, int screenHeightTwips, MasterRecord* record) {
  // Summed in 64 bits: a damaged record may hold any 32-bit position.
  const int64_t top = record->windowTop;
  const int64_t left = record->windowLeft;
  // With a 12000 by 9000 screen, top 2760 passes (2760 + 6240 = 9000) but 3000 fails (9240 >
  // 9000).
  if (top < 0 || left < 0 || top + kPositionCheckHeightTwips > screenHeightTwips ||
      left + kPositionCheckWidthTwips > screenWidthTwips) {
    record->windowTop = 0;
    record->windowLeft = 0;
  }
}

namespace {

// `place` moved as little as needed to lie on `screen`, as far as the screen is large enough.
ScreenRect KeptOn(ScreenRect place, const ScreenRect& screen) {
  // The lower bound is applied last, so a window wider than the screen sits at the screen's left
  // edge and spills off its right.
  place.left = std::max(screen.left, std::min(place.left, screen.Right() - place.width));
  place.top = std::max(screen.top, std::min(place.top, screen.Bottom() - place.height));
  return place;
}

int64_t Overlap(const ScreenRect& a, const ScreenRect& b) {
  // Negative spans clamp to 0, so rectangles that do not meet overlap by nothing; the product is
  // taken in 64 bits.
  const int64_t w = std::max(0, std::min(a.Right(), b.Right()) - std::max(a.left, b.left));
  const int64_t h = std::max(0, std::min(a.Bottom(), b.Bottom()) - std::max(a.top, b.top));
  return w * h;
}

}  // namespace

ScreenRect PlaceBeside(int width, int height, const std::vector<ScreenRect>& taken,
                       const ScreenRect& screen) {
  // Candidates follow the order of `taken`, below before right for each, and that order decides
  // which free place wins.
  std::vector<ScreenRect> candidates;
  for (const ScreenRect& r : taken) {
    candidates.push_back({r.left, r.Bottom(), width, height});
    candidates.push_back({r.Right(), r.top, width, height});
  }
  for (const ScreenRect& place : candidates) {
    if (!screen.Contains(place)) continue;
    if (std::none_of(taken.begin(), taken.end(),
                     [&](const ScreenRect& r) { return r.Intersects(place); })) {
      return place;
    }
  }
  // With nothing taken, the window goes to the screen's top-left corner.
  if (taken.empty()) return KeptOn({screen.left, screen.top, width, height}, screen);
  const ScreenRect& owner = taken.front();
  const ScreenRect below = KeptOn({owner.left, owner.Bottom(), width, height}, screen);
  const ScreenRect right = KeptOn({owner.Right(), owner.top, width, height}, screen);
  // Ties go below. On an 800 by 600 screen with a 790 by 560 main window, a 620 by 110 window
  // below moves up to top 490 and covers 620×70. The right place moves left to 180 and covers
  // 610×110, so below wins.
  return Overlap(right, owner) < Overlap(below, owner) ? right : below;
}

int TwipsToPixels(int twips, double dotsPerInch) {
  // 9540 twips at 96 dpi: 9540 × 96 / 1440 = 636 pixels.
  return static_cast<int>(std::lround(twips * dotsPerInch / kTwipsPerInch));
}

int PixelsToTwips(double pixels, double dotsPerInch) {
  // Fractions round to the nearest twip: 100.4 pixels at 96 dpi give 1506.
  return static_cast<int>(std::lround(pixels * kTwipsPerInch / dotsPerInch));
}

}  // namespace mirubo
