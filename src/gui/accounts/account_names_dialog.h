#pragma once

#include <QDialog>
#include <array>

#include "accounts/account_names_model.h"

class QLineEdit;

namespace mirubo {

struct ScreenContext;

// `Form9` "口座名の設定": fifteen name boxes in three columns of five and OK. Only OK stores
// the names; closing the dialog any other way keeps the old ones.
class AccountNamesDialog : public QDialog {
  Q_OBJECT

 public:
  AccountNamesDialog(ScreenContext& context, QWidget* parent);

 private:
  AccountNamesModel model_;
  std::array<QLineEdit*, kAccountCount> boxes_{};
};

// Runs Form9 modally; true when OK stored the names.
bool RunAccountNames(ScreenContext& context);

}  // namespace mirubo
