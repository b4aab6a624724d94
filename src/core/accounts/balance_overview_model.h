#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "session/session.h"
#include "storage/records.h"

// The balance overview "残高確認" (Form5): for today, the cash balance of the accounting month
// that contains it, the balance of every account over all its entries, and their total; beside
// them the balances carried over from the first entry through today (累計残高).
namespace mirubo {

class Dialogs;

inline constexpr const char* kBalanceOverviewCaption = "残高確認";

class BalanceOverviewModel {
 public:
  BalanceOverviewModel(Session& session, Dialogs& dialogs);

  // Marks the screen open, moves the DisplayDate to today and computes every value, reading each
  // file once. Files that cannot be read count as 0 and are named in one message.
  void OpenBalanceOverview();
  // Marks no screen open; runs once.
  void CloseBalanceOverview();

  int64_t CashBalance() const { return cash_; }
  int64_t AccountBalanceOf(int n) const { return accounts_[n - 1]; }  // n 1 to 15
  int64_t Total() const { return total_; }
  // Carried over from the first entry through today.
  int64_t CarriedCash() const { return carriedCash_; }
  int64_t CarriedAccountOf(int n) const { return carriedAccounts_[n - 1]; }  // n 1 to 15
  int64_t CarriedTotal() const { return carriedTotal_; }

  const std::string& DateCaption() const { return dateCaption_; }                   // SSPanel1
  const std::string& CashText() const { return cashText_; }                         // lbl_mirubo
  const std::string& AccountText(int index) const { return accountTexts_[index]; }  // lbl_kouza
  const std::string& AccountName(int index) const;             // SSPanel4(index)
  const std::string& TotalText() const { return totalText_; }  // lbl_goukei
  const std::string& CarriedCashText() const { return carriedCashText_; }
  const std::string& CarriedAccountText(int index) const { return carriedAccountTexts_[index]; }
  const std::string& CarriedTotalText() const { return carriedTotalText_; }

 private:
  Session& session_;
  Dialogs& dialogs_;
  bool open_ = false;
  int64_t cash_ = 0;
  std::array<int64_t, kAccountCount> accounts_{};
  int64_t total_ = 0;
  std::string dateCaption_, cashText_, totalText_;
  std::array<std::string, kAccountCount> accountTexts_;
  int64_t carriedCash_ = 0;
  std::array<int64_t, kAccountCount> carriedAccounts_{};
  int64_t carriedTotal_ = 0;
  std::string carriedCashText_, carriedTotalText_;
  std::array<std::string, kAccountCount> carriedAccountTexts_;
};

}  // namespace mirubo
