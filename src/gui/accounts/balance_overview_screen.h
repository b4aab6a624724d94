#pragma once

#include <array>

#include "accounts/balance_overview_model.h"
#include "session/ledger_screen.h"

class QLabel;

namespace mirubo {

struct ScreenContext;

// `Form5` "残高確認": today's cash balance of the accounting month, every account's balance and
// the total, computed when the screen opens.
class BalanceOverviewScreen : public LedgerScreen {
  Q_OBJECT

 public:
  BalanceOverviewScreen(ScreenContext& context, QWidget* parent);
  ~BalanceOverviewScreen() override;

  QMenuBar* ScreenMenuBar() override { return menuBar_; }
  bool FinishScreen() override;

  const BalanceOverviewModel& model() const { return model_; }

 private:
  BalanceOverviewModel model_;
  QMenuBar* menuBar_ = nullptr;
};

}  // namespace mirubo
