#include "session/window_position.h"

#include <cmath>

namespace mirubo {

void CheckSavedWindowPosition(int screenWidthTwips, int screenHeightTwips, MasterRecord* record) {
  // Summed in 64 bits: a damaged record may hold any 32-bit position.
  const int64_t top = record->windowTop;
  const int64_t left = record->windowLeft;
  if (top < 0 || left < 0 || top + kPositionCheckHeightTwips > screenHeightTwips ||
      left + kPositionCheckWidthTwips > screenWidthTwips) {
    record->windowTop = 0;
    record->windowLeft = 0;
  }
}

int TwipsToPixels(int twips, double dotsPerInch) {
  return static_cast<int>(std::lround(twips * dotsPerInch / kTwipsPerInch));
}

int PixelsToTwips(double pixels, double dotsPerInch) {
  return static_cast<int>(std::lround(pixels * kTwipsPerInch / dotsPerInch));
}

}  // namespace mirubo
