/*
 * Builds the hidden, framed one-line boxes that open beside a grid row, and places them there.
 * CreateTextRowBox stacks the prompts one per row across two columns, then the line with OK on one
 * row, or, when a cancel name is given, the line alone with OK and ｷｬﾝｾﾙ on the row below.
 * PlaceBesideRow puts a box under a 1-based grid row, or above it where it would run past the
 * parent.
 */
#include "session/row_box.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>

namespace mirubo {

QGroupBox* CreateRowBox(QWidget* parent, const QString& title, const QString& objectName) {
  auto* box = new QGroupBox(title, parent);
  box->setObjectName(objectName);
  box->setFlat(false);
  // Filling with the Window role makes the box opaque over the grid it covers.
  box->setAutoFillBackground(true);
  box->setBackgroundRole(QPalette::Window);
  box->hide();
  return box;
}

TextRowBox CreateTextRowBox(QWidget* parent, const TextRowBoxDesign& design, QObject* keyFilter) {
  TextRowBox made;
  made.box = CreateRowBox(parent, design.title, design.objectName);
  auto* layout = new QGridLayout(made.box);
  int row = 0;
  for (const QString& prompt : design.prompts) {
    layout->addWidget(new QLabel(prompt, made.box), row++, 0, 1, 2);
  }
  made.text = new QLineEdit(made.box);
  made.text->setObjectName(design.textName);
  made.text->setMaxLength(design.maxLength);
  // The caller's filter receives the line's key events, such as Enter and Esc.
  made.text->installEventFilter(keyFilter);
  made.ok = new QPushButton(QStringLiteral("OK(&O)"), made.box);
  made.ok->setObjectName(design.okName);
  made.ok->setDefault(true);
  if (design.cancelName.isEmpty()) {
    layout->addWidget(made.text, row, 0);
    layout->addWidget(made.ok, row, 1);
  } else {
    layout->addWidget(made.text, row++, 0, 1, 2);
    made.cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ(&C)"), made.box);
    made.cancel->setObjectName(design.cancelName);
    layout->addWidget(made.ok, row, 0);
    layout->addWidget(made.cancel, row, 1);
  }
  made.box->resize(design.size);
  return made;
}

bool IsEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

void PlaceBesideRow(QWidget* box, const QTableWidget* grid, int row, int left) {
  const QWidget* parent = box->parentWidget();
  // The row is clamped to 1..rowCount and made 0-based; an empty grid uses index 0.
  const int rowIndex = std::clamp(row, 1, std::max(grid->rowCount(), 1)) - 1;
  const int rowTop = grid->rowViewportPosition(rowIndex);
  const int rowHeight = grid->rowHeight(rowIndex);
  // A row scrolled out of view counts as the top or bottom visible one.
  const int viewHeight = grid->viewport()->height();
  const int top = std::clamp(rowTop, 0, std::max(viewHeight - rowHeight, 0));
  const QPoint rowInParent = grid->viewport()->mapTo(parent, QPoint(0, top));
  int y = rowInParent.y() + rowHeight;
  // Example: parent 500 high, row top 450, row height 20, box 100: 470 + 100 > 500, so y = 450 -
  // 100 = 350, above the row.
  if (y + box->height() > parent->height()) y = rowInParent.y() - box->height();
  const int x = std::clamp(left, 0, std::max(parent->width() - box->width(), 0));
  // The left edge is clamped so the box fits across the parent, and y is kept at 0 or more, so a
  // box with too little room above sits at the top.
  box->move(x, std::max(y, 0));
}

}  // namespace mirubo
