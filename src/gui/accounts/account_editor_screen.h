#pragma once

#include <array>

#include "accounts/account_editor_model.h"
#include "session/grid_binding.h"
#include "session/ledger_screen.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace mirubo {

struct ScreenContext;

// The account ledger editor `Form8` "口座データの編集". Binds the grid, the pick lists, the
// date, minor-item and range boxes and the menus to AccountEditorModel and redraws from it.
class AccountEditorScreen : public LedgerScreen, private AccountEditorView {
  Q_OBJECT

 public:
  AccountEditorScreen(ScreenContext& context, QWidget* parent);
  ~AccountEditorScreen() override;

  QMenuBar* ScreenMenuBar() override { return menuBar_; }
  bool FinishScreen() override;
  void GridGrew(int addedRows) override;
  void CategoriesChanged() override;
  void AccountNamesChanged() override;

  const AccountEditorModel& model() const { return model_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Redraw() override;

  void BuildMenus();
  void BuildControls();
  int Px(int twips) const;

  ScreenContext& context_;
  AccountEditorModel model_;
  GridBinding binding_;

  QMenuBar* menuBar_ = nullptr;
  std::array<QAction*, kAccountCount> accountActions_{};
  QLabel* accountNameLabel_ = nullptr;
  QTableWidget* ledgerGrid_ = nullptr;
  QGroupBox* rangeFrame_ = nullptr;
  QLineEdit* rangeStartBox_ = nullptr;
  QLineEdit* rangeEndBox_ = nullptr;
};

}  // namespace mirubo
