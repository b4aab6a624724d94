#pragma once

#include <QDialog>
#include <cstdint>
#include <optional>

#include "tools/amount_box.h"

class QLineEdit;
class QPushButton;

namespace mirubo {

class Dialogs;

// The amount box `Calculator2` ("金額を入力して下さい"): the text box `txt_input` and the default
// button `cmd_input`, bound to an AmountBoxModel. Made afresh for every amount.
class AmountBoxWindow : public QDialog {
  Q_OBJECT

 public:
  // `dialogs` tells the user when a text is refused as no amount.
  AmountBoxWindow(MasterRecord& master, Dialogs& dialogs, QWidget* parent = nullptr);

  // Shows the box modally at `Dentaku_Left`/`Dentaku_Top` with `initialAmount` and waits;
  // returns the amount handed over by 入力, or nothing when the box was closed.
  std::optional<double> RunEntry(int64_t initialAmount);

  AmountBoxModel& model() { return model_; }

  // The close box: stores the place; nothing is entered.
  void reject() override;

 private:
  void SyncPlace();

  MasterRecord& master_;
  Dialogs& dialogs_;
  AmountBoxModel model_;
  QLineEdit* text_ = nullptr;
  QPushButton* input_ = nullptr;
};

}  // namespace mirubo
