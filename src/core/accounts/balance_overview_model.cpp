#include "accounts/balance_overview_model.h"

#include "accounts/account_file.h"
#include "accounts/carried_balance.h"
#include "session/dialogs.h"
#include "storage/calendar.h"
#include "storage/cash_month_reader.h"
#include "storage/text_helpers.h"

namespace mirubo {

namespace {

// The amount right-aligned in `width`, the digit 0 for zero.
std::string BalanceText(int64_t amount, int width) {
  return PadLeft(mirubo::TotalText(amount), width);
}

}  // namespace

BalanceOverviewModel::BalanceOverviewModel(Session& session, Dialogs& dialogs)
    : session_(session), dialogs_(dialogs) {}

void BalanceOverviewModel::OpenBalanceOverview() {
  session_.CurrentScreen = ScreenId::kBalance;
  session_.DisplayDate = session_.TodayDate;
  open_ = true;
  const Date& today = session_.TodayDate;
  const std::filesystem::path& dir = session_.dataDir;
  std::string unreadable;

  // The cash lines of the accounting month containing today, each month file read once.
  const int closingDay = session_.master.closingDay;
  const LedgerMonth month = LedgerMonthOf(today, closingDay);
  cash_ = 0;
  // Viewing reads only: a month without a file counts as empty and gets none.
  const Status cashStatus =
      ReadCashMonth(dir, month, closingDay, [this](const Date&, const DayRecord& day) {
        for (int i = 0; i < day.entryCount; ++i) {
          cash_ += int64_t{day.entries[i].income} - day.entries[i].expense;
        }
      });
  if (!cashStatus.ok()) unreadable += cashStatus.message() + "\n";

  // The cash book through today: the month files of the ten years, each read once.
  CashCarriedBalance carriedCash;
  const Status carriedStatus = carriedCash.Load(dir, today, today);
  if (!carriedStatus.ok()) unreadable += carriedStatus.message() + "\n";
  carriedCash_ = carriedStatus.ok() ? carriedCash.Through(today, today) : 0;

  total_ = cash_;
  carriedTotal_ = carriedCash_;
  for (int n = 1; n <= kAccountCount; ++n) {
    // One read of the account gives both its balance and its balance through today.
    AccountLedger ledger;
    const Status status = LoadAccountLedger(dir, n, session_.accountCounts[n - 1], &ledger);
    if (!status.ok() && status.code() != Status::Code::kNotFound) {
      unreadable += AccountFileName(n) + "\n";
    }
    if (!status.ok()) ledger.clear();
    int64_t balance = 0;
    for (const AccountRecord& entry : ledger) balance += int64_t{entry.income} - entry.expense;
    accounts_[n - 1] = balance;
    carriedAccounts_[n - 1] = AccountBalanceThrough(ledger, today);
    total_ += accounts_[n - 1];
    carriedTotal_ += carriedAccounts_[n - 1];
    accountTexts_[n - 1] = BalanceText(accounts_[n - 1], 11);
    carriedAccountTexts_[n - 1] = BalanceText(carriedAccounts_[n - 1], 11);
  }

  dateCaption_ = std::to_string(today.year) + "年" + std::to_string(today.month) + "月" +
                 std::to_string(today.day) + "日現在の残高";
  cashText_ = BalanceText(cash_, 10);
  totalText_ = total_ == 0 ? "0" : PadLeft(AmountText(total_), 11);
  carriedCashText_ = BalanceText(carriedCash_, 10);
  carriedTotalText_ = carriedTotal_ == 0 ? "0" : PadLeft(AmountText(carriedTotal_), 11);

  if (!unreadable.empty()) {
    dialogs_.Message("次のデータを読み込めませんでした（0として表示します）。\n" + unreadable, "",
                     Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
  }
}

void BalanceOverviewModel::CloseBalanceOverview() {
  if (!open_) return;
  open_ = false;
  session_.CurrentScreen = ScreenId::kNone;
}

const std::string& BalanceOverviewModel::AccountName(int index) const {
  return session_.master.accountNames[index];
}

}  // namespace mirubo
