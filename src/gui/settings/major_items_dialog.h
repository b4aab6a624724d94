#pragma once

#include <QDialog>
#include <array>

#include "settings/major_items_model.h"

class QLineEdit;

namespace mirubo {

struct ScreenContext;

// `Form3` "大項目の設定": 19 boxes `Text1`(i) with their "+"/"-" options, and `Command1`(0), bound
// to a MajorItemsModel.
class MajorItemsDialog : public QDialog {
  Q_OBJECT

 public:
  MajorItemsDialog(ScreenContext& context, QWidget* parent);

 private:
  MajorItemsModel model_;
  std::array<QLineEdit*, kMajorCount> boxes_{};
};

// "大項目の設定": shows Form3 modally; true when OK stored the items.
bool RunMajorItems(ScreenContext& context);

// Lays the 19 item boxes out in four columns read downwards (items 0-4, 5-9, 10-14, 15-18).
inline constexpr int kCategoryRowsPerColumn = 5;

}  // namespace mirubo
