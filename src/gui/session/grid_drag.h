#pragma once

#include <functional>
#include <optional>

class QEvent;
class QObject;
class QTableWidget;

namespace mirubo {

// The mouse on a grid whose model selects rows itself (the ledger clipboard, the anniversary
// settings): a left press on a cell, a drag over cells, the release that ends it. Rows are
// 1-based data rows. The grid's own selection by mouse is kept out: every mouse event on its
// viewport, the double click included, is consumed.
class GridDrag {
 public:
  struct Steps {
    std::function<void(int row, int column)> press;  // after the grid has taken the focus
    std::function<void(int row, int column)> drag;
    std::function<void()> release;
  };

  GridDrag(QTableWidget* grid, Steps steps);

  // From the screen's event filter: true when `event` was a mouse event on the grid's viewport,
  // which it has handled.
  bool Filter(QObject* watched, QEvent* event);

 private:
  QTableWidget* grid_;
  Steps steps_;
  bool dragging_ = false;
};

// The step an arrow key moves the current cell of such a grid by; nothing for any other key.
struct GridStep {
  int rows = 0;
  int columns = 0;
};
std::optional<GridStep> ArrowStep(int key);

}  // namespace mirubo
