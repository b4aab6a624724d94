#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "storage/status.h"

// The amount entry shared by every ledger-like screen. A screen fills an AmountRequest, opens the
// calculator (Dialogs::EnterAmount) and hands the confirmed number to ApplyEnteredAmount, which
// converts it and passes it on to the screen that asked (RunAmountStep does all three). The
// screen then writes it with its own branch (the ledgers' branches also write transfer mirrors)
// and reports what that branch returned with ReportAmountStatus.
namespace mirubo {

class Dialogs;

inline constexpr const char* kAmountErrorMessage = "入力エラー！！";
inline constexpr const char* kMirrorWriteFailedMessage = "振替先のデータを書き込めませんでした。";
// Added when neither side of a transfer was written and the amount was taken back.
inline constexpr const char* kTransferNotWrittenMessage =
    "資金移動はどちらの側にも書き込んでいません。金額は入力前のままです。";

// Set by a screen just before it opens a calculator; the entered amount goes back to that screen.
struct AmountRequest {
  // The cell whose amount is entered: the requesting screen's current row (for the cash ledger
  // the line of the day, 1 to 30) and, for the cash and account ledgers, whether it is the income
  // column (else the expense column).
  int row = 0;
  bool incomeColumn = false;
  int64_t initialAmount = 0;  // what the calculator shows first
};

// The screen that takes an entered amount: the open ledger screen's model.
class AmountReceiver {
 public:
  virtual ~AmountReceiver() = default;
  virtual void ReceiveAmount(const AmountRequest& request, int32_t amount) = 0;
};

// The entered number as a signed 32-bit whole number, rounded to the nearest with a half going to
// the even neighbour; nothing when it is not a number or lies outside the 32-bit range.
std::optional<int32_t> RoundEnteredAmount(double amount);

// Converts `amount` (showing "入力エラー！！" and using 0 when it cannot be converted) and hands
// it to `receiver`, the screen that asked. Returns the amount handed on.
int32_t ApplyEnteredAmount(const AmountRequest& request, double amount,
                                          Dialogs& dialogs, AmountReceiver& receiver);

// Opens the calculator (`fullCalculator`) or the amount box on request.initialAmount and passes a
// confirmed number through ApplyEnteredAmount. Returns the amount handed on, or nothing when the
// window was closed without confirming.
std::optional<int32_t> RunAmountStep(const AmountRequest& request, bool fullCalculator,
                                     Dialogs& dialogs, AmountReceiver& receiver);

// The one error policy for what a screen's amount branch returned; the amount itself stands in
// the screen's data either way. Ok and InvalidArgument (no such row: nothing was changed) say
// nothing; Refused shows its own message (a full day or account, "入力エラー！！"); any other
// failure is a mirror that could not be written and is shown with kMirrorWriteFailedMessage.
void ReportAmountStatus(const Status& status, Dialogs& dialogs);

}  // namespace mirubo
