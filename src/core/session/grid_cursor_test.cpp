#include "session/grid_cursor.h"

#include <gtest/gtest.h>

namespace mirubo {
namespace {

TEST(GridCursorTest, TheCellAndTheSelectionStayInsideTheGrid) {
  GridCursor cursor(39, 6);
  cursor.MoveTo(50, 9);
  EXPECT_EQ(cursor.Row(), 39);
  EXPECT_EQ(cursor.Column(), 5);
  cursor.MoveTo(0, -1);
  EXPECT_EQ(cursor.Row(), 1);
  EXPECT_EQ(cursor.Column(), 0);

  cursor.Select(7, 3);  // dragged upwards
  EXPECT_EQ(cursor.SelectionFirstRow(), 3);
  EXPECT_EQ(cursor.SelectionLastRow(), 7);
  EXPECT_FALSE(cursor.SelectionWholeRows());
  cursor.SelectWholeRows(2, 60);
  EXPECT_EQ(cursor.SelectionLastRow(), 39);
  EXPECT_TRUE(cursor.SelectionWholeRows());

  // A ledger that shrinks pulls the cell and the selection in with it.
  cursor.MoveTo(30, 2);
  cursor.SetRows(15);
  EXPECT_EQ(cursor.Row(), 15);
  EXPECT_EQ(cursor.SelectionLastRow(), 15);
  cursor.SelectCurrentCell();
  EXPECT_EQ(cursor.SelectionFirstRow(), 15);
  EXPECT_FALSE(cursor.SelectionWholeRows());
}

TEST(GridCursorTest, EveryScrollOfTheModelIsCountedSoTheScreenFollowsOnlyThen) {
  GridCursor cursor(39, 6);
  const int before = cursor.ScrollCount();
  struct Case {
    int row;
    int firstVisible;
  };
  // Ten visible rows: the row is the bottom one once it lies below them.
  for (const Case& c : {Case{1, 1}, Case{10, 1}, Case{11, 2}, Case{30, 21}}) {
    SCOPED_TRACE(c.row);
    cursor.ScrollToBottomRow(c.row, 10);
    EXPECT_EQ(cursor.FirstVisibleRow(), c.firstVisible);
  }
  EXPECT_EQ(cursor.ScrollCount(), before + 4);
  cursor.ScrollTo(-3);
  EXPECT_EQ(cursor.FirstVisibleRow(), 1);
}

// A block reaches from the current cell, which stays, to its far corner; an arrow's step keeps
// the row in view, and the user's own scrolling is only noted.
TEST(GridCursorTest, ABlockGrowsFromTheCurrentCellAndTheRowStaysInView) {
  GridCursor cursor(109, 6);
  cursor.SetVisibleRows(10);
  cursor.MoveTo(4, 2);
  cursor.SelectTo(2, 0);
  EXPECT_EQ(cursor.Row(), 4);
  EXPECT_EQ(cursor.SelectionFirstRow(), 2);
  EXPECT_EQ(cursor.SelectionLastRow(), 4);
  EXPECT_EQ(cursor.SelectionFirstColumn(), 0);
  EXPECT_EQ(cursor.SelectionLastColumn(), 2);
  EXPECT_TRUE(cursor.IsSelected(3, 1));
  EXPECT_FALSE(cursor.IsSelected(3, 3));
  EXPECT_EQ(cursor.FarRow(), 2);
  cursor.SelectCurrentCell();
  EXPECT_EQ(cursor.FarRow(), 4) << "no block: the far corner is the current cell";

  struct Case {
    int row;
    int firstVisible;
  };
  const int before = cursor.ScrollCount();
  for (const Case& c : {Case{10, 1}, Case{11, 2}, Case{5, 2}, Case{1, 1}}) {
    SCOPED_TRACE(c.row);
    cursor.KeepInView(c.row);
    EXPECT_EQ(cursor.FirstVisibleRow(), c.firstVisible);
  }
  EXPECT_EQ(cursor.ScrollCount(), before + 2) << "only the moves that scrolled";
  cursor.Scrolled(200);
  EXPECT_EQ(cursor.FirstVisibleRow(), 100) << "the last row at the bottom";
  EXPECT_EQ(cursor.ScrollCount(), before + 2);
}

}  // namespace
}  // namespace mirubo
