/*
 * Turns mouse events on a grid's viewport into the press, drag and release steps of a model that
 * keeps its own selection, and maps arrow keys to row and column steps. Filter consumes every
 * mouse event on the viewport so the table never selects by itself, and dragging_ ties drags and
 * the release to a left press that landed on a cell.
 */
#include "session/grid_drag.h"

#include <QMouseEvent>
#include <QTableWidget>
#include <utility>

namespace mirubo {

GridDrag::GridDrag(QTableWidget* grid, Steps steps) : grid_(grid), steps_(std::move(steps)) {}

bool GridDrag::Filter(QObject* watched, QEvent* event) {
  if (watched != grid_->viewport()) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const QModelIndex index = grid_->indexAt(mouse->position().toPoint());
      // A press with another button, or outside any cell, is still consumed but starts no drag.
      if (mouse->button() != Qt::LeftButton || !index.isValid()) return true;
      grid_->setFocus(Qt::MouseFocusReason);
      dragging_ = true;
      // Qt rows are 0-based while the steps take 1-based data rows, so the first row is passed as
      // 1.
      steps_.press(index.row() + 1, index.column());
      return true;
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const QModelIndex index = grid_->indexAt(mouse->position().toPoint());
      // Moves outside any cell are dropped, so the drag keeps its last cell.
      if (dragging_ && index.isValid()) steps_.drag(index.row() + 1, index.column());
      return true;
    }
    case QEvent::MouseButtonRelease:
      if (dragging_ && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        dragging_ = false;
        steps_.release();
      }
      return true;
    case QEvent::MouseButtonDblClick:
      return true;
    default:
      return false;
  }
}

std::optional<GridStep> ArrowStep(int key) {
  switch (key) {
    case Qt::Key_Up:
      return GridStep{-1, 0};
    case Qt::Key_Down:
      return GridStep{1, 0};
    case Qt::Key_Left:
      return GridStep{0, -1};
    case Qt::Key_Right:
      return GridStep{0, 1};
    default:
      return std::nullopt;
  }
}

}  // namespace mirubo
