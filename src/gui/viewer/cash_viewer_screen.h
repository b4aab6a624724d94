#pragma once

#include <QPointer>
#include <array>

#include "session/ledger_screen.h"
#include "viewer/cash_viewer_model.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTableWidget;

namespace mirubo {

struct ScreenContext;

// "現金データの表示" (Form10): binds the viewer's widgets and menus to CashViewerModel and redraws
// from it. A click (or Enter) on a date hands over to the cash editor through
// OpenScreenRequested(ScreenId::kCashEditor).
class CashViewerScreen : public LedgerScreen {
  Q_OBJECT

 public:
  CashViewerScreen(ScreenContext& context, QWidget* parent);
  ~CashViewerScreen() override;

  QMenuBar* ScreenMenuBar() override;
  bool FinishScreen() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  void BuildCsvBox();
  void CsvButton(int index);
  void Redraw();
  void ActivateCell(int row, int column);
  int Pixels(int twips) const;

  ScreenContext& context_;
  CashViewerModel model_;
  QPointer<QMenuBar> menuBar_;
  QComboBox* combo_ = nullptr;
  QGroupBox* panel_ = nullptr;
  QLabel* monthLabel_ = nullptr;
  QTableWidget* grid_ = nullptr;
  std::array<QLabel*, 3> moneyLabels_{};
  std::array<QMenu*, CashViewerModel::kYearMenus> yearMenus_{};
  std::array<QAction*, 12> monthActions_{};
  QGroupBox* csvBox_ = nullptr;  // the CSV range box
  QLineEdit* csvStart_ = nullptr;
  QLineEdit* csvEnd_ = nullptr;
};

}  // namespace mirubo
