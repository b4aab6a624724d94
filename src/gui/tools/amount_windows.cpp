#include "tools/amount_windows.h"

#include <QApplication>
#include <QPointer>

#include "session/screen_context.h"
#include "session/session.h"
#include "tools/amount_box_window.h"
#include "tools/calculator_window.h"

namespace mirubo {
namespace {

// The session's calculator window, loaded on first use; it belongs to the main window, so it is
// found again among the top-level windows rather than kept in a global.
CalculatorWindow* SessionCalculator(ScreenContext& context) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* window = qobject_cast<CalculatorWindow*>(widget);
    if (window != nullptr && &window->master() == &context.session.master &&
        window->parentWidget() == context.mainWindow) {
      return window;
    }
  }
  return new CalculatorWindow(context.session.master, context.dialogs, context.mainWindow);
}

}  // namespace

std::optional<double> RunAmountEntry(ScreenContext& context, bool fullCalculator,
                                     int64_t initialAmount) {
  // The windows belong to the main window; once closed, the keys go back to the window that
  // asked for the amount, also when that is a dialog above the main window (予算設定).
  const QPointer<QWidget> asking = QApplication::activeWindow();
  std::optional<double> amount;
  if (fullCalculator) {
    amount = SessionCalculator(context)->RunEntry(initialAmount);
  } else {
    AmountBoxWindow box(context.session.master, context.dialogs, context.mainWindow);
    amount = box.RunEntry(initialAmount);
  }
  if (asking != nullptr && asking->isVisible()) asking->activateWindow();
  return amount;
}

}  // namespace mirubo
