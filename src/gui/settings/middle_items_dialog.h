#pragma once

#include <QDialog>
#include <array>

#include "settings/middle_items_model.h"

class QLineEdit;
class QListWidget;

namespace mirubo {

struct ScreenContext;

// `Form4` "中項目の設定": the major list `List1`, the 19 boxes `Text1`(j) and `Command1`(0),
// bound to a MiddleItemsModel.
class MiddleItemsDialog : public QDialog {
  Q_OBJECT

 public:
  MiddleItemsDialog(ScreenContext& context, QWidget* parent);

 private:
  void ShowNames();

  MiddleItemsModel model_;
  QListWidget* list_;
  std::array<QLineEdit*, kMiddleCount> boxes_{};
};

// "中項目の設定": shows Form4 modally; true, as every choice of a major item stores the names.
bool RunMiddleItems(ScreenContext& context);

}  // namespace mirubo
