/*
 * Default presses, drags and arrows for a grid whose model keeps the selection, all applied to the
 * cursor.
 */
#include "session/grid_model.h"

namespace mirubo {

void GridModel::PressCell(int row, int column) {
  cursor_.MoveTo(row, column);
  cursor_.SelectCurrentCell();
}

void GridModel::DragToCell(int row, int column) { cursor_.SelectTo(row, column); }

void GridModel::ArrowKey(int rowStep, int columnStep, bool shift) {
  if (shift) {
    // With Shift, the step starts from the far corner, so the block grows while the current cell
    // stays.
    cursor_.SelectTo(cursor_.FarRow() + rowStep, cursor_.FarColumn() + columnStep);
    cursor_.KeepInView(cursor_.FarRow());
    return;
  }
  PressCell(cursor_.Row() + rowStep, cursor_.Column() + columnStep);
  cursor_.KeepInView(cursor_.Row());
}

}  // namespace mirubo
