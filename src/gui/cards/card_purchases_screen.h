#pragma once

#include <array>

#include "cards/card_purchases_model.h"
#include "session/grid_binding.h"
#include "session/ledger_screen.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace mirubo {

struct ScreenContext;

// The card purchase screen `Form13` "クレジットカード引落の設定". Binds the grid, the pick lists,
// the date and minor-item boxes, the card label and the card menu to CardPurchasesModel and
// redraws from it.
class CardPurchasesScreen : public LedgerScreen {
  Q_OBJECT

 public:
  CardPurchasesScreen(ScreenContext& context, QWidget* parent);
  ~CardPurchasesScreen() override;

  QMenuBar* ScreenMenuBar() override { return menuBar_; }
  bool FinishScreen() override;
  void GridGrew(int addedRows) override;
  void CategoriesChanged() override;
  void CardsChanged() override;

  const CardPurchasesModel& model() const { return model_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Redraw();
  void BuildMenus();
  void BuildControls();
  int Px(int twips) const;

  ScreenContext& context_;
  CardPurchasesModel model_;
  GridBinding binding_;

  QMenuBar* menuBar_ = nullptr;
  std::array<QAction*, kCardCount> cardActions_{};
  QLabel* cardLabel_ = nullptr;  // lbl_card_name
  QTableWidget* purchaseGrid_ = nullptr;
};

}  // namespace mirubo
