/*
 * Matches the master record's three anniversary tables against a date and builds the three columns
 * of the reminder window. BuildReminderDays calls CollectAnniversaries for yesterday, today and
 * tomorrow. CollectAnniversaries walks the day, month-day and weekday tables in that order, each
 * up to its capped count. Month-day keys are split by ParseMonthDayKey, and their numbers are read
 * by KeyNumber.
 */
#include "tools/anniversaries.h"

#include <algorithm>

#include "storage/calendar.h"
#include "storage/master_file.h"
#include "storage/text_helpers.h"

namespace mirubo {

std::optional<int> KeyNumber(std::string_view text) {
  const std::string trimmed = Trim(text);
  // Trimming first lets " 12 " read 12. The four-digit limit keeps the value at most 9999, so the
  // sum cannot overflow an int.
  if (trimmed.empty() || trimmed.size() > 4) return std::nullopt;
  int value = 0;
  for (char c : trimmed) {
    // Any non-ASCII-digit refuses the key, full-width digits included.
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

namespace {

std::string Header(const Date& date, const char* question) {
  return std::to_string(date.month) + "月" + std::to_string(date.day) + "日(" +
         DayOfWeekName(date) + ") " + question;
}

}  // namespace

std::string StripNulls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != '\0') out.push_back(c);
  }
  return out;
}

std::optional<MonthDay> ParseMonthDayKey(std::string_view key) {
  const size_t month_mark = key.find("月");
  if (month_mark == std::string_view::npos) return std::nullopt;
  // The day mark is searched only after the month mark. day_from skips the mark's byte length, so
  // "12月25日" splits into "12" and "25".
  const size_t day_from = month_mark + std::string_view("月").size();
  const size_t day_mark = key.find("日", day_from);
  if (day_mark == std::string_view::npos) return std::nullopt;
  const auto month = KeyNumber(key.substr(0, month_mark));
  const auto day = KeyNumber(key.substr(day_from, day_mark - day_from));
  // The numbers are not range-checked: "13月40日" parses and simply matches no date.
  if (!month || !day) return std::nullopt;
  return MonthDay{*month, *day};
}

std::string MonthDayKey(int month, int day) {
  return std::to_string(month) + "月" + std::to_string(day) + "日";
}

int AnniversaryCount(const MasterRecord& master, AnniversaryTable table) {
  // Whatever the stored count, at most kMaxAnniversaries entries of a table are read.
  return std::min(ClampedAnniversaryCount(master, static_cast<int>(table)), kMaxAnniversaries);
}

CollectedReminders CollectAnniversaries(const MasterRecord& master, const Date& date) {
  CollectedReminders found;
  // Checked before every entry in all three loops. Once 23 texts are found, the remaining entries
  // and tables are skipped.
  const auto full = [&found] { return found.texts.size() >= kMaxRemindersPerDay; };

  const int days = AnniversaryCount(master, AnniversaryTable::kDay);
  for (int i = 0; i < days && !full(); ++i) {
    const DayAnniversary& entry = master.dayAnniversaries[i];
    // A day entry matches on the day number alone, so day 31 appears only on dates that have a
    // 31st.
    if (entry.day == date.day) found.texts.push_back(entry.text);
  }

  const int month_days = AnniversaryCount(master, AnniversaryTable::kMonthDay);
  for (int i = 0; i < month_days && !full(); ++i) {
    const MonthDayAnniversary& entry = master.monthDayAnniversaries[i];
    const auto key = ParseMonthDayKey(entry.monthDay);
    if (!key) {
      found.broken = true;
      // Returns at once, skipping the rest of the month-day table and the whole weekday table.
      return found;
    }
    if (key->month == date.month && key->day == date.day) found.texts.push_back(entry.text);
  }

  const std::string weekday = DayOfWeekName(date);
  const int weekdays = AnniversaryCount(master, AnniversaryTable::kWeekday);
  for (int i = 0; i < weekdays && !full(); ++i) {
    const WeekdayAnniversary& entry = master.weekdayAnniversaries[i];
    // Only the leading part of the weekday field that FirstChars takes is compared with the date's
    // weekday name.
    if (FirstChars(entry.weekday, 1) == weekday) found.texts.push_back(entry.text);
  }
  return found;
}

ReminderDays BuildReminderDays(const MasterRecord& master, const Date& today) {
  // The tests show PreviousDay and NextDay crossing month and year ends and leap days.
  const std::array<Date, 3> dates = {PreviousDay(today), today, NextDay(today)};
  static constexpr const char* kQuestions[3] = {"昨日は何の日？", "今日は何の日？",
                                                "明日は何の日？"};
  ReminderDays result;
  for (int i = 0; i < 3; ++i) {
    CollectedReminders found = CollectAnniversaries(master, dates[i]);
    result.days[i] = {dates[i], Header(dates[i], kQuestions[i]), std::move(found.texts)};
    // The result is marked broken if any of the three dates met an unreadable key.
    result.broken = result.broken || found.broken;
  }
  return result;
}

}  // namespace mirubo
