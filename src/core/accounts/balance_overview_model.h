#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "session/session.h"
#include "storage/records.h"

// The balance overview "残高確認" (Form5): for today, the cash balance of the accounting month
// that contains it, the balance of every account over all its entries, and their total.
namespace mirubo {

class Dialogs;

inline constexpr const char* kBalanceOverviewCaption = "残高確認";

class BalanceOverviewModel {
 public:
  BalanceOverviewModel(Session& session, Dialogs& dialogs);

  // Marks the screen open, moves the DisplayDate to today and computes every value. Files that
  // cannot be read count as 0 and are named in one message.
  void OpenBalanceOverview();
  // Marks no screen open; runs once.
  void CloseBalanceOverview();

  int64_t CashBalance() const { return cash_; }
  int64_t AccountBalanceOf(int n) const { return accounts_[n - 1]; }  // n 1 to 15
  int64_t Total() const { return total_; }

  const std::string& DateCaption() const { return dateCaption_; }                   // SSPanel1
  const std::string& CashText() const { return cashText_; }                         // lbl_mirubo
  const std::string& AccountText(int index) const { return accountTexts_[index]; }  // lbl_kouza
  const std::string& AccountName(int index) const;             // SSPanel4(index)
  const std::string& TotalText() const { return totalText_; }  // lbl_goukei

 private:
  Session& session_;
  Dialogs& dialogs_;
  bool open_ = false;
  int64_t cash_ = 0;
  std::array<int64_t, kAccountCount> accounts_{};
  int64_t total_ = 0;
  std::string dateCaption_, cashText_, totalText_;
  std::array<std::string, kAccountCount> accountTexts_;
};

}  // namespace mirubo
