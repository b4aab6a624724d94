/*
 * Writes a typed amount into one line of the cash day. When that line is a transfer naming an
 * account, it also gathers the account's opposite entry into the caller's FileChange. The ending
 * of the middle item decides both which side may take an amount and which account is named.
 */
#include "accounts/cash_amount_entry.h"

#include "accounts/account_file.h"
#include "storage/ledger_date.h"
#include "storage/text_helpers.h"

namespace mirubo {

namespace {

bool EndsWith(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

}  // namespace

bool IsTransferItem(std::string_view majorItem) {
  // substr clamps to the text's length, so an item shorter than the prefix compares unequal.
  return majorItem.substr(0, std::string_view(kTransferItem).size()) == kTransferItem;
}

bool CashTransferAcceptsSide(const CashEntry& entry, bool income) {
  return EndsWith(TrimRight(entry.middleItem), income ? kFromMarker : kToMarker);
}

Status ApplyCashAmount(Session* session, const Date& date, DayRecord* day,
                       const AmountRequest& request, int32_t amount, FileChange* change) {
  // row is 1-based and is checked before any field is touched, so a bad row leaves day as it was.
  if (request.row < 1 || request.row > day->entryCount) {
    return Status::InvalidArgument("no cash line " + std::to_string(request.row));
  }
  CashEntry& entry = day->entries[request.row - 1];
  entry.income = request.incomeColumn ? amount : 0;
  entry.expense = request.incomeColumn ? 0 : amount;
  // The mirror is gathered on every call, even for an amount of 0 or a line already mirrored, so
  // each entry appends another account line.
  return WriteCashTransferMirror(session, date, entry, request.incomeColumn, amount, change);
}

Status WriteCashTransferMirror(Session* session, const Date& date, const CashEntry& entry,
                               bool incomeColumn, int32_t amount, FileChange* change) {
  if (!IsTransferItem(entry.majorItem)) return Status::Ok();
  // The middle item is the account's name followed by the direction, so the name is what comes
  // before that ending (a name may itself contain "へ" or "から").
  const std::string middle = TrimRight(entry.middleItem);
  const std::string_view marker = incomeColumn ? kFromMarker : kToMarker;
  if (!EndsWith(middle, marker)) return Status::Ok();
  // "へいわへ" with the "へ" ending gives the name "へいわ"; only the final marker is removed.
  const std::string_view name = std::string_view(middle).substr(0, middle.size() - marker.size());
  const int account = FindAccountNamed(session->master, name);
  // Account numbers are 1-based and 0 means no account of that name, so nothing is appended.
  if (account == 0) return Status::Ok();

  AccountRecord mirror;
  mirror.date = PlainDateText(date);
  mirror.majorItem = kTransferItem;
  // Money entering cash left the account, so the income column becomes the account's expense, and
  // the expense column its income.
  if (incomeColumn) {
    mirror.middleItem = kToCashItem;
    mirror.expense = amount;
  } else {
    mirror.middleItem = kFromCashItem;
    mirror.income = amount;
  }
  return AppendAccountRecord(change, account, &session->accountCounts[account - 1],
                             std::move(mirror));
}

}  // namespace mirubo
