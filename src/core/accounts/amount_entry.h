#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "session/amount_request.h"
#include "session/session.h"
#include "storage/date.h"
#include "storage/records.h"
#include "storage/status.h"

// The transfer vocabulary and the cash ledger's branch of the amount entry (shell/amount_request.h):
// the amount goes into a line of the day the cash editor holds, and a transfer line writes its
// mirror onto the end of the named account at once.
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
