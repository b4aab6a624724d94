#pragma once

#include <optional>
#include <string>
#include <vector>

#include "session/session.h"
#include "storage/file_change.h"
#include "storage/status.h"
#include "storage/undo_log.h"

// Undo and redo over the data folder: every change the user makes is committed as one step of
// the folder's undo history (storage/undo_log.h), and a step is taken back or done again as one
// change of its own. The master record is the session's while the program runs: a step over
// mirubo.dat is compared with, and applied to, the record in memory, which is written with it.
namespace mirubo {

// Notes what the files of a change hold before it is committed, so that the change can be kept as
// a step once it is written. `masterBefore`, when given, is the master record as the user had it
// before the step (the record in memory, which the file may not hold yet).
class StepRecorder {
 public:
  StepRecorder(const FileChange& change, std::string name,
               const MasterRecord* masterBefore = nullptr, UndoStepKind kind = UndoStepKind::kEdit);

  // Keeps the written change as the newest step of the history. A failure leaves the data as
  // written; its message says that the step cannot be taken back.
  Status Record(const FileChange& written) const;

 private:
  struct Before {
    std::string name;
    bool exists = false;
    std::vector<uint8_t> bytes;
  };
  std::filesystem::path dir_;
  std::string name_;
  UndoStepKind kind_;
  std::vector<Before> before_;
  Status read_;
};

// The names steps go by: "3月5日 現金の記入", "口座 三井 の記入", "口座 三井 食費 の入力",
// "カード 楽天 の記入" (`what` follows the account's or card's name after a space).
std::string DayStepName(const Date& date, const std::string& what);
std::string AccountStepName(const MasterRecord& master, int account, const std::string& what);
std::string CardStepName(const MasterRecord& master, int card, const std::string& what);

// CommitSessionChange, keeping the change as one undo step named `name` ("3月5日 現金の記入").
// A change that is written but whose step cannot be kept fails with *written set.
Status CommitSessionStep(const Session& session, const FileChange& change, const std::string& name,
                         bool* written, const MasterRecord* masterBefore = nullptr);

// Writes the session's master record at once as one undo step: the OK of a settings dialog.
// `before` is the record as it stood before the dialog changed it.
Status CommitMasterStep(const Session& session, const MasterRecord& before,
                        const std::string& name);

// A settings dialog's OK as one undo step: made before the dialog opens, finished after the user
// confirmed it. What the dialog changed in the master record is written at once and kept as one
// step, unless nothing changed or the dialog kept a step of its own (one that also wrote ledger
// files).
class SettingsStep {
 public:
  explicit SettingsStep(const Session& session);
  Status Finish(const Session& session, const std::string& name) const;

 private:
  MasterRecord before_;
  uint64_t newest_ = 0;
};

// The names of the step Ctrl+Z would take back and the one Ctrl+Y would do again, as the menus
// show them ("元に戻す: …"); none where there is none or the history cannot be read.
struct UndoMenuNames {
  std::optional<std::string> undo;
  std::optional<std::string> redo;
  bool undoIsStartUpPosting = false;
};
UndoMenuNames UndoNamesOf(const std::filesystem::path& dataDir);

// "元に戻す: NAME" and "やり直し: NAME", or the bare words without a step.
std::string UndoMenuText(const std::optional<std::string>& name);
std::string RedoMenuText(const std::optional<std::string>& name);

}  // namespace mirubo
