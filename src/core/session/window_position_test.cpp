#include "session/window_position.h"

#include <gtest/gtest.h>

namespace mirubo {
namespace {

struct PositionCase {
  int top;
  int left;
  int expectedTop;
  int expectedLeft;
};

TEST(CheckSavedWindowPositionTest, ResetsPositionsThatDoNotFitA12000By9000Screen) {
  const PositionCase cases[] = {
      {500, 0, 500, 0},          // 500 + 6240 <= 9000 and 0 + 9690 <= 12000
      {2760, 2310, 2760, 2310},  // exactly at the bottom-right limit
      {3000, 0, 0, 0},           // 3000 + 6240 > 9000
      {500, 2311, 0, 0},         // one twip too far right
      {500, -15, 0, 0},          // negative left
      {-1, 100, 0, 0},           // negative top
      {2147483000, 0, 0, 0},     // a damaged record far off any screen
  };
  for (const PositionCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "top " << c.top << " left " << c.left);
    MasterRecord record;
    record.windowTop = c.top;
    record.windowLeft = c.left;
    CheckSavedWindowPosition(12000, 9000, &record);
    EXPECT_EQ(record.windowTop, c.expectedTop);
    EXPECT_EQ(record.windowLeft, c.expectedLeft);
  }
}

TEST(TwipsTest, FifteenTwipsAPixelAt96DpiAndScaledWithTheScreen) {
  EXPECT_EQ(TwipsToPixels(9540, 96), 636);
  EXPECT_EQ(TwipsToPixels(6255, 96), 417);
  EXPECT_EQ(TwipsToPixels(9540, 192), 1272);
  EXPECT_EQ(PixelsToTwips(636, 96), 9540);
  EXPECT_EQ(PixelsToTwips(100.4, 96), 1506);  // rounded to whole twips
  EXPECT_EQ(PixelsToTwips(-10, 96), -150);
}

TEST(PlaceBesideTest, FloatingWindowsOpenBesideTheMainWindowWithoutCoveringIt) {
  const ScreenRect screen{0, 0, 1280, 1024};
  const ScreenRect main{0, 0, 800, 480};
  // The memo goes below the main window; the clipboard, too tall to fit beside it on the right,
  // below the memo.
  const ScreenRect memo = PlaceBeside(620, 110, {main}, screen);
  EXPECT_EQ(memo, (ScreenRect{0, 480, 620, 110}));
  EXPECT_EQ(PlaceBeside(620, 300, {main, memo}, screen), (ScreenRect{0, 590, 620, 300}));
  // A main window as tall as the screen leaves room on its right only.
  const ScreenRect tall{0, 0, 500, 1024};
  EXPECT_EQ(PlaceBeside(620, 300, {tall}, screen), (ScreenRect{500, 0, 620, 300}));
  // A main window lower on the screen: the right side is the first free place.
  const ScreenRect low{100, 700, 600, 300};
  EXPECT_EQ(PlaceBeside(400, 200, {low}, screen), (ScreenRect{700, 700, 400, 200}));
}

TEST(PlaceBesideTest, OnAScreenWithNoRoomTheWindowCoversAsLittleAsItCanAndStaysOnScreen) {
  const ScreenRect screen{0, 0, 800, 600};
  const ScreenRect main{0, 0, 790, 560};
  const ScreenRect place = PlaceBeside(620, 110, {main}, screen);
  EXPECT_EQ(place, (ScreenRect{0, 490, 620, 110}));
  EXPECT_TRUE(screen.Contains(place));
}

}  // namespace
}  // namespace mirubo
