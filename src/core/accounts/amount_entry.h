#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell/session.h"
#include "storage/date.h"
#include "storage/records.h"
#include "storage/status.h"

// The amount entry shared by every ledger-like screen. A screen fills an AmountRequest, opens the
// calculator (Dialogs::EnterAmount) and hands the confirmed number to ApplyEnteredAmount, which
// converts it and passes it on to the screen that asked. The screen then writes it with the
// branch of its target below (the cash ledger's branch also writes the transfer mirror).
namespace mirubo {

class Dialogs;

// The major item of a transfer between cash and an account, or between two accounts.
inline constexpr const char* kTransferItem = "資金移動";
// The middle-item choices of a cash transfer line before the account is picked.
inline constexpr const char* kToAccountChoice = "他の口座へ";
inline constexpr const char* kFromAccountChoice = "他の口座から";
// The endings of a cash transfer line's middle item: the account's name, then the direction.
inline constexpr const char* kToMarker = "へ";
inline constexpr const char* kFromMarker = "から";
// The middle items of an account's mirror of a cash transfer.
inline constexpr const char* kFromCashItem = "現金から";
inline constexpr const char* kToCashItem = "現金へ";

inline constexpr const char* kAmountErrorMessage = "入力エラー！！";

// Which screen asked for an amount, by its screen number.
enum class AmountTarget : int {
  kCashLedger = 1,
  kAccountLedger = 8,
  kScheduledDebits = 11,
  kCardPurchases = 13,
  kBudget = 14,
};

// Set by a screen just before it opens a calculator.
struct AmountRequest {
  int target = 0;  // an AmountTarget number; any other number makes the entry do nothing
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
// it to `receiver` when the request's target is one of the five amount screens; any other target
// does nothing. Returns the amount handed on, or nothing when the target was not served.
std::optional<int32_t> ApplyEnteredAmount(const AmountRequest& request, double amount,
                                          Dialogs& dialogs, AmountReceiver& receiver);

// Whether a cash transfer line takes an amount on the given side: income when its middle item
// (trailing blanks removed) ends with "から", expense when it ends with "へ".
bool CashTransferAcceptsSide(const CashEntry& entry, bool income);

bool IsTransferItem(std::string_view majorItem);  // begins with "資金移動"

// The cash ledger's branch: line `request.row` of `day` (1 to entryCount) takes the amount on the
// requested side and 0 on the other; for a "資金移動" line the mirror is appended to the named
// account at once (WriteCashTransferMirror). `day` is not written to its month file here. A row
// outside the day's lines is InvalidArgument and changes nothing.
Status ApplyCashAmount(Session* session, const Date& date, DayRecord* day,
                       const AmountRequest& request, int32_t amount);

// The account's side of a cash transfer line `entry` dated `date`: the account is the middle item
// without its direction ending ("から" for the income column, "へ" for the expense column). Cash
// paid into the account becomes its income "現金から", cash taken from it its expense "現金へ",
// appended after its last entry. A line that is not a transfer, lacks the ending or names no
// account writes nothing and is Ok; a full account file is Refused by AppendAccountRecord.
Status WriteCashTransferMirror(Session* session, const Date& date, const CashEntry& entry,
                               bool incomeColumn, int32_t amount);

}  // namespace mirubo
