/*
 * Tests undo and redo end to end on a fresh installation that has been started once. Each action
 * in Actions() is committed the way its screen commits it, then taken back and done again, and
 * whole-folder snapshots are compared byte for byte. Files() takes its snapshot with the session's
 * in-memory master laid over the master file, the same view StepThroughHistory works on, so master
 * changes not yet saved count too. Further tests cover a random run of edits, a file changed
 * behind the history, a kill at each write of an undo, a restart between a step and its undo, and
 * taking back the start-up automatic debits.
 */
#include "app/undo_actions.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "accounts/account_file.h"
#include "app/data_dir_lock.h"
#include "app/data_dir_open.h"
#include "app/new_installation.h"
#include "app/startup.h"
#include "cards/card_purchase_list.h"
#include "session/clock.h"
#include "session/master_write.h"
#include "session/scripted_dialogs.h"
#include "storage/faulty_writer_for_test.h"
#include "storage/master_file.h"
#include "storage/month_file.h"
#include "storage/temp_dir_for_test.h"
#include "tools/memo_file.h"

namespace mirubo {
namespace {

using Snapshot = std::map<std::string, std::vector<uint8_t>>;
using Action = std::function<Status(Session&)>;

// One fixed day for the installation and the clock, so the dated step names the tests expect
// match.
constexpr Date kToday{2026, 12, 14};

// A household as the program opens it: a new installation started once.
class UndoTest : public ::testing::Test {
 protected:
  // Each test gets its own temporary folder. These are assertions, so a failed installation or
  // start ends the test before its body runs.
  void SetUp() override {
    ASSERT_TRUE(CreateNewInstallation(dir_.path(), kToday).ok());
    ASSERT_TRUE(StartUpData(dir_.path(), FixedClock(kToday), &session_).ok());
  }

  // The data files, the history folder left out; the master as the session holds it.
  Snapshot Files() const {
    Snapshot files = DirectoryFiles(dir_.path());
    std::vector<uint8_t>& master = files.at(kMasterFileName);
    const std::vector<uint8_t> record = EncodeMasterRecord(session_.master);
    // Copies the record over the file's first bytes, as LayMaster does, and leaves the rest of the
    // file as on disk; at() throws if there is no master file.
    std::copy(record.begin(), record.end(), master.begin());
    return files;
  }

  // Drops the step name; tests that check the name call StepThroughHistory themselves.
  Status Step(UndoDirection direction) {
    std::string name;
    return StepThroughHistory(&session_, direction, &name);
  }

  TempDir dir_;
  Session session_;
  ScriptedDialogs dialogs_;
};

CashEntry Line(const std::string& minor, int32_t expense) {
  return {"食費", "主食", minor, 0, expense};
}

// Reads the day through the change, so the new line is added after any entries already there, then
// commits everything as one step named from the date.
Status CashLine(Session& session, const Date& date, const std::string& minor, int32_t expense) {
  FileChange change(session.dataDir);
  DayRecord day;
  Status s = EnsureMonthFile(&change, date.year, date.month);
  if (s.ok()) s = ReadDayRecord(change, date, &day);
  if (!s.ok()) return s;
  day.entries[day.entryCount++] = Line(minor, expense);
  if (s = WriteDayRecord(&change, date, day); !s.ok()) return s;
  bool written = false;
  return CommitSessionStep(session, change, DayStepName(date, "現金の記入"), &written);
}

AccountLedger OneEntry(int32_t expense) {
  return {AccountRecord{"2026年12月14日", "食費", "外食", "昼", 0, expense, -expense}};
}

// Every kind of change the user makes, each as its screen writes it.
const std::vector<std::pair<const char*, Action>>& Actions() {
  // Static, so every test sees the same list in the same order; the kill test picks the transfer
  // by its index.
  static const std::vector<std::pair<const char*, Action>> actions = {
      {"a cash line", [](Session& s) { return CashLine(s, kToday, "パン", 320); }},
      {"a cash line in a new month",
       [](Session& s) {
         // Another month and year than kToday, so this step writes a different month file from the
         // first action.
         return CashLine(s, Date{2027, 2, 1}, "米", 2400);
       }},
      {"a transfer with its mirror",
       [](Session& s) {
         FileChange change(s.dataDir);
         DayRecord day;
         Status st = EnsureMonthFile(&change, 2026, 12);
         if (st.ok()) st = ReadDayRecord(change, kToday, &day);
         // The day and account 3's ledger are written in one change, so a single step holds two
         // file diffs.
         day.entries[day.entryCount++] = CashEntry{"振替", "口座", "引出", 10000, 0};
         if (st.ok()) st = WriteDayRecord(&change, kToday, day);
         if (st.ok()) st = SaveAccountLedger(&change, 3, OneEntry(10000));
         bool written = false;
         // A failed read or write skips the commit and returns its own status.
         return st.ok() ? CommitSessionStep(s, change, "振替", &written) : st;
       }},
      {"card purchases",
       [](Session& s) {
         return StoreCardPurchases(
             &s, 2, {CardRecord{"2026年12月14日", "食費", "外食", "昼", 1500, "2027年1月10日"}});
       }},
      {"a day memo",
       [](Session& s) {
         FileChange change(s.dataDir);
         Status st = SaveDayMemo(&change, kToday, "歯医者");
         bool written = false;
         return st.ok() ? CommitSessionStep(s, change, "メモ", &written) : st;
       }},
      {"a settings dialog's OK",
       [](Session& s) {
         // The step object is made from the session before the edits below, then finished after
         // them.
         const SettingsStep step(s);
         s.master.accountNames[0] = "家計";
         s.master.closingDay = 25;
         return step.Finish(s, "口座名の設定");
       }},
      {"a screen that writes its table at once",
       [](Session& s) {
         ScriptedDialogs dialogs;
         const MasterRecord before = s.master;
         s.master.budgetRowCount = 1;
         s.master.budgetRows[0] = BudgetRow{"食費", 50000};
         // Passes the master as it was before the edits, together with the session that now holds
         // the edited one.
         return WriteMasterNow(s, dialogs, "予算", &before);
       }},
  };
  return actions;
}

// The actions run one after another on the same folder, each starting from the state the previous
// redo left. The redo check right after each action shows that a new step leaves nothing to redo.
TEST_F(UndoTest, EveryActionIsTakenBackAndDoneAgainByteForByte) {
  for (const auto& [label, action] : Actions()) {
    SCOPED_TRACE(label);
    const Snapshot before = Files();
    ASSERT_TRUE(action(session_).ok());
    const Snapshot after = Files();
    ASSERT_NE(before, after);
    EXPECT_EQ(UndoNamesOf(dir_.path()).redo, std::nullopt);

    ASSERT_TRUE(Step(UndoDirection::kUndo).ok());
    EXPECT_EQ(Files(), before);
    ASSERT_TRUE(Step(UndoDirection::kRedo).ok());
    EXPECT_EQ(Files(), after);
  }
  // After the loop, the budget step of the last action is the newest undoable one, and no step is
  // left to redo.
  EXPECT_EQ(UndoNamesOf(dir_.path()).undo, std::optional<std::string>("予算"));
  EXPECT_EQ(Step(UndoDirection::kRedo).code(), Status::Code::kNotFound);
}

TEST_F(UndoTest, ARandomRunOfEditsUndoneToTheStartGivesTheStartingBytes) {
  // The fixed seed makes every run the same.
  std::mt19937 random(20261214);
  const Snapshot start = Files();
  std::vector<Snapshot> states{start};
  for (int k = 0; k < 40; ++k) {
    // Three kinds of edit: a cash line on a random December day, a ledger for a random account
    // 1..15, and a settings step with a random budget row count.
    const int kind = static_cast<int>(random() % 3);
    Status s;
    if (kind == 0) {
      s = CashLine(session_, Date{2026, 12, 1 + static_cast<int>(random() % 28)}, "x", k + 1);
    } else if (kind == 1) {
      FileChange change(session_.dataDir);
      s = SaveAccountLedger(&change, 1 + static_cast<int>(random() % 15), OneEntry(k + 1));
      bool written = false;
      if (s.ok()) s = CommitSessionStep(session_, change, "口座", &written);
    } else {
      const SettingsStep step(session_);
      session_.master.budgetRowCount = static_cast<int16_t>(random() % 20);
      s = step.Finish(session_, "予算");
    }
    ASSERT_TRUE(s.ok()) << s.message();
    // Only edits that changed the files add a state. The final NotFound check therefore relies on
    // an edit that changed nothing, such as a repeated row count, leaving no step in the history.
    if (Files() != states.back()) states.push_back(Files());
  }
  // Back half-way, on again to the end, then back to the start.
  const size_t steps = states.size() - 1;
  for (size_t k = 0; k < steps / 2; ++k) ASSERT_TRUE(Step(UndoDirection::kUndo).ok());
  // Worked example: with 40 steps, 20 undos leave states[20]; with 39 steps, 19 undos leave
  // states[39 - 19], which is states[20].
  EXPECT_EQ(Files(), states[steps - steps / 2]);
  for (size_t k = 0; k < steps / 2; ++k) ASSERT_TRUE(Step(UndoDirection::kRedo).ok());
  EXPECT_EQ(Files(), states.back());
  // << k names the undo that failed.
  for (size_t k = 0; k < steps; ++k) ASSERT_TRUE(Step(UndoDirection::kUndo).ok()) << k;
  EXPECT_EQ(Files(), start);
  EXPECT_EQ(Step(UndoDirection::kUndo).code(), Status::Code::kNotFound);
}

TEST_F(UndoTest, AFileChangedBehindTheStepsBackIsNamedAndNothingIsWritten) {
  ASSERT_TRUE(CashLine(session_, kToday, "パン", 320).ok());
  // Another program (or the other PC) writes the same day afresh.
  DayRecord day;
  // Read and written straight in the folder, outside any session change, so the day file no longer
  // holds what the step expects.
  ASSERT_TRUE(ReadDayRecord(dir_.path(), kToday, &day).ok());
  day.entries[0].expense = 999;
  ASSERT_TRUE(WriteDayRecord(dir_.path(), kToday, day).ok());
  const Snapshot changed = Files();

  const Status s = Step(UndoDirection::kUndo);
  EXPECT_EQ(s.code(), Status::Code::kRefused);
  // The refusal names the changed file, nothing is written, and the step stays the newest undoable
  // one.
  EXPECT_NE(s.message().find("mirubo.612"), std::string::npos) << s.message();
  EXPECT_EQ(Files(), changed);
  EXPECT_EQ(UndoNamesOf(dir_.path()).undo, std::optional<std::string>("12月14日 現金の記入"));
}

TEST_F(UndoTest, AKillDuringAnUndoLeavesTheFilesBeforeOrAfterAndTheNextRunFinishesIt) {
  const Snapshot before = Files();
  ASSERT_TRUE(Actions()[2].second(session_).ok());  // the transfer: two files and the history
  const Snapshot after = Files();
  TempDir saved;
  // A copy of the folder just after the transfer, put back before every try.
  std::filesystem::copy(
      dir_.path(), saved.path(),
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  // Each pass builds the writer with the next stop number. The loop ends at the first undo the
  // writer lets finish without a kill.
  for (int stop = 1;; ++stop) {
    SCOPED_TRACE(stop);
    std::filesystem::remove_all(dir_.path());
    std::filesystem::copy(saved.path(), dir_.path(), std::filesystem::copy_options::recursive);
    FaultyWriter writer(stop, FaultyWriter::Fault::kKill);
    session_.writer = &writer;
    bool killed = false;
    try {
      // Only a Killed exception counts here; a returned status is ignored.
      static_cast<void>(Step(UndoDirection::kUndo));
    } catch (const Killed&) {
      killed = true;
    }
    // Cleared so that nothing later writes through the faulty writer.
    session_.writer = nullptr;
    if (!killed) break;
    // The next run: the journal is finished or dropped, the master read from the file.
    DataDirLock lock;
    ASSERT_TRUE(OpenDataDir(dir_.path(), kToday, &lock).ok());
    Session next;
    ASSERT_TRUE(StartUpData(dir_.path(), FixedClock(kToday), &next).ok());
    // The files but the lock the new run holds.
    const auto files = [this] {
      Snapshot files = DirectoryFiles(dir_.path());
      files.erase(kLockFileName);
      return files;
    };
    const Snapshot left = files();
    // The killed undo must leave the whole folder in one of the two states, never the day file of
    // one and the account file of the other.
    EXPECT_TRUE(left == before || left == after);

    std::string name;
    const Status s = StepThroughHistory(&next, UndoDirection::kUndo, &name);
    // When the files were left as before, the stale-step pass marks the unmarked undo and may then
    // find nothing to take, which gives NotFound. When they were left as after, the undo must
    // succeed. Either way the files end as before.
    EXPECT_TRUE(s.ok() || (left == before && s.code() == Status::Code::kNotFound)) << s.message();
    EXPECT_EQ(files(), before);
  }
}

TEST_F(UndoTest, AStepIsTakenBackAfterARestart) {
  const Snapshot before = Files();
  ASSERT_TRUE(CashLine(session_, kToday, "パン", 320).ok());
  // SaveAllData writes the session's master, so the next start reads it from disk.
  ASSERT_TRUE(SaveAllData(session_).ok());

  Session next;
  // A new session, started a day later, reads the history back from disk.
  ASSERT_TRUE(StartUpData(dir_.path(), FixedClock(Date{2026, 12, 15}), &next).ok());
  std::vector<UndoListEntry> listed;
  ASSERT_TRUE(ListUndoSteps(dir_.path(), &listed).ok());
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].name, "12月14日 現金の記入");
  std::string name;
  ASSERT_TRUE(StepThroughHistory(&next, UndoDirection::kUndo, &name).ok());
  // Compares only whether a file with that name is present, not its bytes.
  EXPECT_EQ(DirectoryFiles(dir_.path()).count("mirubo.612"), before.count("mirubo.612"));
}

// Builds a master with one automatic debit on day 10 and a last start of December 1, then starts
// on December 14, so the start-up posts that debit once.
TEST(UndoStartUpTest, TakingBackTheStartsDebitsBringsBackTheLastStartSoTheNextStartPostsAgain) {
  TempDir dir;
  ASSERT_TRUE(CreateNewInstallation(dir.path(), Date{2026, 12, 1}).ok());
  MasterRecord master;
  ASSERT_TRUE(LoadMasterRecord(dir.path(), &master).ok());
  master.debitCount = 1;
  master.debits[0].debitDay = 10;
  master.debits[0].majorItem = "住居費";
  master.debits[0].middleItem = "家賃";
  master.debits[0].amount = 80000;
  master.debits[0].destination = "ミルボ";
  master.debits[0].remainingCount = 5;
  master.lastStartYear = 2026;
  master.lastStartMonth = 12;
  master.lastStartDay = 1;
  ASSERT_TRUE(SaveMasterRecord(dir.path(), master).ok());
  const Snapshot before = DirectoryFiles(dir.path());

  Session session;
  ASSERT_TRUE(StartUpData(dir.path(), FixedClock(kToday), &session).ok());
  // The start-up posting counted the remaining debits down by one.
  ASSERT_EQ(session.master.debits[0].remainingCount, 4);
  const UndoMenuNames names = UndoNamesOf(dir.path());
  EXPECT_EQ(names.undo, std::optional<std::string>("12月14日 起動時の自動引落"));
  EXPECT_TRUE(names.undoIsStartUpPosting);

  std::string name;
  // Undoing the start-up step puts the remaining count and the last start day back into the
  // session's master.
  ASSERT_TRUE(StepThroughHistory(&session, UndoDirection::kUndo, &name).ok());
  EXPECT_EQ(session.master.debits[0].remainingCount, 5);
  EXPECT_EQ(session.master.lastStartDay, 1);
  // Saved, so the next start reads the restored last start day from the file.
  ASSERT_TRUE(SaveAllData(session).ok());
  EXPECT_EQ(DirectoryFiles(dir.path()).count("mirubo.612"), before.count("mirubo.612"));

  Session again;
  ASSERT_TRUE(StartUpData(dir.path(), FixedClock(kToday), &again).ok());
  DayRecord day;
  ASSERT_TRUE(ReadDayRecord(dir.path(), Date{2026, 12, 10}, &day).ok());
  // The next start posts the debit again: one entry on day 10, and the count is back to 4.
  EXPECT_EQ(day.entryCount, 1);
  EXPECT_EQ(again.master.debits[0].remainingCount, 4);
}

}  // namespace
}  // namespace mirubo
