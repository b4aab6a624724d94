#include "tools/amount_entry.h"

#include <QApplication>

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
  if (fullCalculator) return SessionCalculator(context)->RunEntry(initialAmount);
  AmountBoxWindow box(context.session.master, context.dialogs, context.mainWindow);
  return box.RunEntry(initialAmount);
}

}  // namespace mirubo
