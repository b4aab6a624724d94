/*
 * Sets up a test household on a temporary data directory. The constructor points the session's
 * data directory at that directory. The chained setters fill the session's master record in memory
 * and return the household, so a test can chain them. The Store and Add methods write cash days,
 * account ledgers and card purchases through the program's own file functions, then bring the
 * session's account and card counts in line. A failed read or write fails the test through a gtest
 * assertion, which also returns from the method at once.
 */
#include "testing/test_household.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "accounts/account_file.h"
#include "cards/card_file.h"
#include "storage/month_file.h"

namespace mirubo {

// Every later read or write goes through path(), so the session and the file helpers share this
// one directory.
TestHousehold::TestHousehold() { session_.dataDir = dir_.path(); }

TestHousehold& TestHousehold::Today(const Date& date) {
  session_.TodayDate = date;
  return *this;
}

// Only the day, destination, count and amount vary. The day and count are narrowed to int16_t, so
// they must fit 16 bits.
ScheduledDebit TestDebit(int day, const std::string& target, int count, int32_t amount) {
  ScheduledDebit debit;
  debit.debitDay = static_cast<int16_t>(day);
  debit.majorItem = "住居";
  debit.middleItem = "家賃";
  debit.amount = amount;
  debit.destination = target;
  debit.remainingCount = static_cast<int16_t>(count);
  return debit;
}

TestHousehold& TestHousehold::LastStart(const Date& date) {
  session_.master.lastStartYear = static_cast<int16_t>(date.year);
  session_.master.lastStartMonth = static_cast<int16_t>(date.month);
  session_.master.lastStartDay = static_cast<int16_t>(date.day);
  return *this;
}

TestHousehold& TestHousehold::Debits(const std::vector<ScheduledDebit>& debits) {
  MasterRecord& master = session_.master;
  master.debitCount = static_cast<int16_t>(debits.size());
  // debits[0] goes to the first slot of the table. at() throws std::out_of_range when more debits
  // are given than the table has slots.
  for (size_t i = 0; i < debits.size(); ++i) master.debits.at(i) = debits[i];
  return *this;
}

TestHousehold& TestHousehold::ClosingDay(int day) {
  session_.master.closingDay = static_cast<int16_t>(day);
  return *this;
}

TestHousehold& TestHousehold::Major(int index, const std::string& name, bool income,
                                    const std::vector<std::string>& middles) {
  MasterRecord& master = session_.master;
  master.majorNames.at(index) = name;
  master.incomeFlags.at(index) = income ? "1" : "0";
  for (size_t j = 0; j < middles.size(); ++j) master.middleNames.at(index).at(j) = middles[j];
  return *this;
}

TestHousehold& TestHousehold::Account(int n, const std::string& name) {
  // Account numbers are 1-based, so n - 1 is the array index; at() throws for an n outside the
  // array.
  session_.master.accountNames.at(n - 1) = name;
  return *this;
}

TestHousehold& TestHousehold::Card(int n, const std::string& name, int debitDay,
                                   const std::string& account, int debitMonths) {
  MasterRecord& master = session_.master;
  master.cards.at(n - 1) = {name, static_cast<int16_t>(debitDay), account};
  master.cardDebitMonths.at(n - 1) = static_cast<int16_t>(debitMonths);
  // The card count only grows. Adding card 5 to a count of 2 raises it to 5, which also covers the
  // unset slots 3 and 4. Adding card 3 afterwards leaves it at 5.
  master.cardCount = static_cast<int16_t>(std::max<int>(master.cardCount, n));
  return *this;
}

void TestHousehold::AddCash(const Date& date, const CashEntry& entry) {
  DayRecord day;
  const Status read = ReadDayRecord(path(), date, &day);
  // ASSERT_* returns from this void method on failure, so an unreadable day file is never
  // rewritten.
  ASSERT_TRUE(read.ok()) << read.message();
  // The entry count must be below kMaxDayEntries before appending, so entries[entryCount++] stays
  // inside the array.
  ASSERT_LT(day.entryCount, kMaxDayEntries);
  day.entries[day.entryCount++] = entry;
  const Status written = WriteDayRecord(path(), date, day);
  ASSERT_TRUE(written.ok()) << written.message();
}

void TestHousehold::StoreCashDay(const Date& date, const std::vector<CashEntry>& entries) {
  // Checked before std::copy, which does no bounds check when it writes into day.entries.
  ASSERT_LE(entries.size(), static_cast<size_t>(kMaxDayEntries));
  DayRecord day;
  day.entryCount = static_cast<int16_t>(entries.size());
  std::copy(entries.begin(), entries.end(), day.entries.begin());
  const Status written = WriteDayRecord(path(), date, day);
  ASSERT_TRUE(written.ok()) << written.message();
}

void TestHousehold::StoreAccount(int n, const AccountLedger& ledger) {
  const Status saved = SaveAccountLedger(path(), n, ledger);
  ASSERT_TRUE(saved.ok()) << saved.message();
  // The count is set only after a successful save, because a failed ASSERT returns first. It
  // equals the ledger's number of entries.
  session_.accountCounts.at(n - 1) = static_cast<int16_t>(ledger.size());
}

void TestHousehold::StoreCardPurchases(int n, const CardPurchases& purchases) {
  const Status saved = SaveCardPurchases(path(), n, purchases);
  ASSERT_TRUE(saved.ok()) << saved.message();
  session_.cardCounts.at(n - 1) = static_cast<int16_t>(purchases.size());
}

}  // namespace mirubo
