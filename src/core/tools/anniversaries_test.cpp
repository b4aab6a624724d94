/*
 * Tests the anniversary matching, the reminder columns and the reminder window model. The Add
 * helpers append to a table and raise its count in anniversaryCounts; indices 0, 1 and 2 match the
 * AnniversaryTable values. A parameterized suite checks column headers across month and year ends
 * in leap and common years. The other tests check matching order, the 23-text cap, broken-key
 * handling and the window's one-shot timer.
 */
#include "tools/anniversaries.h"

#include <gtest/gtest.h>

#include "session/scripted_dialogs.h"
#include "session/session.h"
#include "tools/reminder_window_model.h"

namespace mirubo {
namespace {

void AddDay(MasterRecord& m, int day, const std::string& text) {
  auto& count = m.anniversaryCounts[0];
  // The entry is written at the current count, which is then raised. There is no bound check, so a
  // test must stay within the table.
  m.dayAnniversaries[count++] = {static_cast<int16_t>(day), text};
}
void AddMonthDay(MasterRecord& m, const std::string& key, const std::string& text) {
  auto& count = m.anniversaryCounts[1];
  m.monthDayAnniversaries[count++] = {key, text};
}
void AddWeekday(MasterRecord& m, const std::string& key, const std::string& text) {
  auto& count = m.anniversaryCounts[2];
  m.weekdayAnniversaries[count++] = {key, text};
}

struct ColumnsCase {
  const char* name;
  Date today;
  std::array<const char*, 3> headers;
};

class ReminderColumnsTest : public ::testing::TestWithParam<ColumnsCase> {};

TEST_P(ReminderColumnsTest, YesterdayTodayTomorrow) {
  // An empty master record, so only the headers are under test.
  const ReminderDays days = BuildReminderDays(MasterRecord{}, GetParam().today);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(days.days[i].header, GetParam().headers[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(
    MonthAndYearEnds, ReminderColumnsTest,
    ::testing::ValuesIn(std::vector<ColumnsCase>{
        {"March1After28DayFebruary",
         {1997, 3, 1},
         {"2月28日(金) 昨日は何の日？", "3月1日(土) 今日は何の日？", "3月2日(日) 明日は何の日？"}},
        {"December31",
         {1996, 12, 31},
         {"12月30日(月) 昨日は何の日？", "12月31日(火) 今日は何の日？",
          "1月1日(水) 明日は何の日？"}},
        {"January1",
         {1997, 1, 1},
         {"12月31日(火) 昨日は何の日？", "1月1日(水) 今日は何の日？", "1月2日(木) 明日は何の日？"}},
        {"February28OfLeapYear",
         {1996, 2, 28},
         {"2月27日(火) 昨日は何の日？", "2月28日(水) 今日は何の日？",
          "2月29日(木) 明日は何の日？"}},
        {"February28OfCommonYear",
         {1997, 2, 28},
         {"2月27日(木) 昨日は何の日？", "2月28日(金) 今日は何の日？", "3月1日(土) 明日は何の日？"}},
    }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CollectAnniversariesTest, DayThenMonthDayThenWeekdayInTableOrder) {
  MasterRecord m;
  AddDay(m, 5, "給料日");
  AddDay(m, 6, "別の日");
  AddDay(m, 5, "ゴミの日");
  AddMonthDay(m, "3月5日", "結婚記念日");
  AddMonthDay(m, "12月5日", "別の月");
  AddWeekday(m, "水", "ノー残業デー");
  AddWeekday(m, "木", "別の曜日");
  // Slots beyond the counts are not in use.
  m.dayAnniversaries[3] = {5, "数に入らない"};

  const CollectedReminders found = CollectAnniversaries(m, {1997, 3, 5});  // a Wednesday
  // Expected order: matching day entries in table order, then month-day entries, then weekday
  // entries.
  EXPECT_EQ(found.texts,
            (std::vector<std::string>{"給料日", "ゴミの日", "結婚記念日", "ノー残業デー"}));
  EXPECT_FALSE(found.broken);
}

TEST(CollectAnniversariesTest, Day31AndFebruary29ShowOnlyWhereTheDateExists) {
  MasterRecord m;
  AddDay(m, 31, "月末");
  AddMonthDay(m, "2月29日", "閏日");
  const auto columns = [&m](Date today) {
    std::vector<std::string> all;
    for (const ReminderDay& day : BuildReminderDays(m, today).days)
      all.insert(all.end(), day.texts.begin(), day.texts.end());
    return all;
  };
  // Today April 29 gives columns for April 28 to 30. April has no 31st, so 月末 is absent. May 30
  // gives a column for May 31. In 1997 the day after February 28 is March 1; in 1996 it is
  // February 29.
  EXPECT_EQ(columns({1997, 4, 29}), std::vector<std::string>{});  // April 28 to 30
  EXPECT_EQ(columns({1997, 5, 30}), std::vector<std::string>{"月末"});
  EXPECT_EQ(columns({1997, 2, 28}), std::vector<std::string>{});
  EXPECT_EQ(columns({1996, 2, 28}), std::vector<std::string>{"閏日"});
}

TEST(CollectAnniversariesTest, AtMost23Texts) {
  MasterRecord m;
  // On Saturday 1 March, all 20 day texts come first, so only 曜0 to 曜2 of the weekday texts fit
  // under the cap.
  for (int i = 0; i < 20; ++i) AddDay(m, 1, "日" + std::to_string(i));
  for (int i = 0; i < 10; ++i) AddWeekday(m, "土", "曜" + std::to_string(i));
  const CollectedReminders found = CollectAnniversaries(m, {1997, 3, 1});  // a Saturday
  ASSERT_EQ(found.texts.size(), 23u);
  EXPECT_EQ(found.texts[19], "日19");
  EXPECT_EQ(found.texts[22], "曜2");
}

TEST(CollectAnniversariesTest, BrokenKeyStopsTheDateAndKeepsWhatWasFound) {
  MasterRecord m;
  AddDay(m, 5, "給料日");
  AddMonthDay(m, "3月5日", "記念日");
  AddMonthDay(m, "3/5", "壊れた鍵");
  AddMonthDay(m, "3月5日", "読まれない");
  AddWeekday(m, "水", "読まれない");
  // Each key lacks a mark or a number, or has a non-digit month. Hitting the second month-day
  // entry stops the matching, so the weekday entry is never read.
  for (const char* broken : {"3/5", "月5日", "3月日", "3月5", "x月5日"}) {
    SCOPED_TRACE(broken);
    m.monthDayAnniversaries[1].monthDay = broken;
    const CollectedReminders found = CollectAnniversaries(m, {1997, 3, 5});
    EXPECT_TRUE(found.broken);
    EXPECT_EQ(found.texts, (std::vector<std::string>{"給料日", "記念日"}));
  }
}

TEST(ReminderWindowModelTest, ColumnsAppearWhenTheTimerFiresAndABrokenKeyIsToldOnce) {
  Session session;
  session.TodayDate = {1997, 3, 5};
  // The text carries a trailing NUL, which must not show in the window's lines.
  AddDay(session.master, 5, std::string("給料日\0", 10));
  // "？" has neither mark, so the window must report a broken table.
  AddMonthDay(session.master, "？", "壊れた鍵");
  ScriptedDialogs dialogs;
  ReminderWindowModel model(session, dialogs);
  EXPECT_TRUE(model.timerRunning());
  // The columns stay empty until the timer fires.
  EXPECT_TRUE(model.Lines(1).empty());

  model.TimerFired();
  EXPECT_FALSE(model.timerRunning());
  EXPECT_EQ(model.Lines(1),
            (std::vector<std::string>{"", "3月5日(水) 今日は何の日？", "", "給料日"}));
  // A column with no texts has three lines, as the expected lines of column 1 show: a blank, the
  // header and a blank.
  EXPECT_EQ(model.Lines(0).size(), 3u);
  EXPECT_EQ(dialogs.MessageTexts(), std::vector<std::string>{kAnniversaryBrokenMessage});

  // A second firing adds no second message.
  model.TimerFired();  // a one-shot timer
  EXPECT_EQ(dialogs.messages.size(), 1u);
}

TEST(StripNullsTest, RemovesOnlyNuls) {
  EXPECT_EQ(StripNulls(std::string("a\0b\0\0 c", 7)), "ab c");
}

}  // namespace
}  // namespace mirubo
