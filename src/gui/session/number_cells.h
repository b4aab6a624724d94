#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;

namespace mirubo {

// Amounts are kept blank-padded to a fixed width, as a fixed-pitch list lines them up; a grid
// aligns them right itself, so a right-aligned cell is drawn without its padding, and a narrow
// column never turns the blanks into "…".
class NumberCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// Draws `view`'s right-aligned cells without their padding.
void DrawNumbersUnpadded(QAbstractItemView* view);

}  // namespace mirubo
