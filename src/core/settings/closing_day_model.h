#pragma once

#include "session/screen_id.h"
#include "storage/status.h"

namespace mirubo {

class Dialogs;
struct Session;

// The closing-day dialog `Form6` ("月度締切日の設定"): the day shown in `lbl_day`, stepped by
// `Spin1`, written to the master file at once on OK.
class ClosingDayModel {
 public:
  // Opening the dialog: CurrentScreen becomes 6 and the day shows `月度締切日`.
  ClosingDayModel(Session& session, Dialogs& dialogs);

  int Day() const { return day_; }

  // Spin down: one day less, from 1 round to 31. Spin up: one day more, from 31 round to 1.
  void SpinDown();
  void SpinUp();

  // "ＯＫ(&O)": `月度締切日` becomes the shown day and the master file is written. When the file
  // cannot be written the user is told so; the new day stays in memory for shut-down to write.
  Status Ok();

  // Closing by any path. CurrentScreen returns to what it was before the dialog opened, so that a
  // ledger screen under the dialog is still known as open.
  void Close();

 private:
  Session& session_;
  Dialogs& dialogs_;
  int day_;
  ScreenId screenBefore_;
};

}  // namespace mirubo
