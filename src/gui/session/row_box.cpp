#include "session/row_box.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QTableWidget>
#include <algorithm>

namespace mirubo {

QGroupBox* CreateRowBox(QWidget* parent, const QString& title, const QString& objectName) {
  auto* box = new QGroupBox(title, parent);
  box->setObjectName(objectName);
  box->setFlat(false);
  box->setAutoFillBackground(true);
  box->setBackgroundRole(QPalette::Window);
  box->hide();
  return box;
}

void PlaceBesideRow(QWidget* box, const QTableWidget* grid, int row, int left) {
  const QWidget* parent = box->parentWidget();
  const int rowIndex = std::clamp(row, 1, std::max(grid->rowCount(), 1)) - 1;
  const int rowTop = grid->rowViewportPosition(rowIndex);
  const int rowHeight = grid->rowHeight(rowIndex);
  // A row scrolled out of view counts as the top or bottom visible one.
  const int viewHeight = grid->viewport()->height();
  const int top = std::clamp(rowTop, 0, std::max(viewHeight - rowHeight, 0));
  const QPoint rowInParent = grid->viewport()->mapTo(parent, QPoint(0, top));
  int y = rowInParent.y() + rowHeight;
  if (y + box->height() > parent->height()) y = rowInParent.y() - box->height();
  const int x = std::clamp(left, 0, std::max(parent->width() - box->width(), 0));
  box->move(x, std::max(y, 0));
}

}  // namespace mirubo
