// One household's data folder kept on two computers: each "computer" is a host name and a copy of
// the folder, and a copy step stands for the synchronisation tool at a chosen moment.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>
#include <map>
#include <string>
#include <vector>

#include "app/backup.h"
#include "app/conflict_copies.h"
#include "app/data_check.h"
#include "app/data_dir_lock.h"
#include "app/data_dir_open.h"
#include "app/startup.h"
#include "session/scripted_dialogs.h"
#include "session/session.h"
#include "storage/journal.h"
#include "storage/master_file.h"
#include "storage/temp_dir_for_test.h"

namespace mirubo {
namespace {

namespace fs = std::filesystem;

constexpr Date kToday{2026, 12, 14};

// Copies every file of `from` over `to`, as a synchronisation tool does once it has caught up.
void Sync(const fs::path& from, const fs::path& to) {
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// Every file under `dir` (backups included) with the time it was last written.
std::map<std::string, int64_t> WriteTimes(const fs::path& dir) {
  std::map<std::string, int64_t> times;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    struct stat st {};
    if (::stat(entry.path().c_str(), &st) != 0) continue;
    times[fs::relative(entry.path(), dir).string()] =
        static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  }
  return times;
}

std::map<std::string, std::vector<uint8_t>> AllFiles(const fs::path& dir) {
  std::map<std::string, std::vector<uint8_t>> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file()) files[fs::relative(entry.path(), dir).string()] = FileBytes(entry.path());
  }
  return files;
}

class TwoComputersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Computer A makes the household and the tool copies it to B.
    ASSERT_TRUE(CatchUpDataDir(pcA_.path(), FixedClock(kToday)).ok());
    Sync(pcA_.path(), pcB_.path());
  }
  // Computer A starts the program at `started` seconds and keeps it running.
  void RunOnA(int64_t started) {
    LockState state = LockState::kInUseHere;
    ASSERT_TRUE(runningOnA_.Try(pcA_.path(), LockOwner{"pc-a", 100, started}, false, &state).ok());
    ASSERT_EQ(state, LockState::kHeld);
    Sync(pcA_.path(), pcB_.path());
  }
  Status OpenOnB(int64_t now, ScriptedDialogs& dialogs, DataDirLock* lock, std::string* reason) {
    OpenDataDirOptions options;
    options.dialogs = &dialogs;
    options.me = LockOwner{"pc-b", 200, now};
    return OpenDataDir(pcB_.path(), kToday, lock, options, reason);
  }

  TempDir pcA_, pcB_;
  DataDirLock runningOnA_;
};

TEST_F(TwoComputersTest, AnotherComputersLockIsPutToTheUser) {
  constexpr int64_t kStarted = 1'800'000'000;
  struct Case {
    const char* what;
    int64_t now;  // on B
    int answer;
    Status::Code code;
    bool readOnly;
    bool held;
  };
  const Case cases[] = {
      {"live, read-only", kStarted + 600, 1, Status::Code::kOk, true, false},
      {"live, quit", kStarted + 600, 2, Status::Code::kRefused, false, false},
      // A live lock offers no taking over: the hidden first button changes nothing.
      {"live, first key", kStarted + 600, 0, Status::Code::kRefused, false, false},
      {"stale, read-only", kStarted + 2 * 86400, 1, Status::Code::kOk, true, false},
      {"stale, taken over", kStarted + 2 * 86400, 0, Status::Code::kOk, false, true},
      {"stale, quit", kStarted + 2 * 86400, 2, Status::Code::kRefused, false, false},
  };
  RunOnA(kStarted);
  const auto synced = AllFiles(pcB_.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedDialogs dialogs;
    dialogs.promptAnswers = {c.answer};
    DataDirLock lock;
    std::string reason;
    const Status status = OpenOnB(c.now, dialogs, &lock, &reason);
    EXPECT_EQ(status.code(), c.code) << status.message();
    EXPECT_EQ(!reason.empty(), c.readOnly);
    EXPECT_EQ(lock.held(), c.held);
    ASSERT_EQ(dialogs.prompts.size(), 1u);
    const auto& prompt = dialogs.prompts[0];
    EXPECT_EQ(prompt.message.rfind("使用中 (pc-a, 開始 ", 0), 0u) << prompt.message;
    EXPECT_EQ(prompt.buttons[1], kOpenReadOnlyButton);
    EXPECT_EQ(prompt.buttons[2], kQuitButton);
    EXPECT_EQ(prompt.buttons[0], c.now - kStarted >= kStaleLockSeconds ? kTakeOverButton : "");
    if (c.readOnly) {
      EXPECT_NE(reason.find("pc-a"), std::string::npos);
    }
    if (!c.held) {
      EXPECT_EQ(AllFiles(pcB_.path()), synced);  // not even the lock file
    }
    lock.Release();
    Sync(pcA_.path(), pcB_.path());
  }
}

TEST_F(TwoComputersTest, ReadOnlyWritesNothingAndEveryWriteSaysWhy) {
  RunOnA(1'800'000'000);
  // A journal A is writing at this moment is A's to finish, not B's.
  FileChange pending(pcB_.path());
  pending.WriteAt(kMasterFileName, 0, std::vector<uint8_t>(4, 0));
  WriteFileBytes(pcB_.path() / kJournalFileName, EncodeJournal(pending));
  const auto before = AllFiles(pcB_.path());

  ScriptedDialogs dialogs;
  dialogs.promptAnswers = {1};
  DataDirLock lock;
  std::string reason;
  ASSERT_TRUE(OpenOnB(1'800'000'600, dialogs, &lock, &reason).ok());
  StartUpOptions options;
  options.readOnlyReason = reason;
  Session session;
  // A later day on B: a writable start would back up, post and store the date.
  ASSERT_TRUE(StartUpData(pcB_.path(), FixedClock(Date{2027, 1, 20}), &session, options).ok());
  EXPECT_EQ(session.readOnlyReason, reason);

  FileChange change(pcB_.path());
  change.WriteAt(kMasterFileName, 0, std::vector<uint8_t>(4, 1));
  bool written = true;
  const Status refused = CommitSessionChange(session, change, &written);
  EXPECT_EQ(refused.code(), Status::Code::kRefused);
  EXPECT_FALSE(written);
  EXPECT_EQ(refused.message(), ReadOnlyRefusal(session));
  EXPECT_NE(refused.message().find("読み取り専用"), std::string::npos);
  EXPECT_NE(refused.message().find("pc-a"), std::string::npos);
  EXPECT_TRUE(SaveAllData(session).ok());
  lock.Release();

  EXPECT_EQ(AllFiles(pcB_.path()), before);
  EXPECT_FALSE(fs::exists(pcB_.path() / kBackupFolderName / BackupName(Date{2027, 1, 20})));
}

// A start that posts nothing on a day already started writes no data file, no backup and no
// date: on a synchronised folder every write is a file the tool carries to the other computer.
TEST_F(TwoComputersTest, AStartThatChangesNothingWritesNothing) {
  const auto before = WriteTimes(pcA_.path());
  ASSERT_TRUE(CatchUpDataDir(pcA_.path(), FixedClock(kToday)).ok());
  auto after = WriteTimes(pcA_.path());
  // The lock file alone is written: the holder's record, cleared again at the end.
  after.erase(kLockFileName);
  auto expected = before;
  expected.erase(kLockFileName);
  EXPECT_EQ(after, expected);
  EXPECT_EQ(FileText(pcA_.path() / kLockFileName), "");
}

// Both computers changed kouza3.dat (and a month file) before either copy reached the other:
// each tool leaves the other computer's version beside the file under its own kind of name.
const char* const kConflictNames[] = {
    "kouza3 (Taro's conflicted copy 2026-12-14).dat",       // Dropbox
    "kouza3 (conflicted copy 2026-12-14 101010).dat",       // Nextcloud
    "kouza3.sync-conflict-20261214-101010-ABCDEFG.dat",     // Syncthing
    "kouza3 (1).dat",                                       // numbered
    "kouza3.dat~",                                          // left by a replace
    "mirubo.sync-conflict-20261214-101010-ABCDEFG.612",     // a month file, Syncthing
    "mirubo (conflicted copy 2026-12-14 101010).dat",       // the master file
};

TEST(ConflictCopyTest, EachToolsNameLeadsBackToItsDataFile) {
  const std::pair<const char*, const char*> named[] = {
      {kConflictNames[0], "kouza3.dat"}, {kConflictNames[1], "kouza3.dat"},
      {kConflictNames[2], "kouza3.dat"}, {kConflictNames[3], "kouza3.dat"},
      {kConflictNames[4], "kouza3.dat"}, {kConflictNames[5], "mirubo.612"},
      {kConflictNames[6], "mirubo.dat"},
  };
  for (const auto& [name, original] : named) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ConflictCopyOriginal(name), std::optional<std::string>(original));
  }
  // Data files themselves and the program's other files are no copies.
  for (const char* name : {"kouza3.dat", "mirubo.612", "mirubo.lock", "notes (1).txt", "kouza3.txt~",
                           "kouza3 (copy).dat", "kouza99 (1).dat"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ConflictCopyOriginal(name), std::nullopt);
  }
}

class ConflictCopiesAtStartTest : public TwoComputersTest {
 protected:
  // B's kouza3.dat is A's other version, left under `name`.
  void LeaveCopy(const std::string& name) {
    WriteFileBytes(pcA_.path() / name, std::vector<uint8_t>{1, 2, 3});
  }
  Status OpenOnA(ScriptedDialogs& dialogs, DataDirLock* lock, std::string* reason) {
    OpenDataDirOptions options;
    options.dialogs = &dialogs;
    options.me = LockOwner{"pc-a", 300, 1'800'000'000};
    return OpenDataDir(pcA_.path(), kToday, lock, options, reason);
  }
};

TEST_F(ConflictCopiesAtStartTest, EveryKindIsListedAndTheFolderOpensReadOnlyUntilResolved) {
  for (const char* name : kConflictNames) LeaveCopy(name);
  const auto before = AllFiles(pcA_.path());

  std::vector<std::string> findings;
  ASSERT_TRUE(CheckDataDir(pcA_.path(), &findings).ok());
  for (const char* name : kConflictNames) {
    SCOPED_TRACE(name);
    EXPECT_EQ(std::count_if(findings.begin(), findings.end(),
                            [&](const std::string& f) { return f.rfind(name, 0) == 0; }),
              1);
  }

  ScriptedDialogs dialogs;
  dialogs.promptAnswers = {1};
  DataDirLock lock;
  std::string reason;
  ASSERT_TRUE(OpenOnA(dialogs, &lock, &reason).ok());
  ASSERT_EQ(dialogs.prompts.size(), 1u);
  for (const char* name : kConflictNames) {
    EXPECT_NE(dialogs.prompts[0].message.find(name), std::string::npos) << name;
  }
  EXPECT_EQ(dialogs.prompts[0].buttons[0], kMoveConflictCopiesButton);
  EXPECT_NE(reason.find("競合コピー"), std::string::npos);
  EXPECT_FALSE(lock.held());
  auto after = AllFiles(pcA_.path());
  EXPECT_EQ(after, before);

  // Quitting leaves everything as it was too.
  ScriptedDialogs quit;
  quit.promptAnswers = {2};
  EXPECT_EQ(OpenOnA(quit, &lock, &reason).code(), Status::Code::kRefused);
  EXPECT_EQ(AllFiles(pcA_.path()), before);
}

TEST_F(ConflictCopiesAtStartTest, TheButtonMovesThemAsideAndNothingIsLost) {
  for (const char* name : kConflictNames) LeaveCopy(name);
  // A copy moved aside at an earlier start keeps its place: the new one gets a number.
  fs::create_directory(pcA_.path() / kConflictFolderName);
  WriteFileBytes(pcA_.path() / kConflictFolderName / kConflictNames[3], {9});

  ScriptedDialogs dialogs;
  dialogs.promptAnswers = {0};
  DataDirLock lock;
  std::string reason;
  ASSERT_TRUE(OpenOnA(dialogs, &lock, &reason).ok());
  EXPECT_TRUE(reason.empty());
  EXPECT_TRUE(lock.held());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_NE(dialogs.messages[0].text.find(kConflictFolderName), std::string::npos);
  EXPECT_TRUE(FindConflictCopies(pcA_.path()).empty());
  const fs::path aside = pcA_.path() / kConflictFolderName;
  for (const char* name : kConflictNames) {
    if (name == kConflictNames[3]) continue;  // checked below
    EXPECT_EQ(FileBytes(aside / name), (std::vector<uint8_t>{1, 2, 3})) << name;
  }
  EXPECT_EQ(FileBytes(aside / (std::string(kConflictNames[3]) + ".1")), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(FileBytes(aside / kConflictNames[3]), (std::vector<uint8_t>{9}));
  std::vector<std::string> findings;
  ASSERT_TRUE(CheckDataDir(pcA_.path(), &findings).ok());
  EXPECT_TRUE(findings.empty()) << findings.front();
}

}  // namespace
}  // namespace mirubo
