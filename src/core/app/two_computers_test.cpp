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
#include "app/manifest_check.h"
#include "app/startup.h"
#include "session/scripted_dialogs.h"
#include "session/session.h"
#include "storage/faulty_writer_for_test.h"
#include "storage/full_disk_for_test.h"
#include "storage/journal.h"
#include "storage/last_amounts_file.h"
#include "storage/manifest.h"
#include "storage/master_file.h"
#include "storage/month_file.h"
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
  // A starts with a window while no program runs on the folder.
  Status OpenOnA(ScriptedDialogs& dialogs, DataDirLock* lock, std::string* reason,
                 FileWriter* writer = nullptr) {
    OpenDataDirOptions options;
    options.dialogs = &dialogs;
    options.me = LockOwner{"pc-a", 300, 1'800'000'000};
    options.writer = writer;
    return OpenDataDir(pcA_.path(), kToday, lock, options, reason);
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
      // The files kept beside the old program's have their copies too.
      {"card_closing_days (1).txt", "card_closing_days.txt"},
      {"import_ids.sync-conflict-20261214-101010-ABCDEFG.txt", "import_ids.txt"},
  };
  for (const auto& [name, original] : named) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ConflictCopyOriginal(name), std::optional<std::string>(original));
  }
  // Data files themselves and the program's other files are no copies.
  for (const char* name : {"kouza3.dat", "mirubo.612", "card_closing_days.txt", "mirubo.lock",
                           "notes (1).txt", "kouza3.txt~", "kouza3 (copy).dat", "kouza99 (1).dat"}) {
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

// The household's third account is 普通預金 on both computers.
class SharedFolderTest : public TwoComputersTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CatchUpDataDir(pcA_.path(), FixedClock(kToday)).ok());
    MasterRecord master;
    ASSERT_TRUE(LoadMasterRecord(pcA_.path(), &master).ok());
    master.accountNames[2] = "普通預金";
    ASSERT_TRUE(Save(pcA_.path(), kMasterFileName, EncodeMasterRecord(master)).ok());
    Sync(pcA_.path(), pcB_.path());
  }
  // A save of one computer: `bytes` appended to the file `name` through the one commit path.
  static Status Save(const fs::path& dir, const std::string& name, std::vector<uint8_t> bytes) {
    return CommitGathered(dir, [&](FileChange* change) {
      uint64_t size = 0;
      if (change->FileSize(name, &size).code() == Status::Code::kNotFound) size = 0;
      change->WriteAt(name, name == kMasterFileName ? 0 : size, std::move(bytes));
      return Status::Ok();
    });
  }
  // The tool has copied only `names` from B to A so far.
  void SyncSome(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      fs::copy_file(pcB_.path() / name, pcA_.path() / name, fs::copy_options::overwrite_existing);
    }
  }
  // The data files of A, the manifest left out.
  std::map<std::string, std::vector<uint8_t>> DataOfA() {
    auto files = AllFiles(pcA_.path());
    files.erase(kManifestFileName);
    files.erase(kLockFileName);
    return files;
  }
};

constexpr const char* kKouza3OtherSave =
    "普通預金 (kouza3.dat) は別の保存のものです — 同期が終わっていない可能性があります";

TEST_F(SharedFolderTest, AMixedSetIsNamedAndOpensReadOnlyUntilTheUserTakesIt) {
  // B posts to 普通預金 and starts January; the tool has carried B's manifest and new month to
  // A, but not yet B's kouza3.dat.
  ASSERT_TRUE(Save(pcB_.path(), "kouza3.dat", std::vector<uint8_t>(148, 7)).ok());
  ASSERT_TRUE(Save(pcB_.path(), "mirubo.701", std::vector<uint8_t>(kMonthFileSize, 0)).ok());
  SyncSome({kManifestFileName, "mirubo.701"});
  const auto mixed = AllFiles(pcA_.path());

  std::vector<std::string> findings;
  ASSERT_TRUE(CheckDataDir(pcA_.path(), &findings).ok());
  EXPECT_EQ(findings, std::vector<std::string>{std::string("kouza3.dat: ") + kKouza3OtherSave});

  struct Case {
    const char* what;
    int answer;
    Status::Code code;
    bool readOnly;
  };
  const Case cases[] = {
      {"read-only", 1, Status::Code::kOk, true},
      {"quit", 2, Status::Code::kRefused, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedDialogs dialogs;
    dialogs.promptAnswers = {c.answer};
    DataDirLock lock;
    std::string reason;
    const Status status = OpenOnA(dialogs, &lock, &reason);
    EXPECT_EQ(status.code(), c.code) << status.message();
    ASSERT_EQ(dialogs.prompts.size(), 1u);
    EXPECT_NE(dialogs.prompts[0].message.find(kKouza3OtherSave), std::string::npos)
        << dialogs.prompts[0].message;
    EXPECT_EQ(dialogs.prompts[0].buttons[0], kAcceptFilesButton);
    EXPECT_EQ(dialogs.prompts[0].buttons[1], kOpenReadOnlyButton);
    EXPECT_EQ(reason.find("kouza3.dat") != std::string::npos, c.readOnly) << reason;
    EXPECT_FALSE(lock.held());
    EXPECT_EQ(AllFiles(pcA_.path()), mixed);
  }

  // Once the tool has caught up, the files are one save again and open without a word.
  Sync(pcB_.path(), pcA_.path());
  ScriptedDialogs dialogs;
  DataDirLock lock;
  std::string reason;
  ASSERT_TRUE(OpenOnA(dialogs, &lock, &reason).ok());
  EXPECT_TRUE(dialogs.prompts.empty());
  EXPECT_TRUE(reason.empty());
  EXPECT_EQ(FileBytes(pcA_.path() / "kouza3.dat"), FileBytes(pcB_.path() / "kouza3.dat"));
}

TEST_F(SharedFolderTest, TakingTheFilesAsTheyAreRewritesTheManifestOnly) {
  ASSERT_TRUE(Save(pcB_.path(), "kouza3.dat", std::vector<uint8_t>(148, 7)).ok());
  SyncSome({kManifestFileName});
  const auto data = DataOfA();
  ScriptedDialogs dialogs;
  dialogs.promptAnswers = {0};
  DataDirLock lock;
  std::string reason;
  ASSERT_TRUE(OpenOnA(dialogs, &lock, &reason).ok());
  EXPECT_TRUE(reason.empty());
  EXPECT_TRUE(lock.held());
  lock.Release();
  EXPECT_EQ(DataOfA(), data);
  ManifestCheck check;
  ASSERT_TRUE(CheckManifest(pcA_.path(), &check).ok());
  EXPECT_TRUE(check.otherSave.empty());
  Manifest manifest;
  ASSERT_TRUE(ReadManifest(pcA_.path(), &manifest).ok());
  Manifest of_b;
  ASSERT_TRUE(ReadManifest(pcB_.path(), &of_b).ok());
  EXPECT_EQ(manifest.generation, of_b.generation + 1);
}

// The Windows program writes no manifest: a folder without one opens as it is and gets one at its
// first commit; files that all changed after the manifest are that program's work, taken after
// one question.
TEST_F(SharedFolderTest, TheWindowsProgramsFilesAreTakenAfterOneQuestion) {
  fs::remove(pcA_.path() / kManifestFileName);
  WriteFileBytes(pcA_.path() / "kouza3.dat", std::vector<uint8_t>(148, 3));
  ScriptedDialogs none;
  DataDirLock lock;
  std::string reason;
  ASSERT_TRUE(OpenOnA(none, &lock, &reason).ok());
  EXPECT_TRUE(none.prompts.empty());
  EXPECT_TRUE(reason.empty());
  lock.Release();
  ASSERT_TRUE(Save(pcA_.path(), "kouza1.dat", std::vector<uint8_t>(148, 1)).ok());
  ManifestCheck check;
  ASSERT_TRUE(CheckManifest(pcA_.path(), &check).ok());
  EXPECT_TRUE(check.manifestFound);
  EXPECT_TRUE(check.otherSave.empty());

  // Days later the Windows program is used on the folder again.
  fs::last_write_time(pcA_.path() / kManifestFileName,
                      fs::last_write_time(pcA_.path() / kManifestFileName) - std::chrono::hours(48));
  WriteFileBytes(pcA_.path() / "kouza3.dat", std::vector<uint8_t>(296, 4));
  WriteFileBytes(pcA_.path() / "mirubo.701", std::vector<uint8_t>(kMonthFileSize, 5));
  const auto data = DataOfA();
  ScriptedDialogs dialogs;
  dialogs.promptAnswers = {0};
  ASSERT_TRUE(OpenOnA(dialogs, &lock, &reason).ok());
  ASSERT_EQ(dialogs.prompts.size(), 1u);
  const std::string& question = dialogs.prompts[0].message;
  EXPECT_NE(question.find("ミルボ for win95"), std::string::npos) << question;
  EXPECT_NE(question.find("普通預金 (kouza3.dat)"), std::string::npos) << question;
  EXPECT_NE(question.find("1月の現金 (mirubo.701)"), std::string::npos) << question;
  EXPECT_TRUE(reason.empty());
  lock.Release();
  EXPECT_EQ(DataOfA(), data);
  ScriptedDialogs again;
  ASSERT_TRUE(OpenOnA(again, &lock, &reason).ok());
  EXPECT_TRUE(again.prompts.empty());
}

// A change stopped half-written is finished by the next start: whatever call was interrupted,
// its files are explained by the journal and never taken for another save.
TEST_F(SharedFolderTest, AChangeTheJournalFinishesIsNoOtherSave) {
  const auto change = [&](FileWriter& writer) {
    FileChange c(pcA_.path());
    c.WriteAt("kouza3.dat", 0, std::vector<uint8_t>(148, 9));
    c.WriteAt("mirubo.612", 0, std::vector<uint8_t>(64, 9));
    return CommitFileChange(c, writer);
  };
  TempDir saved;
  Sync(pcA_.path(), saved.path());
  FaultyWriter counting(0, FaultyWriter::Fault::kFail);
  ASSERT_TRUE(change(counting).ok());
  for (int n = 1; n <= counting.calls(); ++n) {
    SCOPED_TRACE(testing::Message() << "killed at call " << n);
    fs::remove_all(pcA_.path());
    fs::create_directory(pcA_.path());
    Sync(saved.path(), pcA_.path());
    FaultyWriter faulty(n, FaultyWriter::Fault::kKill);
    EXPECT_THROW(static_cast<void>(change(faulty)), Killed);
    ManifestCheck check;
    ASSERT_TRUE(CheckManifest(pcA_.path(), &check).ok());
    EXPECT_TRUE(check.otherSave.empty()) << check.otherSave.front();
  }
}

TEST_F(SharedFolderTest, AFileReplacedUnderARunningProgramIsNotWrittenOver) {
  Session session;
  ASSERT_TRUE(StartUpData(pcA_.path(), FixedClock(kToday), &session).ok());
  // While A runs, B rewrites 普通預金 and starts January, and the tool carries it all to A.
  ASSERT_TRUE(CommitGathered(pcB_.path(), [](FileChange* change) {
                change->Replace("kouza3.dat", std::vector<uint8_t>(296, 7));
                return Status::Ok();
              }).ok());
  ASSERT_TRUE(Save(pcB_.path(), "mirubo.701", std::vector<uint8_t>(kMonthFileSize, 0)).ok());
  Sync(pcB_.path(), pcA_.path());
  const auto of_b = DataOfA();

  struct Case {
    const char* what;
    std::string file;
    const char* named;  // nothing: the save goes through
  };
  const Case cases[] = {
      {"an entry of 普通預金", "kouza3.dat", "普通預金 (kouza3.dat)"},
      {"a new month B made first", "mirubo.701", "1月の現金 (mirubo.701)"},
      {"a file B left alone", "kouza1.dat", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FileChange change(pcA_.path());
    change.Replace(c.file, std::vector<uint8_t>(148, 5));
    bool written = false;
    const Status status = CommitSessionChange(session, change, &written);
    if (c.named == nullptr) {
      EXPECT_TRUE(status.ok()) << status.message();
      continue;
    }
    EXPECT_EQ(status.code(), Status::Code::kRefused);
    EXPECT_FALSE(written);
    EXPECT_EQ(status.message().rfind(std::string(c.named) + kReplacedFileText, 0), 0u)
        << status.message();
    EXPECT_EQ(FileBytes(pcA_.path() / c.file), of_b.at(c.file));
  }
  // What A wrote itself it may write again.
  FileChange again(pcA_.path());
  again.Replace("kouza1.dat", std::vector<uint8_t>(148, 6));
  bool written = false;
  EXPECT_TRUE(CommitSessionChange(session, again, &written).ok());

  // The shut-down save writes the rest, keeps B's 普通預金, says so once and lets the program end.
  session.lastAmounts.at(0, 0) = 4321;
  ScriptedDialogs dialogs;
  EXPECT_TRUE(SaveAllOrStay(session, dialogs));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text.rfind(std::string("普通預金 (kouza3.dat)") + kReplacedFileText, 0),
            0u)
      << dialogs.messages[0].text;
  EXPECT_EQ(FileBytes(pcA_.path() / "kouza3.dat"), of_b.at("kouza3.dat"));
  LastAmounts saved;
  ASSERT_TRUE(LoadLastAmounts(pcA_.path(), &saved).ok());
  EXPECT_EQ(saved.at(0, 0), 4321);
}

TEST_F(SharedFolderTest, AFolderThatTakesNoNewFileOpensReadOnlyWithOneMessage) {
  struct Case {
    const char* what;
    int failingCall;    // of the look's writer; 0 for none
    bool lockIsFolder;  // the lock file cannot be opened for writing
  };
  const Case cases[] = {
      {"no new file can be made", 1, false},
      {"the new file cannot be removed", 2, false},
      {"the lock cannot be written", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path lock_file = pcA_.path() / kLockFileName;
    if (c.lockIsFolder) {
      fs::remove(lock_file);
      fs::create_directory(lock_file);
    }
    const auto before = AllFiles(pcA_.path());
    FaultyWriter writer(c.failingCall, FaultyWriter::Fault::kFail);
    ScriptedDialogs dialogs;
    DataDirLock lock;
    std::string reason;
    ASSERT_TRUE(OpenOnA(dialogs, &lock, &reason, &writer).ok());
    EXPECT_EQ(reason, kUnwritableReason);
    EXPECT_FALSE(lock.held());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text.rfind(kUnwritableReason, 0), 0u);
    EXPECT_TRUE(dialogs.prompts.empty());
    StartUpOptions options;
    options.readOnlyReason = reason;
    Session session;
    ASSERT_TRUE(StartUpData(pcA_.path(), FixedClock(Date{2027, 1, 20}), &session, options).ok());
    EXPECT_EQ(session.readOnlyReason, kUnwritableReason);
    fs::remove(pcA_.path() / kReplacementFileName);  // what the failed removal left
    EXPECT_EQ(AllFiles(pcA_.path()), before);
    if (c.lockIsFolder) fs::remove(lock_file);
  }
}

TEST_F(SharedFolderTest, TooLittleSpaceForTheDaysBackupOpensReadOnly) {
  const auto before = AllFiles(pcA_.path());
  Session session;
  Status status;
  {
    const FullDisk full(1);
    status = StartUpData(pcA_.path(), FixedClock(Date{2027, 1, 20}), &session);
  }
  EXPECT_EQ(status.code(), Status::Code::kRefused);
  EXPECT_EQ(status.message().rfind(kNoBackupMessage, 0), 0u) << status.message();
  EXPECT_EQ(session.readOnlyReason, kNoBackupReason);
  EXPECT_EQ(AllFiles(pcA_.path()), before);
  // Nothing is posted nor dated: the next start with room does it all.
  Session later;
  ASSERT_TRUE(StartUpData(pcA_.path(), FixedClock(Date{2027, 1, 20}), &later).ok());
  EXPECT_TRUE(later.readOnlyReason.empty());
  EXPECT_EQ(later.master.lastStartMonth, 1);
}

}  // namespace
}  // namespace mirubo
