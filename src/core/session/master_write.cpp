/*
 * Writes the session's master record through one file change and commits it, either as a plain
 * session change or as a named undo step, and tells the user with a critical message when the
 * commit fails.
 */
#include "session/master_write.h"

#include <string>

#include "session/dialogs.h"
#include "session/session.h"
#include "session/undo.h"
#include "storage/master_file.h"

namespace mirubo {

Status WriteMasterNow(Session& session, Dialogs& dialogs, const std::string& stepName,
                      const MasterRecord* before) {
  FileChange change(session.dataDir);
  SaveMasterRecord(&change, session.master);
  bool written = false;
  // An empty step name picks the plain commit; any other name makes the write one undo step that
  // carries `before`.
  Status status = stepName.empty()
                      ? CommitSessionChange(session, change, &written)
                      : CommitSessionStep(session, change, stepName, &written, before);
  if (!status.ok()) {
    dialogs.Message(std::string(kMasterWriteFailedText) + "\n" + status.message(), "",
                    Dialogs::Buttons::kOk, Dialogs::Icon::kCritical);
  }
  return status;
}

}  // namespace mirubo
