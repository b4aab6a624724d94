#pragma once

#include <array>
#include <string>
#include <vector>

#include "tools/anniversaries.h"

namespace mirubo {

class Dialogs;
struct Session;

// The reminder window `today` "今日は何の日？": yesterday's, today's and tomorrow's reminders side
// by side. The window is empty until its timer fires half a second after it opened; the content
// is then computed once from TodayDate and never refreshed.
class ReminderWindowModel {
 public:
  static constexpr const char* kCaption = "今日は何の日？";
  static constexpr int kTimerMilliseconds = 500;
  // Character column where each day's column starts: yesterday, today, tomorrow.
  static constexpr std::array<int, 3> kColumnStarts = {3, 38, 72};
  // Lines of a full column: an empty line, the header, an empty line and 23 texts.
  static constexpr int kLinesPerColumn = 3 + kMaxRemindersPerDay;
  // Characters the widest line of the rightmost column can take.
  static constexpr int kLineChars = 30;

  ReminderWindowModel(const Session& session, Dialogs& dialogs);

  // The window opened: its timer is to run once.
  bool timerRunning() const { return timerRunning_; }
  // Timer1 fired: switches itself off and builds the three columns. A key that cannot be read
  // shows "今日は何の日データが壊れています" once; the columns keep what was found.
  void TimerFired();

  bool built() const { return built_; }
  // The lines of column `column` (0 yesterday, 1 today, 2 tomorrow), top to bottom, as printed:
  // an empty line, the header, an empty line, then the texts. Empty before the timer fired.
  const std::vector<std::string>& Lines(int column) const { return lines_[column]; }
  const ReminderDays& days() const { return days_; }

 private:
  const Session& session_;
  Dialogs& dialogs_;
  bool timerRunning_ = true;
  bool built_ = false;
  ReminderDays days_;
  std::array<std::vector<std::string>, 3> lines_;
};

}  // namespace mirubo
