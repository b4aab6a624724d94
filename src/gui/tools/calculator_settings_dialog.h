#pragma once

#include <QDialog>

#include "tools/calculator_settings_model.h"

class QLineEdit;
class QRadioButton;

namespace mirubo {

struct ScreenContext;

// The dialog `Form16` ("電卓の設定"), bound to a CalculatorSettingsModel.
class CalculatorSettingsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CalculatorSettingsDialog(MasterRecord& master, QWidget* parent = nullptr);

  CalculatorSettingsModel& model() { return model_; }

  // The close box: nothing changes.
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Redraw();

  CalculatorSettingsModel model_;
  QRadioButton* options_[2] = {};
  QLineEdit* rate_ = nullptr;
};

// The main window's command "電卓の設定": the dialog, modal, centred over the main window.
void RunCalculatorSettings(ScreenContext& context);

}  // namespace mirubo
