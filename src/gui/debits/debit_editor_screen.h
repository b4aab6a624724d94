#pragma once

#include "debits/debit_editor_model.h"
#include "session/grid_binding.h"
#include "session/ledger_screen.h"

class QGroupBox;
class QLineEdit;
class QTableWidget;

namespace mirubo {

struct ScreenContext;

// The automatic-debit editor `Form11` "自動引落の設定". Binds the grid, the pick lists, the day,
// minor-item and count boxes and the menus to DebitEditorModel and redraws from it.
class DebitEditorScreen : public LedgerScreen {
  Q_OBJECT

 public:
  DebitEditorScreen(ScreenContext& context, QWidget* parent);
  ~DebitEditorScreen() override;

  QMenuBar* ScreenMenuBar() override { return menuBar_; }
  bool FinishScreen() override;
  void CategoriesChanged() override;
  void AccountNamesChanged() override;

  const DebitEditorModel& model() const { return model_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Redraw();
  void BuildMenus();
  void BuildControls();
  int Px(int twips) const;

  ScreenContext& context_;
  DebitEditorModel model_;
  GridBinding binding_;

  QMenuBar* menuBar_ = nullptr;
  QTableWidget* debitGrid_ = nullptr;
  QGroupBox* dayBox_ = nullptr;     // frm_yymmdd
  QLineEdit* dayText_ = nullptr;    // txt_yymmdd
  QGroupBox* countBox_ = nullptr;   // frm_kaisu
  QLineEdit* countText_ = nullptr;  // txt_kaisu
};

}  // namespace mirubo
