/*
 * Strips the blanks from the text of right-aligned cells before they are drawn; other cells keep
 * what the base delegate set. DrawNumbersUnpadded installs it on a view, parented to that view.
 */
#include "session/number_cells.h"

#include <QAbstractItemView>

namespace mirubo {

void NumberCellDelegate::initStyleOption(QStyleOptionViewItem* option,
                                         const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  if (option->displayAlignment & Qt::AlignRight) option->text = option->text.trimmed();
}

void DrawNumbersUnpadded(QAbstractItemView* view) {
  view->setItemDelegate(new NumberCellDelegate(view));
}

}  // namespace mirubo
