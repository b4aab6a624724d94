#pragma once

class QGroupBox;
class QString;
class QTableWidget;
class QWidget;

namespace mirubo {

// A box that opens over a grid for one field of the row being edited: framed, opaque (no grid
// line or row text shows through it) and hidden until needed.
QGroupBox* CreateRowBox(QWidget* parent, const QString& title, const QString& objectName);

// Places `box` next to data row `row` (1-based) of `grid`: just below the row when it fits inside
// its parent, else just above it; its left edge at `left` (the parent's coordinates), kept inside
// the parent.
void PlaceBesideRow(QWidget* box, const QTableWidget* grid, int row, int left);

}  // namespace mirubo
