#pragma once

namespace mirubo {

// The ledger screen open in the main window (CurrentScreen), and the dialogs that stand in for
// one while they are open.
enum class ScreenId {
  kNone,
  kCashEditor,
  kGraph,
  kBalance,
  kClosingDay,
  kAccountEditor,
  kCashViewer,
  kDebits,
  kCardPurchases,
};

}  // namespace mirubo
