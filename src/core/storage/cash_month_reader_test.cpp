/*
 * Tests ReadCashMonth against month files in a temporary directory. It checks which dates an
 * accounting month visits across its two files, and that records just outside the month are not
 * counted. It also checks that an unreadable file is reported while its days are still visited,
 * and that reading creates no file.
 */
#include "storage/cash_month_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "storage/month_file.h"
#include "storage/temp_dir_for_test.h"

namespace mirubo {
namespace {

// A day with one entry carrying only the given expense.
DayRecord OneLine(int32_t expense) {
  DayRecord day;
  day.entryCount = 1;
  day.entries[0].expense = expense;
  return day;
}

struct Walk {
  std::vector<Date> dates;
  int64_t expense = 0;
};

// Collects each visited date in order and sums every entry's expense, storing the reader's status
// in *status.
Walk WalkMonth(const TempDir& dir, const LedgerMonth& month, int closingDay, Status* status) {
  Walk walk;
  *status = ReadCashMonth(dir.path(), month, closingDay, [&walk](const Date& d, const DayRecord& day) {
    walk.dates.push_back(d);
    for (int i = 0; i < day.entryCount; ++i) walk.expense += day.entries[i].expense;
  });
  return walk;
}

TEST(CashMonthReaderTest, WalksTheDaysOfAnAccountingMonthAcrossItsTwoFiles) {
  struct Case {
    const char* name;
    Date shown;
    int closingDay;
    Date first, last;
    size_t days;
  };
  // Day counts traced: 1996-12-21..31 is 11 days, and with January 1..20 that makes 31; under
  // closing day 28 the March month would start at 1997-2-29, a skipped day number, so 28 days
  // remain.
  const Case cases[] = {
      {"whole calendar month", {1997, 3, 5}, 31, {1997, 3, 1}, {1997, 3, 31}, 31},
      {"across the year end", {1997, 1, 5}, 20, {1996, 12, 21}, {1997, 1, 20}, 31},
      // February lacks the 29th to 31st: those day numbers are passed over.
      {"after a short month", {1997, 3, 5}, 28, {1997, 3, 1}, {1997, 3, 28}, 28},
      {"into a short month", {1997, 2, 5}, 20, {1997, 1, 21}, {1997, 2, 20}, 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ASSERT_TRUE(WriteDayRecord(dir.path(), c.first, OneLine(100)).ok());
    ASSERT_TRUE(WriteDayRecord(dir.path(), c.last, OneLine(20)).ok());
    // Just outside the month on either side.
    ASSERT_TRUE(WriteDayRecord(dir.path(), PreviousDay(c.first), OneLine(5000)).ok());
    ASSERT_TRUE(WriteDayRecord(dir.path(), NextDay(c.last), OneLine(7000)).ok());
    Status status;
    const Walk walk = WalkMonth(dir, LedgerMonthOf(c.shown, c.closingDay), c.closingDay, &status);
    EXPECT_TRUE(status.ok()) << status.message();
    ASSERT_FALSE(walk.dates.empty());
    EXPECT_EQ(walk.dates.front(), c.first);
    EXPECT_EQ(walk.dates.back(), c.last);
    EXPECT_EQ(walk.dates.size(), c.days);
    // Only the 100 and the 20 on the first and last days count; the 5000 or 7000 just outside
    // would change the sum.
    EXPECT_EQ(walk.expense, 120);
  }
}

TEST(CashMonthReaderTest, ReadingCreatesNoFileAndReportsAnUnreadableOneWithItsDaysEmpty) {
  TempDir dir;
  ASSERT_TRUE(WriteDayRecord(dir.path(), {1997, 1, 25}, OneLine(300)).ok());
  // The February file is a directory: it cannot be read.
  std::filesystem::create_directory(dir / MonthFileName(1997, 2));
  Status status;
  const Walk walk = WalkMonth(dir, LedgerMonthOf({1997, 2, 5}, 20), 20, &status);
  EXPECT_FALSE(status.ok());
  EXPECT_NE(status.message().find(MonthFileName(1997, 2)), std::string::npos) << status.message();
  EXPECT_EQ(walk.dates.size(), 31u);  // every day is still visited
  // January 25 still counts its 300 although the February file failed.
  EXPECT_EQ(walk.expense, 300);

  // A month without any file: empty days, and still no file afterwards.
  TempDir empty;
  const Walk none = WalkMonth(empty, LedgerMonthOf({2001, 6, 1}, 31), 31, &status);
  EXPECT_TRUE(status.ok());
  EXPECT_EQ(none.dates.size(), 30u);
  EXPECT_TRUE(std::filesystem::is_empty(empty.path()));
}

}  // namespace
}  // namespace mirubo
