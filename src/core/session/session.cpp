#include "session/session.h"

#include <string>
#include <vector>

#include "storage/journal.h"
#include "storage/text_field.h"

namespace mirubo {

std::optional<LedgerPlace> TakePlaceToOpen(Session& session, LedgerKind kind) {
  std::optional<LedgerPlace> place;
  if (session.placeToOpen && session.placeToOpen->kind == kind) place = session.placeToOpen;
  session.placeToOpen.reset();
  return place;
}

namespace {

// Whether writing `change` would leave any file other than the disk holds it now (a file that
// cannot be read counts as changed).
bool AltersFiles(const FileChange& change) {
  const FileChange disk(change.dir());
  for (const std::string& name : change.FileNames()) {
    if (change.Exists(name) != disk.Exists(name)) return true;
    if (!change.Exists(name)) continue;
    const std::vector<uint8_t>* after = nullptr;
    const std::vector<uint8_t>* before = nullptr;
    if (!change.View(name, &after).ok() || !disk.View(name, &before).ok() || *after != *before) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::string ReadOnlyRefusal(const Session& session) {
  return "読み取り専用で開いているため保存できません (" + session.readOnlyReason + ")";
}

Status CommitSessionChange(const Session& session, const FileChange& change, bool* written) {
  // Read-only, a save that would leave every file as it is (a screen saving what it showed) is
  // no write and passes; any other is refused.
  if (!session.readOnlyReason.empty()) {
    *written = !AltersFiles(change);
    return *written ? Status::Ok() : Status::Refused(ReadOnlyRefusal(session));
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
