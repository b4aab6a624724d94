#include "session/session.h"

#include <string>

#include "storage/journal.h"
#include "storage/text_field.h"

namespace mirubo {

Status CommitSessionChange(const Session& session, const FileChange& change, bool* written) {
  if (Status ready = Cp932ConvertersReady(); !ready.ok()) {
    *written = false;
    return ready;
  }
  Status status = session.writer ? CommitFileChange(change, *session.writer, written)
                                 : CommitFileChange(change, written);
  if (status.ok()) return status;
  std::string names;
  for (const std::string& name : change.FileNames()) {
    names += (names.empty() ? "" : ", ") + name;
  }
  return status.Prefixed(names + ": ");
}

}  // namespace mirubo
