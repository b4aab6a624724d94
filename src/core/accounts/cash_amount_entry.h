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
#include "storage/transfer_items.h"

// The cash ledger's branch of the amount entry (session/amount_request.h): the amount goes into a
// line of the day the cash editor holds, and a transfer line (storage/transfer_items.h) writes its
// mirror onto the end of the named account at once.
namespace mirubo {

class Dialogs;

// Whether a cash transfer line takes an amount on the given side: income when its middle item
// (trailing blanks removed) ends with "から", expense when it ends with "へ".
bool CashTransferAcceptsSide(const CashEntry& entry, bool income);

bool IsTransferItem(std::string_view majorItem);  // begins with "資金移動"

// The cash ledger's branch: line `request.row` of `day` (1 to entryCount) takes the amount on the
// requested side and 0 on the other; for a "資金移動" line the mirror's append to the named
// account is gathered into `change` (WriteCashTransferMirror), which the caller writes together
// with the day, all or nothing. `day` is not written here. A row outside the day's lines is
// InvalidArgument and changes nothing.
Status ApplyCashAmount(Session* session, const Date& date, DayRecord* day,
                       const AmountRequest& request, int32_t amount, FileChange* change);

// The account's side of a cash transfer line `entry` dated `date`: the account is the middle item
// without its direction ending ("から" for the income column, "へ" for the expense column). Cash
// paid into the account becomes its income "現金から", cash taken from it its expense "現金へ",
// appended after its last entry: gathered into `change`, the account's count raised (to be put
// back when the change is not written). A line that is not a transfer, lacks the ending or names
// no account gathers nothing and is Ok; a full account file is Refused by AppendAccountRecord.
Status WriteCashTransferMirror(Session* session, const Date& date, const CashEntry& entry,
                               bool incomeColumn, int32_t amount, FileChange* change);

}  // namespace mirubo
