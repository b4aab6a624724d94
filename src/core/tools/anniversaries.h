#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/date.h"
#include "storage/records.h"

// The anniversary reminders (今日は何の日): short texts kept in three tables of the master record,
// by day of the month, by month and day, and by weekday, and the reminders they give for a date.
namespace mirubo {

enum class AnniversaryTable { kDay = 0, kMonthDay = 1, kWeekday = 2 };

// Entries each table accepts (its 101st slot is never filled).
inline constexpr int kMaxAnniversaries = 100;
// Reminder texts shown for one date at most.
inline constexpr int kMaxRemindersPerDay = 23;
// Bytes of a reminder text's field.
inline constexpr size_t kAnniversaryTextBytes = 30;

inline constexpr const char* kAnniversaryBrokenMessage = "今日は何の日データが壊れています";
inline constexpr const char* kAnniversaryFullMessage = "１００件以上のデータは入力できません";

// The text without its NUL characters.
std::string StripNulls(std::string_view text);

// The number in a key: at most four ASCII digits, blanks around them allowed.
std::optional<int> KeyNumber(std::string_view text);

struct MonthDay {
  int month = 0;
  int day = 0;
};

// The month and day of a month-day key: the number before "月" and the number between "月" and
// "日" ("12月25日"). Nothing when either mark or either number is missing.
std::optional<MonthDay> ParseMonthDayKey(std::string_view key);
// "12月25日": numbers without leading zeros.
std::string MonthDayKey(int month, int day);

// The entries in use of one table, as the count in 今日は何の日実装MAX says (at most 100).
int AnniversaryCount(const MasterRecord& master, AnniversaryTable table);

struct CollectedReminders {
  std::vector<std::string> texts;  // at most 23
  bool broken = false;             // a month-day key could not be read; matching stopped there
};

// The reminders of `date`, in this order, while fewer than 23 are found: the day entries whose day
// is the date's day, the month-day entries of its month and day, the weekday entries of its
// weekday, each table in its order. A month-day key that cannot be read stops the matching of
// the date; what was found before it is kept and `broken` is set.
CollectedReminders CollectAnniversaries(const MasterRecord& master, const Date& date);

// One column of the reminder window.
struct ReminderDay {
  Date date;
  std::string header;  // "3月5日(水) 今日は何の日？"
  std::vector<std::string> texts;
};

struct ReminderDays {
  std::array<ReminderDay, 3> days;  // yesterday, today, tomorrow
  bool broken = false;              // some date met a key that could not be read
};

// Yesterday, today and tomorrow of `today` with their headers and reminders.
ReminderDays BuildReminderDays(const MasterRecord& master, const Date& today);

}  // namespace mirubo
