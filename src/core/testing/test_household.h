#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "session/session.h"
#include "storage/date.h"
#include "storage/records.h"
#include "storage/temp_dir_for_test.h"

// Test support: a household on a fresh data directory, built with the program's own writers, so
// that a test states only what its case needs. The session works on the directory; what is added
// is written at once and the session's counts follow, as the program keeps them. Hand-made bytes
// of a file format are not built here: tests of a format write their own.
namespace mirubo {

// An automatic debit of 住居/家賃 on `day` of each month, paid from `target` ("ミルボ" or an
// account's name), `count` more times (99: without end).
ScheduledDebit TestDebit(int day, const std::string& target, int count, int32_t amount);

class TestHousehold {
 public:
  TestHousehold();

  Session& session() { return session_; }
  const TempDir& dir() const { return dir_; }
  const std::filesystem::path& path() const { return dir_.path(); }

  TestHousehold& Today(const Date& date);
  TestHousehold& ClosingDay(int day);
  // Major item `index` (0-based) with its middle items in order; income or expense.
  TestHousehold& Major(int index, const std::string& name, bool income = false,
                       const std::vector<std::string>& middles = {});
  // The name of account n (1 to 15).
  TestHousehold& Account(int n, const std::string& name);
  // The last start: the day start-up's catch-up last reached (today, once a start has run).
  TestHousehold& LastStart(const Date& date);
  // The automatic-debit table, slots 1 on.
  TestHousehold& Debits(const std::vector<ScheduledDebit>& debits);
  // Card n (1 to 15): its debit day, the account it is paid from and the months from purchase to
  // debit; the master's card count grows to cover it.
  TestHousehold& Card(int n, const std::string& name, int debitDay, const std::string& account,
                      int debitMonths);

  // Appends `entry` to the cash day `date`, after the entries stored there.
  void AddCash(const Date& date, const CashEntry& entry);
  // Writes the cash day `date` as holding exactly `entries`.
  void StoreCashDay(const Date& date, const std::vector<CashEntry>& entries);
  // Writes account n as holding `ledger`, in file order.
  void StoreAccount(int n, const AccountLedger& ledger);
  // Writes card n as holding `purchases`, in file order.
  void StoreCardPurchases(int n, const CardPurchases& purchases);

 private:
  TempDir dir_;
  Session session_;
};

}  // namespace mirubo
