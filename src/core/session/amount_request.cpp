/*
 * Turns the number confirmed in the calculator into a whole amount for the screen that asked for
 * it, and turns what that screen's amount branch later returned into one message. RunAmountStep
 * opens the calculator and passes a confirmed number to ApplyEnteredAmount. ApplyEnteredAmount
 * rounds with RoundEnteredAmount and substitutes 0 when rounding fails. ReportAmountStatus is
 * called on its own, after the screen has written the amount.
 */
#include "session/amount_request.h"

#include <cmath>
#include <limits>
#include <string>

#include "session/dialogs.h"

namespace mirubo {

std::optional<int32_t> RoundEnteredAmount(double amount) {
  // NaN must be caught here: it would pass both range tests below and then reach the cast.
  if (!std::isfinite(amount)) return std::nullopt;
  // The default floating-point rounding mode rounds a half to the even neighbour.
  const double rounded = std::nearbyint(amount);
  // The range is checked on the rounded value: 2147483646.5 rounds to 2147483646 and passes, while
  // 2147483647.5 rounds to 2147483648 and fails.
  if (rounded < static_cast<double>(std::numeric_limits<int32_t>::min()) ||
      rounded > static_cast<double>(std::numeric_limits<int32_t>::max())) {
    return std::nullopt;
  }
  return static_cast<int32_t>(rounded);
}

int32_t ApplyEnteredAmount(const AmountRequest& request, double amount, Dialogs& dialogs,
                           AmountReceiver& receiver) {
  std::optional<int32_t> converted = RoundEnteredAmount(amount);
  if (!converted) {
    dialogs.Message(kAmountErrorMessage, "", Dialogs::Buttons::kOk, Dialogs::Icon::kNone);
    // The receiver is still called, so the asking cell ends up holding 0 and not the unusable
    // number.
    converted = 0;
  }
  receiver.ReceiveAmount(request, *converted);
  return *converted;
}

std::optional<int32_t> RunAmountStep(const AmountRequest& request, bool fullCalculator,
                                     Dialogs& dialogs, AmountReceiver& receiver) {
  const std::optional<double> entered = dialogs.EnterAmount(fullCalculator, request.initialAmount);
  // A calculator closed without 入力 hands nothing on, and the receiver is not called.
  if (!entered) return std::nullopt;
  return ApplyEnteredAmount(request, *entered, dialogs, receiver);
}

void ReportAmountStatus(const Status& status, Dialogs& dialogs) {
  switch (status.code()) {
    case Status::Code::kOk:
    case Status::Code::kInvalidArgument:
      return;
    // A refusal carrying the input-error text gets no icon, like the message ApplyEnteredAmount
    // shows; every other refusal gets the exclamation icon.
    case Status::Code::kRefused:
      dialogs.Message(status.message(), "", Dialogs::Buttons::kOk,
                      status.message() == kAmountErrorMessage ? Dialogs::Icon::kNone
                                                              : Dialogs::Icon::kExclamation);
      return;
    // Any code other than the three above is reported as a mirror that could not be written,
    // followed by the status's own message on the next line.
    default:
      dialogs.Message(std::string(kMirrorWriteFailedMessage) + "\n" + status.message(), "",
                      Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
      return;
  }
}

}  // namespace mirubo
