/*
 * Holds the dialog's day apart from the session until Ok, which stores it in the master record and
 * writes the file through WriteMasterNow; the constructor saves CurrentScreen and replaces it, and
 * Close restores the saved value.
 */
#include "settings/closing_day_model.h"

#include "session/master_write.h"
#include "session/session.h"

namespace mirubo {

namespace {
constexpr int kFirstDay = 1;
constexpr int kLastDay = 31;
}  // namespace

ClosingDayModel::ClosingDayModel(Session& session, Dialogs& dialogs)
    : session_(session),
      dialogs_(dialogs),
      day_(session.master.closingDay),
      screenBefore_(session.CurrentScreen) {
  session_.CurrentScreen = ScreenId::kClosingDay;
}

void ClosingDayModel::SpinDown() { day_ = day_ <= kFirstDay ? kLastDay : day_ - 1; }

void ClosingDayModel::SpinUp() { day_ = day_ >= kLastDay ? kFirstDay : day_ + 1; }

Status ClosingDayModel::Ok() {
  session_.master.closingDay = static_cast<int16_t>(day_);
  return WriteMasterNow(session_, dialogs_);
}

void ClosingDayModel::Close() { session_.CurrentScreen = screenBefore_; }

}  // namespace mirubo
