#include "session/master_write.h"

#include <string>

#include "session/dialogs.h"
#include "session/session.h"
#include "storage/master_file.h"

namespace mirubo {

Status WriteMasterNow(Session& session, Dialogs& dialogs) {
  FileChange change(session.dataDir);
  SaveMasterRecord(&change, session.master);
  bool written = false;
  Status status = CommitSessionChange(session, change, &written);
  if (!status.ok()) {
    dialogs.Message(std::string(kMasterWriteFailedText) + "\n" + status.message(), "",
                    Dialogs::Buttons::kOk, Dialogs::Icon::kCritical);
  }
  return status;
}

}  // namespace mirubo
