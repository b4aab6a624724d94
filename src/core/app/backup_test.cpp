/*
 * Tests for daily backups and restores. Each test builds a fresh installation in a TempDir and
 * compares `DirectoryFiles` maps of file name to bytes. Backups are driven either through
 * `StartUpData` with a `FixedClock`, or by calling `BackUpDataDir` and `RestoreBackup` directly.
 * The tests cover pruning to ten days, hard-link sharing, kept-as backups, journal recovery before
 * a restore, file modes, a link in the backup folder's place, and a clock set back.
 */
#include "app/backup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "app/new_installation.h"
#include "app/startup.h"
#include "cards/card_closing_days.h"
#include "import/import_presets.h"
#include "import/statement_import.h"
#include "storage/faulty_writer_for_test.h"
#include "storage/journal.h"
#include "storage/master_file.h"
#include "storage/month_file.h"
#include "storage/temp_dir_for_test.h"

namespace mirubo {
namespace {

namespace fs = std::filesystem;

TEST(BackupTest, EachDaysFirstStartKeepsTheDataAsItStoodAndTheLastTenDays) {
  TempDir temp;
  const fs::path dir = temp.path();
  ASSERT_TRUE(CreateNewInstallation(dir, Date{2024, 4, 1}).ok());
  const auto installed = DirectoryFiles(dir);
  Session session;
  ASSERT_TRUE(StartUpData(dir, FixedClock(Date{2024, 5, 1}), &session).ok());
  // The backup matches the files as installed, so it was taken before this start wrote anything.
  EXPECT_EQ(DirectoryFiles(dir / "backup" / "2024-05-01"), installed);

  // A second start the same day keeps the first backup.
  DayRecord day;
  day.entryCount = 1;
  // Writing a day record changes the data, so a second backup for the same day would no longer
  // match `installed`.
  ASSERT_TRUE(WriteDayRecord(dir, Date{2024, 5, 1}, day).ok());
  ASSERT_TRUE(StartUpData(dir, FixedClock(Date{2024, 5, 1}), &session).ok());
  EXPECT_EQ(DirectoryFiles(dir / "backup" / "2024-05-01"), installed);

  // With May 1 this makes twelve day backups. Pruning to the newest ten drops May 1 and May 2,
  // leaving May 3 to May 12.
  for (int d = 2; d <= 12; ++d) {
    ASSERT_TRUE(StartUpData(dir, FixedClock(Date{2024, 5, d}), &session).ok());
  }
  std::vector<std::string> kept;
  for (const auto& entry : fs::directory_iterator(dir / "backup")) {
    kept.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified. Sorting the "YYYY-MM-DD" names as text puts them in date
  // order, so front is the oldest and back the newest.
  std::sort(kept.begin(), kept.end());
  ASSERT_EQ(kept.size(), 10u);
  EXPECT_EQ(kept.front(), "2024-05-03");
  EXPECT_EQ(kept.back(), "2024-05-12");
  // An account file no start changed is shared with the day before.
  struct stat a {}, b {};
  // Equal inodes show that the newer backup holds a hard link to the older file, not a second
  // copy.
  ASSERT_EQ(::stat((dir / "backup/2024-05-11/kouza1.dat").c_str(), &a), 0);
  ASSERT_EQ(::stat((dir / "backup/2024-05-12/kouza1.dat").c_str(), &b), 0);
  EXPECT_EQ(a.st_ino, b.st_ino);
}

TEST(BackupTest, RestorePutsABackupBackWholeAndKeepsWhatItReplaced) {
  TempDir temp;
  const fs::path dir = temp.path();
  ASSERT_TRUE(CreateNewInstallation(dir, Date{2024, 4, 1}).ok());
  ASSERT_TRUE(BackUpDataDir(dir, Date{2024, 5, 1}).ok());
  const auto backed_up = DirectoryFiles(dir);
  DayRecord day;
  day.entryCount = 2;
  ASSERT_TRUE(WriteDayRecord(dir, Date{2024, 5, 2}, day).ok());
  const auto changed = DirectoryFiles(dir);

  std::string kept_as;
  // There is no 2024-04-30 backup, so the restore must report `kNotFound`.
  EXPECT_EQ(RestoreBackup(dir, "2024-04-30", Date{2024, 5, 2}, &kept_as).code(),
            Status::Code::kNotFound);
  ASSERT_TRUE(RestoreBackup(dir, "2024-05-01", Date{2024, 5, 2}, &kept_as).ok());
  EXPECT_EQ(DirectoryFiles(dir), backed_up);
  // The replaced data is kept under today's date (2024-05-02) with the "-before-restore" suffix.
  EXPECT_EQ(kept_as, "2024-05-02-before-restore");
  EXPECT_EQ(DirectoryFiles(dir / "backup" / kept_as), changed);
}


// The files kept beside the old program's (import presets, imported IDs, closing days) are in
// the day's backup and come back, or go, with a restore; anything else in the folder stays.
TEST(BackupTest, TheFilesBesideTheOldOnesAreBackedUpAndRestoredWithThem) {
  TempDir temp;
  const fs::path dir = temp.path();
  ASSERT_TRUE(CreateNewInstallation(dir, Date{2024, 4, 1}).ok());
  const std::vector<std::string> beside = {kUserImportPresetsFileName, kImportedIdsFileName,
                                           kCardClosingDaysFileName};
  // Each file holds its own name, so every restored file can be checked against its own text.
  for (const std::string& name : beside) WriteFileBytes(dir / name, RawBytes(name + " 1\n"));
  WriteFileBytes(dir / "notes.txt", RawBytes("mine"));
  ASSERT_TRUE(BackUpDataDir(dir, Date{2024, 5, 1}).ok());
  auto backed_up = DirectoryFiles(dir);
  // notes.txt is not a data file: it is left out of the backup but stays in the folder.
  backed_up.erase("notes.txt");
  EXPECT_EQ(DirectoryFiles(dir / "backup" / "2024-05-01"), backed_up);

  // After the backup, one file is changed and one is removed. The kept-as backup must record both
  // changes, and the restore must undo them.
  WriteFileBytes(dir / kCardClosingDaysFileName, RawBytes("card1=15\n"));
  fs::remove(dir / kImportedIdsFileName);
  std::string kept_as;
  ASSERT_TRUE(RestoreBackup(dir, "2024-05-01", Date{2024, 5, 2}, &kept_as).ok());
  for (const std::string& name : beside) {
    SCOPED_TRACE(name);
    EXPECT_EQ(FileText(dir / name), name + " 1\n");
  }
  EXPECT_EQ(FileText(dir / "notes.txt"), "mine");
  EXPECT_EQ(FileText(dir / "backup" / kept_as / kCardClosingDaysFileName), "card1=15\n");
  EXPECT_FALSE(fs::exists(dir / "backup" / kept_as / kImportedIdsFileName));

  // A backup made before the folder had them takes them away again, as it restores every file.
  fs::remove_all(dir / "backup" / "2024-05-01");
  // The day's backup is rebuilt by hand from the old program's files alone, as a backup made
  // before the folder had the beside files.
  fs::create_directories(dir / "backup" / "2024-05-01");
  for (const auto& [name, bytes] : DirectoryFiles(dir)) {
    if (std::find(beside.begin(), beside.end(), name) == beside.end() && name != "notes.txt") {
      WriteFileBytes(dir / "backup" / "2024-05-01" / name, bytes);
    }
  }
  // A different day is used, so the kept name is new. The restore removes the beside files because
  // this backup lacks them.
  ASSERT_TRUE(RestoreBackup(dir, "2024-05-01", Date{2024, 5, 3}, &kept_as).ok());
  for (const std::string& name : beside) EXPECT_FALSE(fs::exists(dir / name)) << name;
}

// A data folder with the day's backup, then changed: a line in a new month file, the account file
// cut to nothing, and the clipboard removed.
void ChangedAfterBackup(const fs::path& dir) {
  ASSERT_TRUE(CreateNewInstallation(dir, Date{2024, 4, 1}).ok());
  // The clipboard is written before the backup so that the backup holds it and its later removal
  // is a change a restore must undo.
  WriteFileBytes(dir / "clicp.dat", std::vector<uint8_t>(6002, 0));
  ASSERT_TRUE(BackUpDataDir(dir, Date{2024, 5, 1}).ok());
  DayRecord day;
  day.entryCount = 1;
  day.entries[0].majorItem = "食費";
  day.entries[0].expense = 480;
  ASSERT_TRUE(WriteDayRecord(dir, Date{2024, 5, 2}, day).ok());
  // Together with the new month file, the emptied account file and the removed clipboard make a
  // restore create, rewrite and delete files.
  WriteFileBytes(dir / "kouza1.dat", {});
  fs::remove(dir / "clicp.dat");
}

TEST(BackupTest, RestoreIsAllOrNothingAtEveryFileSystemCall) {
  ExpectAllOrNothing(
      ChangedAfterBackup,
      [](const fs::path& dir, FileWriter& writer) {
        std::string kept_as;
        const Status s =
            RestoreBackup(dir, "2024-05-01", Date{2024, 5, 2}, &kept_as, nullptr, &writer);
        return s.ok() ? std::string() : s.message();
      },
      {});
}

TEST(BackupTest, RestoreFinishesAChangeLeftHalfWrittenFirstAndNeverAfter) {
  TempDir temp;
  const fs::path dir = temp.path();
  ChangedAfterBackup(dir);
  const auto backed_up = DirectoryFiles(dir / "backup" / "2024-05-01");
  // A whole journal a stopped program left: it writes into the account file.
  FileChange left(dir);
  // The journal overwrites the first 148 bytes of kouza2.dat with 'x'. The kept-as backup shows
  // whether the journal was applied before the replaced files were kept.
  left.WriteAt("kouza2.dat", 0, std::vector<uint8_t>(148, 'x'));
  WriteFileBytes(dir / kJournalFileName, EncodeJournal(left));

  std::string kept_as;
  // `pending` starts at `kNone`, so the check below shows that the restore itself set it.
  JournalRecovery pending = JournalRecovery::kNone;
  ASSERT_TRUE(RestoreBackup(dir, "2024-05-01", Date{2024, 5, 2}, &kept_as, &pending).ok());
  EXPECT_EQ(pending, JournalRecovery::kApplied);
  EXPECT_FALSE(fs::exists(dir / kJournalFileName));
  // The restored folder equals the backup even though a journal was present, so the journal was
  // applied before the files were replaced and never over them.
  EXPECT_EQ(DirectoryFiles(dir), backed_up);
  // What was replaced, the finished change included, is kept and can itself be put back.
  EXPECT_EQ(FileBytes(dir / "backup" / kept_as / "kouza2.dat"), std::vector<uint8_t>(148, 'x'));
  const auto kept = DirectoryFiles(dir / "backup" / kept_as);
  std::string kept_again;
  // A before-restore backup can itself be restored. Today is still 2024-05-02 and
  // "2024-05-02-before-restore" is taken, so the new kept name gets "-2".
  ASSERT_TRUE(RestoreBackup(dir, kept_as, Date{2024, 5, 2}, &kept_again).ok());
  EXPECT_EQ(DirectoryFiles(dir), kept);
  EXPECT_EQ(kept_again, "2024-05-02-before-restore-2");
}

TEST(BackupTest, BackupsArePrivateAndKeepTheirFilesModes) {
  TempDir temp;
  // A subfolder that does not yet exist lets the test check the mode the installation gives the
  // data folder.
  const fs::path dir = temp.path() / "data";
  ASSERT_TRUE(CreateNewInstallation(dir, Date{2024, 4, 1}).ok());
  struct stat st {};
  ASSERT_EQ(::stat(dir.c_str(), &st), 0);
  // Masking with 07777 keeps the permission bits together with the setuid, setgid and sticky bits.
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  ASSERT_EQ(::stat((dir / "kouza1.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  // A mode that differs from the installation's 0600 shows that each copy carries its own
  // original's mode.
  ASSERT_EQ(::chmod((dir / "card1.dat").c_str(), 0640), 0);
  ASSERT_TRUE(BackUpDataDir(dir, Date{2024, 5, 1}).ok());
  for (const auto& [path, mode] : std::vector<std::pair<fs::path, mode_t>>{
           {dir / "backup", 0700},
           {dir / "backup/2024-05-01", 0700},
           {dir / "backup/2024-05-01/kouza1.dat", 0600},
           {dir / "backup/2024-05-01/card1.dat", 0640}}) {
    SCOPED_TRACE(path.string());
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode);
  }
}

TEST(BackupTest, NothingIsWrittenThroughALinkInPlaceOfTheBackupFolder) {
  TempDir temp, outside;
  const fs::path dir = temp.path();
  ASSERT_TRUE(CreateNewInstallation(dir, Date{2024, 4, 1}).ok());
  // The link points into another temp folder, and `is_empty` below proves nothing was written
  // there.
  fs::create_directory_symlink(outside.path(), dir / "backup");
  EXPECT_FALSE(BackUpDataDir(dir, Date{2024, 5, 1}).ok());
  EXPECT_TRUE(fs::is_empty(outside.path()));
}

TEST(BackupTest, AStartWithTheClockSetBackMakesNoBackup) {
  TempDir temp;
  const fs::path dir = temp.path();
  ASSERT_TRUE(CreateNewInstallation(dir, Date{2024, 4, 1}).ok());
  Session session;
  ASSERT_TRUE(StartUpData(dir, FixedClock(Date{2024, 5, 1}), &session).ok());
  // A start dated before the 2024-05-01 start fails, and no backup is made for that date.
  EXPECT_FALSE(StartUpData(dir, FixedClock(Date{1970, 1, 1}), &session).ok());
  EXPECT_FALSE(fs::exists(dir / "backup" / "1970-01-01"));
}

}  // namespace
}  // namespace mirubo
