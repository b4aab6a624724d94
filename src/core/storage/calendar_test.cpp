/*
 * Checks the calendar helpers: month lengths under the Gregorian leap rule, stepping a day,
 * weekdays and date texts, validating a date typed as three texts, and accounting months. An
 * accounting month under closing day c runs from just after day c of one calendar month through
 * day c of the next, with c = 31 giving the calendar month itself, and is labelled by the month it
 * ends in. The tests check that LedgerMonthOf, LedgerMonthLabelled and LedgerMonthDays agree on
 * these months.
 */
#include "storage/calendar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace mirubo {

// Lets gtest print a Date as year-month-day in failure messages; it sits in the namespace of Date
// so argument-dependent lookup finds it.
void PrintTo(const Date& d, std::ostream* os) { *os << d.year << "-" << d.month << "-" << d.day; }

namespace {

TEST(CalendarTest, DaysInMonthFollowsTheGregorianLeapRule) {
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
  EXPECT_EQ(DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DaysInMonth(1996, 2), 29);
  EXPECT_EQ(DaysInMonth(1997, 2), 28);
  EXPECT_EQ(DaysInMonth(1997, 4), 30);
  EXPECT_EQ(DaysInMonth(1997, 12), 31);
  EXPECT_EQ(DaysInMonth(1997, 0), 0);
  EXPECT_EQ(DaysInMonth(1997, 13), 0);
}

// One row of the parameterized test; name becomes each instance's suffix through the naming lambda
// below, so every name must be a distinct identifier.
struct LedgerMonthCase {
  const char* name;
  Date date;
  int closing_day;
  Date start;
  Date end;
};

// Shows a failing instance by its date and closing day rather than as raw struct bytes.
void PrintTo(const LedgerMonthCase& c, std::ostream* os) {
  PrintTo(c.date, os);
  *os << " closing on day " << c.closing_day;
}

class LedgerMonthOfTest : public ::testing::TestWithParam<LedgerMonthCase> {};

// The label of an accounting month is the calendar month it ends in, so both label checks compare
// with end.
TEST_P(LedgerMonthOfTest, FindsTheAccountingMonth) {
  const LedgerMonthCase& c = GetParam();
  const LedgerMonth month = LedgerMonthOf(c.date, c.closing_day);
  EXPECT_EQ(month.start, c.start);
  EXPECT_EQ(month.end, c.end);
  EXPECT_EQ(month.labelYear(), c.end.year);
  EXPECT_EQ(month.labelMonth(), c.end.month);
  // The label finds the same month again.
  const LedgerMonth labelled = LedgerMonthLabelled(c.end.year, c.end.month, c.closing_day);
  EXPECT_EQ(labelled.start, c.start);
  EXPECT_EQ(labelled.end, c.end);
}

// With closing day 24, 1997-3-24 ends the month that began 1997-2-25, and the next day, 3-25,
// opens the month ending 4-24; so 1996-12-31 belongs to January 1997.
INSTANTIATE_TEST_SUITE_P(
    Cases, LedgerMonthOfTest,
    ::testing::Values(
        LedgerMonthCase{"ClosingDayItself", {1997, 3, 24}, 24, {1997, 2, 25}, {1997, 3, 24}},
        LedgerMonthCase{"DayAfterClosing", {1997, 3, 25}, 24, {1997, 3, 25}, {1997, 4, 24}},
        LedgerMonthCase{"LateDecemberIsJanuary", {1996, 12, 31}, 24, {1996, 12, 25}, {1997, 1, 24}},
        LedgerMonthCase{"EarlyJanuary", {1997, 1, 5}, 24, {1996, 12, 25}, {1997, 1, 24}},
        LedgerMonthCase{"MonthEndIsCalendarMonth", {1996, 2, 10}, 31, {1996, 2, 1}, {1996, 2, 29}},
        LedgerMonthCase{"MonthEndLastDay", {1997, 12, 31}, 31, {1997, 12, 1}, {1997, 12, 31}},
        // With c = 30, February 28 lies before the closing day; the start day 31 of January
        // and the end day 30 of February are kept as the closing day gives them.
        LedgerMonthCase{"ShortFebruary", {1997, 2, 28}, 30, {1997, 1, 31}, {1997, 2, 30}},
        LedgerMonthCase{"AfterShortFebruary", {1997, 3, 1}, 30, {1997, 2, 31}, {1997, 3, 30}},
        LedgerMonthCase{"FirstClosingDay", {1997, 3, 2}, 1, {1997, 3, 2}, {1997, 4, 1}},
        // A closing day the record cannot hold in range is taken as the month end.
        LedgerMonthCase{"DamagedClosingDay", {1997, 3, 2}, 0, {1997, 3, 1}, {1997, 3, 31}}),
    [](const ::testing::TestParamInfo<LedgerMonthCase>& info) { return info.param.name; });

// Every date first..last of one calendar month, in order; empty when first > last, with no check
// that the days exist.
std::vector<Date> Range(int year, int month, int first, int last) {
  std::vector<Date> days;
  for (int d = first; d <= last; ++d) days.push_back({year, month, d});
  return days;
}

// Takes a by value, so the joined copy is returned and the caller's vector is untouched.
std::vector<Date> Join(std::vector<Date> a, const std::vector<Date>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(CalendarTest, LedgerMonthDaysWalkBothMonthFiles) {
  // c = 24: February 25..28, then March 1..24.
  EXPECT_EQ(LedgerMonthDays(LedgerMonthLabelled(1997, 3, 24), 24),
            Join(Range(1997, 2, 25, 28), Range(1997, 3, 1, 24)));
  // c = 30, March: February contributes none.
  EXPECT_EQ(LedgerMonthDays(LedgerMonthLabelled(1997, 3, 30), 30), Range(1997, 3, 1, 30));
  // c = 30, February: January 31, then day numbers 1..30 of February (29 and 30 read empty).
  EXPECT_EQ(LedgerMonthDays(LedgerMonthLabelled(1997, 2, 30), 30),
            Join(Range(1997, 1, 31, 31), Range(1997, 2, 1, 30)));
  // c = 31: the calendar month.
  EXPECT_EQ(LedgerMonthDays(LedgerMonthLabelled(1996, 2, 31), 31), Range(1996, 2, 1, 29));
  // Across the year: December 25..31, then January 1..24.
  EXPECT_EQ(LedgerMonthDays(LedgerMonthOf({1996, 12, 31}, 24), 24),
            Join(Range(1996, 12, 25, 31), Range(1997, 1, 1, 24)));
}

// For each closing day, walks the leap year 1996 and the common year 1997 day by day and asserts
// that each date appears once among its own month's days; the trace names the closing day.
TEST(CalendarTest, EveryDateBelongsToExactlyOneAccountingMonth) {
  for (int c = 1; c <= 31; ++c) {
    SCOPED_TRACE(c);
    for (Date d{1996, 1, 1}; d.year < 1998; d = NextDay(d)) {
      const LedgerMonth month = LedgerMonthOf(d, c);
      const std::vector<Date> days = LedgerMonthDays(month, c);
      ASSERT_EQ(std::count(days.begin(), days.end(), d), 1)
          << d.year << "-" << d.month << "-" << d.day;
    }
  }
}

// Covers a year boundary and February in a leap year and a common year, both forward and backward.
TEST(CalendarTest, DaysStepAcrossMonthsAndYears) {
  EXPECT_EQ(NextDay({1996, 12, 31}), (Date{1997, 1, 1}));
  EXPECT_EQ(NextDay({1996, 2, 28}), (Date{1996, 2, 29}));
  EXPECT_EQ(NextDay({1997, 2, 28}), (Date{1997, 3, 1}));
  EXPECT_EQ(PreviousDay({1997, 3, 1}), (Date{1997, 2, 28}));
  EXPECT_EQ(PreviousDay({1997, 1, 1}), (Date{1996, 12, 31}));
  EXPECT_EQ(PreviousDay({1996, 3, 1}), (Date{1996, 2, 29}));
}

// DayOfWeek counts from 1 on a Sunday (1997-3-2) to 7 on a Saturday (1997-3-1); the 2000 and 1900
// dates check weekdays across century years, one leap and one not.
TEST(CalendarTest, WeekdaysAndDateTexts) {
  EXPECT_STREQ(DayOfWeekName({1997, 3, 1}), "土");
  EXPECT_EQ(DayOfWeek({1997, 3, 1}), 7);
  EXPECT_STREQ(DayOfWeekName({1997, 3, 2}), "日");
  EXPECT_EQ(DayOfWeek({1997, 3, 2}), 1);
  EXPECT_STREQ(DayOfWeekName({2000, 2, 29}), "火");
  EXPECT_STREQ(DayOfWeekName({1900, 1, 1}), "月");
  EXPECT_EQ(DateLabelText({1997, 3, 1}), "1997年3月1日(土)");
  EXPECT_EQ(BalanceCaptionText({1997, 3, 1}), "3月1日までの残高");
}

// IsValidDate takes year, month and day as texts; empty, non-digit, negative, overlong and
// out-of-range entries are all rejected.
TEST(CalendarTest, IsValidDateChecksTheThreeBoxes) {
  struct Case {
    const char* year;
    const char* month;
    const char* day;
    bool valid;
  };
  const Case cases[] = {
      {"1997", "2", "29", false}, {"1996", "2", "29", true},
      {"1997", "12", "31", true}, {"1997", "13", "1", false},
      {"1997", "0", "1", false},  {"1997", "4", "31", false},
      {"1997", "4", "0", false},  {"", "4", "1", false},
      {"1997", "", "1", false},   {"19a7", "4", "1", false},
      {"1997", "4", "x", false},  {"0000", "1", "1", true},
      {"0", "1", "1", false},  // below "0000" as text
      {"1997", "-1", "1", false}, {"1997", "4", "99999999999999999999", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.year) + "/" + c.month + "/" + c.day);
    EXPECT_EQ(IsValidDate(c.year, c.month, c.day), c.valid);
  }
}

}  // namespace
}  // namespace mirubo
