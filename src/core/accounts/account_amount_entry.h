#pragma once

#include <cstdint>
#include <string>

#include "accounts/cash_amount_entry.h"
#include "session/session.h"
#include "storage/records.h"
#include "storage/status.h"

// The account ledger's branch of the amount entry: the amount goes into a row of the ledger the
// account editor holds, and a transfer row writes its mirror into the cash day of its date or
// onto the end of the other account at once.
namespace mirubo {

// The middle item of a transfer between two accounts; its minor item names the other account.
inline constexpr const char* kAccountMoveItem = "口座移動";

// The message for an account that already holds 999 entries.
inline constexpr const char* kAccountFullMessage = "９９９件までしか入力できません";

// Whether `row` takes an amount on the income side (else the expense side). Transfer rows:
// "現金から" and "口座移動" with a minor item ending in "から" take income, "現金へ" and the other
// "口座移動" rows take expense, any other middle item neither. Other rows: the major item's kind
// (incomeFlags "1" = income) among major items 0 to 19 by name; an unknown major item neither.
bool AccountRowAcceptsSide(const MasterRecord& master, const AccountRecord& row, bool income);

// Writes `amount` into row `request.row` (1 to ledger size) of account `account`'s `ledger` on
// the requested side and 0 on the other, then gathers the row's mirror into `change`
// (WriteAccountTransferMirror), which the caller writes together with the ledger, all or nothing.
// A row outside the ledger is InvalidArgument and changes nothing. The ledger itself is not
// written here.
Status ApplyAccountAmount(Session* session, int account, AccountLedger* ledger,
                          const AmountRequest& request, int32_t amount, FileChange* change);

// The other ledger's side of transfer row `row` of account `account`, gathered into `change` (an
// append raises the other account's count at once, to be put back when the change is not
// written):
// - "現金へ"/"現金から": a line added after the last one of the cash day of the row's date (the
//   DisplayDate moves to that day), "資金移動", the account's trimmed name followed by "から"
//   (cash received the money, income) or "へ" (cash paid it, expense). A day that already holds
//   30 lines, or a row date that is no calendar day, is Refused with "入力エラー！！" and writes
//   nothing.
// - "口座移動": the account named by the minor item without its "へ"/"から" ending gets
//   "資金移動"/"口座移動" with this account's name and the opposite ending, the row's date text
//   and the amount on the opposite side, appended after its last entry. When that is this very
//   account, the mirror is added to `ledger` (the copy being edited) instead of its file. A full
//   account is Refused with a message naming it.
// Rows that are not transfers, and transfers naming no account (renamed since), write nothing
// and are Ok.
Status WriteAccountTransferMirror(Session* session, int account, AccountLedger* ledger,
                                  const AccountRecord& row, int32_t amount, FileChange* change);

}  // namespace mirubo
