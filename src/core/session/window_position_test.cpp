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

}  // namespace
}  // namespace mirubo
