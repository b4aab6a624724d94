#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/account_file.h"
#include "session/session.h"
#include "storage/ledger_date.h"
#include "storage/month_file.h"
#include "storage/temp_dir_for_test.h"

// Test support: a data directory with a few categories, cash lines and account entries.
namespace mirubo {

class GraphFixture : public ::testing::Test {
 protected:
  // Majors: 0 食費 (middles 外食, 食材), 1 住居費, 2 給料 (income), 3 資金移動, 4 趣味.
  void SetUp() override {
    session_.dataDir = dir_.path();
    MasterRecord& m = session_.master;
    m.closingDay = 24;
    m.majorNames[0] = "食費";
    m.middleNames[0][0] = "外食";
    m.middleNames[0][1] = "食材";
    m.majorNames[1] = "住居費";
    m.majorNames[2] = "給料";
    m.incomeFlags[2] = "1";
    m.majorNames[3] = "資金移動";
    m.majorNames[4] = "趣味";
    for (int i = 5; i < kMajorCount; ++i) m.majorNames[i] = "未使用" + std::to_string(i);
    for (int i = 0; i < kMajorCount; ++i) {
      if (m.incomeFlags[i].empty()) m.incomeFlags[i] = "0";
    }
    session_.TodayDate = {1997, 3, 10};
  }

  // Adds a line to the cash day.
  void Cash(const Date& date, const std::string& major, const std::string& middle, int32_t income,
            int32_t expense) {
    DayRecord day;
    ASSERT_TRUE(ReadDayRecord(dir_.path(), date, &day).ok());
    day.entries[day.entryCount++] = {major, middle, "", income, expense};
    ASSERT_TRUE(WriteDayRecord(dir_.path(), date, day).ok());
  }

  // Appends an entry to account n.
  void Account(int n, const Date& date, const std::string& major, const std::string& middle,
               int32_t income, int32_t expense) {
    AccountLedger& ledger = ledgers_[n - 1];
    ledger.push_back({PaddedDateText(date), major, middle, "", income, expense, 0});
    ASSERT_TRUE(SaveAccountLedger(dir_.path(), n, ledger).ok());
    session_.accountCounts[n - 1] = static_cast<int16_t>(ledger.size());
  }

  TempDir dir_;
  Session session_;
  std::array<AccountLedger, kAccountCount> ledgers_;
};

}  // namespace mirubo
