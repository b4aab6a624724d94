/*
 * Builds the three reminder columns once, on the first timer tick; later ticks return at once
 * because the first clears timerRunning_. Each column gets an empty line, its header and another
 * empty line, with NULs stripped, and broken data shows one message.
 */
#include "tools/reminder_window_model.h"

#include "session/dialogs.h"
#include "session/session.h"

namespace mirubo {

ReminderWindowModel::ReminderWindowModel(const Session& session, Dialogs& dialogs)
    : session_(session), dialogs_(dialogs) {}

void ReminderWindowModel::TimerFired() {
  if (!timerRunning_) return;
  timerRunning_ = false;
  days_ = BuildReminderDays(session_.master, session_.TodayDate);
  for (int column = 0; column < 3; ++column) {
    const ReminderDay& day = days_.days[column];
    std::vector<std::string>& lines = lines_[column];
    lines = {"", StripNulls(day.header), ""};
    for (const std::string& text : day.texts) lines.push_back(StripNulls(text));
  }
  built_ = true;
  if (days_.broken) {
    dialogs_.Message(kAnniversaryBrokenMessage, "", Dialogs::Buttons::kOk, Dialogs::Icon::kNone);
  }
}

}  // namespace mirubo
