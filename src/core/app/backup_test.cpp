#include "app/backup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/new_installation.h"
#include "app/startup.h"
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
  EXPECT_EQ(DirectoryFiles(dir / "backup" / "2024-05-01"), installed);

  // A second start the same day keeps the first backup.
  DayRecord day;
  day.entryCount = 1;
  ASSERT_TRUE(WriteDayRecord(dir, Date{2024, 5, 1}, day).ok());
  ASSERT_TRUE(StartUpData(dir, FixedClock(Date{2024, 5, 1}), &session).ok());
  EXPECT_EQ(DirectoryFiles(dir / "backup" / "2024-05-01"), installed);

  for (int d = 2; d <= 12; ++d) {
    ASSERT_TRUE(StartUpData(dir, FixedClock(Date{2024, 5, d}), &session).ok());
  }
  std::vector<std::string> kept;
  for (const auto& entry : fs::directory_iterator(dir / "backup")) {
    kept.push_back(entry.path().filename().string());
  }
  std::sort(kept.begin(), kept.end());
  ASSERT_EQ(kept.size(), 10u);
  EXPECT_EQ(kept.front(), "2024-05-03");
  EXPECT_EQ(kept.back(), "2024-05-12");
  // An account file no start changed is shared with the day before.
  struct stat a {}, b {};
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
  EXPECT_EQ(RestoreBackup(dir, "2024-04-30", Date{2024, 5, 2}, &kept_as).code(),
            Status::Code::kNotFound);
  ASSERT_TRUE(RestoreBackup(dir, "2024-05-01", Date{2024, 5, 2}, &kept_as).ok());
  EXPECT_EQ(DirectoryFiles(dir), backed_up);
  EXPECT_EQ(kept_as, "2024-05-02-before-restore");
  EXPECT_EQ(DirectoryFiles(dir / "backup" / kept_as), changed);
}

}  // namespace
}  // namespace mirubo
