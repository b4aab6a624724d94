#pragma once

#include <QDialog>

#include "graphs/budget_model.h"
#include "session/grid_binding.h"

class QFrame;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace mirubo {

struct ScreenContext;

// "予算設定" (YOSAN): binds Grid1 (through the grid binding), List1, SSPanel1 with cmd_grp(0) and
// (1), and Command1 to a BudgetModel, modal over the graph window.
class BudgetDialog : public QDialog {
  Q_OBJECT

 public:
  BudgetDialog(ScreenContext& context, const MonthExpenseTotals& totals, int labelMonth,
               QWidget* parent);

  const BudgetModel& Model() const { return model_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;

 private:
  void Redraw();
  int Points(int points) const;

  BudgetModel model_;
  GridBinding binding_;
  QTableWidget* grid_ = nullptr;
  QListWidget* list_ = nullptr;
  QFrame* panel_ = nullptr;
  QPushButton* showButtons_[2] = {nullptr, nullptr};
  QPushButton* ok_ = nullptr;
};

}  // namespace mirubo
