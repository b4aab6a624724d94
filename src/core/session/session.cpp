#include "session/session.h"

#include <string>

#include "storage/journal.h"
#include "storage/text_field.h"

namespace mirubo {

std::optional<LedgerPlace> TakePlaceToOpen(Session& session, LedgerKind kind) {
  std::optional<LedgerPlace> place;
  if (session.placeToOpen && session.placeToOpen->kind == kind) place = session.placeToOpen;
  session.placeToOpen.reset();
  return place;
}

std::string ReadOnlyRefusal(const Session& session) {
  return "読み取り専用で開いているため保存できません (" + session.readOnlyReason + ")";
}

Status CommitSessionChange(const Session& session, const FileChange& change, bool* written) {
  if (!session.readOnlyReason.empty()) {
    *written = false;
    return Status::Refused(ReadOnlyRefusal(session));
  }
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
