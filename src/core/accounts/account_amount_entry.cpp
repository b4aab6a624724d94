/*
 * Puts an entered amount into a row of an account ledger and, for transfer rows, builds the
 * matching entry on the other side. ApplyAccountAmount sets the row's two sides and hands a copy
 * of the row to WriteAccountTransferMirror. That function picks by middle item: WriteCashMirror
 * adds a line to the cash day of the row's date, and WriteAccountMirror adds an entry to another
 * account's file, or to the edited ledger when the row names its own account. File writes are only
 * gathered into the caller's FileChange. The ledger, the session's DisplayDate and its account
 * counts change at once. AccountRowAcceptsSide uses the same transfer items and endings to decide
 * which side a row may take.
 */
#include "accounts/account_amount_entry.h"

#include <string_view>
#include <utility>

#include "accounts/account_file.h"
#include "storage/calendar.h"
#include "storage/ledger_date.h"
#include "storage/month_file.h"
#include "storage/text_helpers.h"

namespace mirubo {

namespace {

// Width passed to SameName when a row's major item is matched against the master's major names.
constexpr int kNameWidth = 12;

// substr(0, n) never throws and clamps to the text, so a text shorter than `start` simply compares
// unequal.
bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// The size check must come first: substr with a start past the end of the text would throw.
bool EndsWith(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

// The cash day's side of a "現金へ"/"現金から" row. The date comes from the row's text and is checked
// against the month's length, so a row dated 1997年 2月30日 is refused before anything is read or
// gathered.
Status WriteCashMirror(Session* session, const std::string& accountName, const AccountRecord& row,
                       int32_t amount, FileChange* change) {
  const std::optional<Date> date = ParseLedgerDate(row.date);
  if (!date || date->day < 1 || date->day > DaysInMonth(date->year, date->month)) {
    return Status::Refused(kAmountErrorMessage);
  }
  // The DisplayDate moves as soon as the date is valid, ahead of the file steps below.
  session->DisplayDate = *date;
  // The month file is made ready within the change so that the day can be read from it and written
  // back to it.
  if (Status s = EnsureMonthFile(change, date->year, date->month); !s.ok()) return s;
  DayRecord day;
  if (Status s = ReadDayRecord(*change, *date, &day); !s.ok()) return s;
  // The new line takes index entryCount, so a day already at kMaxDayEntries lines has no slot for
  // it.
  if (day.entryCount >= kMaxDayEntries) return Status::Refused(kAmountErrorMessage);

  // Money paid into cash is the cash day's income, and its line reads "<account>から"; money taken
  // from cash is its expense, reading "<account>へ".
  const bool toCash = StartsWith(row.middleItem, kToCashItem);
  CashEntry& line = day.entries[day.entryCount];
  // The slot past the last line is reset so that nothing left in it carries into the new line.
  line = CashEntry{};
  line.majorItem = kTransferItem;
  line.middleItem = accountName + (toCash ? kFromMarker : kToMarker);
  if (toCash) {
    line.income = amount;
  } else {
    line.expense = amount;
  }
  ++day.entryCount;
  return WriteDayRecord(change, *date, day);
}

Status WriteAccountMirror(Session* session, int account, AccountLedger* ledger,
                          const std::string& accountName, const AccountRecord& row,
                          int32_t amount, FileChange* change) {
  // Trailing blanks would hide the ending: "B銀行から  " trims to "B銀行から" and counts as coming from
  // B銀行.
  const std::string minor = TrimRight(row.minorItem);
  const bool fromOther = EndsWith(minor, kFromMarker);
  const std::string_view marker = fromOther ? kFromMarker : kToMarker;
  // A minor item with neither ending, such as "B銀行", gathers no mirror and is Ok.
  if (!EndsWith(minor, marker)) return Status::Ok();
  const std::string_view otherName =
      std::string_view(minor).substr(0, minor.size() - marker.size());
  // A result of 0 means no account has exactly this name, for example after a rename, and no
  // mirror is written.
  const int other = FindAccountNamed(session->master, otherName);
  if (other == 0) return Status::Ok();

  AccountRecord mirror;
  mirror.date = row.date;
  mirror.majorItem = kTransferItem;
  mirror.middleItem = kAccountMoveItem;
  // The ending and the side are swapped: money arriving here from the other account leaves it as
  // an expense, and money sent from here arrives there as income.
  if (fromOther) {
    mirror.minorItem = accountName + kToMarker;
    mirror.expense = amount;
  } else {
    mirror.minorItem = accountName + kFromMarker;
    mirror.income = amount;
  }

  // Built once because both branches below refuse with it; it names the other account by its
  // trimmed name.
  const std::string fullMessage =
      "口座「" + Trim(session->master.accountNames[other - 1]) + "」は" + kAccountFullMessage;
  if (other == account) {
    // The account's own entries are in the editor's hands: its file is rewritten from them when
    // the editor saves, so the mirror joins them rather than the file.
    if (ledger->size() >= static_cast<size_t>(kMaxLedgerEntries)) {
      return Status::Refused(fullMessage);
    }
    ledger->push_back(std::move(mirror));
    // Keeps the session's count in step with the edited ledger, which now holds the mirror too.
    session->accountCounts[account - 1] = static_cast<int16_t>(ledger->size());
    return Status::Ok();
  }
  const Status status =
      AppendAccountRecord(change, other, &session->accountCounts[other - 1], std::move(mirror));
  // Any refusal of the append is reported as a full account, under that account's name; other
  // failures pass through unchanged.
  if (status.code() == Status::Code::kRefused) return Status::Refused(fullMessage);
  return status;
}

}  // namespace

// Transfer rows decide by their middle item's prefix. Other rows decide by the first master major
// name that matches, whose income flag "1" marks income; for example, 給料 flagged "1" accepts only
// the income side.
bool AccountRowAcceptsSide(const MasterRecord& master, const AccountRecord& row, bool income) {
  if (IsTransferItem(row.majorItem)) {
    if (StartsWith(row.middleItem, kFromCashItem)) return income;
    if (StartsWith(row.middleItem, kToCashItem)) return !income;
    if (StartsWith(row.middleItem, kAccountMoveItem)) {
      return EndsWith(TrimRight(row.minorItem), kFromMarker) == income;
    }
    return false;
  }
  for (int i = 0; i < kCategorySlots; ++i) {
    if (SameName(master.majorNames[i], row.majorItem, kNameWidth)) {
      return (TrimRight(master.incomeFlags[i]) == "1") == income;
    }
  }
  return false;
}

Status ApplyAccountAmount(Session* session, int account, AccountLedger* ledger,
                          const AmountRequest& request, int32_t amount, FileChange* change) {
  // `request.row` counts from 1. Checking it first keeps the indexing below inside the ledger.
  if (request.row < 1 || request.row > static_cast<int>(ledger->size())) {
    return Status::InvalidArgument("no account entry " + std::to_string(request.row));
  }
  AccountRecord& row = (*ledger)[request.row - 1];
  // Exactly one side keeps a value: a row holding income 700 that takes an expense of 1200 ends
  // with income 0 and expense 1200.
  row.income = request.incomeColumn ? amount : 0;
  row.expense = request.incomeColumn ? 0 : amount;
  // The mirror may add to the ledger, so it works on a copy of the row.
  const AccountRecord entered = row;
  return WriteAccountTransferMirror(session, account, ledger, entered, amount, change);
}

Status WriteAccountTransferMirror(Session* session, int account, AccountLedger* ledger,
                                  const AccountRecord& row, int32_t amount, FileChange* change) {
  // The account name, and the counts used further on, are indexed by account - 1.
  if (account < 1 || account > kAccountCount) {
    return Status::InvalidArgument("口座番号 " + std::to_string(account));
  }
  // Only transfer rows have a second side, so any other row gathers nothing.
  if (!IsTransferItem(row.majorItem)) return Status::Ok();
  const std::string name = Trim(session->master.accountNames[account - 1]);
  if (StartsWith(row.middleItem, kToCashItem) || StartsWith(row.middleItem, kFromCashItem)) {
    return WriteCashMirror(session, name, row, amount, change);
  }
  if (StartsWith(row.middleItem, kAccountMoveItem)) {
    return WriteAccountMirror(session, account, ledger, name, row, amount, change);
  }
  return Status::Ok();
}

}  // namespace mirubo
