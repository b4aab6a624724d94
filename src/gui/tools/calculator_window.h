#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <optional>

#include "tools/calculator.h"

class QLabel;
class QPushButton;

namespace mirubo {

class Dialogs;

// The calculator `Calculator` ("電卓"): binds the buttons, the keys and the display to its
// CalculatorModel. One window is kept per session and only hidden after 入力, so the model's
// state carries over to the next amount.
class CalculatorWindow : public QDialog {
  Q_OBJECT

 public:
  CalculatorWindow(MasterRecord& master, Dialogs& dialogs, QWidget* parent = nullptr);

  // Shows the window modally at `Dentaku_Left`/`Dentaku_Top` with `initialAmount` and waits;
  // returns the amount handed over by 入力, or nothing when the window was closed.
  std::optional<double> RunEntry(int64_t initialAmount);

  const MasterRecord& master() const { return master_; }
  CalculatorModel& model() { return model_; }

  // The close box: stores the place and unloads the calculator's state.
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPushButton* AddButton(const QString& name, const QString& caption);
  // Runs one user action on the model, then redraws and gives cmd_input the focus.
  template <typename Action>
  void Forward(Action action);
  void SyncPlace();
  void Redraw();

  MasterRecord& master_;
  CalculatorModel model_;
  QLabel* readout_ = nullptr;
  QPushButton* input_ = nullptr;
};

}  // namespace mirubo
