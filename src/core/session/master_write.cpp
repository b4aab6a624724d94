#include "session/master_write.h"

#include <string>

#include "session/dialogs.h"
#include "session/session.h"
#include "storage/master_file.h"

namespace mirubo {

Status WriteMasterNow(Session& session, Dialogs& dialogs) {
  Status status = SaveMasterRecord(session.dataDir, session.master);
  if (!status.ok()) {
    dialogs.Message(std::string(kMasterWriteFailedText) + "\n" + status.message(), "",
                    Dialogs::Buttons::kOk, Dialogs::Icon::kCritical);
  }
  return status;
}

}  // namespace mirubo
