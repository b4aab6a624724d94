// Start-up posting under faults: every write call of a multi-year catch-up is made to fail, or to
// stop the process, in turn; the next normal start must leave the files exactly as one start
// without the fault does.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "accounts/account_file.h"
#include "app/data_dir_lock.h"
#include "app/data_dir_open.h"
#include "app/new_installation.h"
#include "app/startup.h"
#include "cards/card_file.h"
#include "storage/faulty_writer_for_test.h"
#include "storage/journal.h"
#include "storage/master_file.h"
#include "storage/temp_dir_for_test.h"
#include "testing/test_household.h"

namespace mirubo {
namespace {

namespace fs = std::filesystem;
using Snapshot = std::map<std::string, std::vector<uint8_t>>;

constexpr Date kToday{1998, 1, 5};

CardRecord Purchase(int32_t amount, const char* debitDate) {
  CardRecord record;
  record.purchaseDate = "1996年11月3日";
  record.majorItem = "食費";
  record.middleItem = "外食";
  record.amount = amount;
  record.debitDate = debitDate;
  return record;
}

// Last started 1996-12-20 with cash, account and card debits due over three calendar years.
void Install(const fs::path& dir) {
  ASSERT_TRUE(CreateNewInstallation(dir, Date{1996, 12, 1}).ok());
  MasterRecord master;
  ASSERT_TRUE(LoadMasterRecord(dir, &master).ok());
  master.lastStartYear = 1996;
  master.lastStartMonth = 12;
  master.lastStartDay = 20;
  master.accountNames[2] = "みずほ";
  master.cards[0] = {"VISA", 10, "みずほ"};
  master.debitCount = 3;
  master.debits[0] = TestDebit(25, "ミルボ", 99, 1200);
  master.debits[1] = TestDebit(27, "みずほ", 6, 80000);
  master.debits[2] = TestDebit(31, "ミルボ", 99, 300);
  ASSERT_TRUE(SaveMasterRecord(dir, master).ok());
  ASSERT_TRUE(SaveCardPurchases(dir, 1,
                                {Purchase(4000, "1997年1月10日"), Purchase(900, "1997年6月10日"),
                                 Purchase(2500, "1997年12月10日"), Purchase(70, "1998年2月10日")})
                  .ok());
}

// A start as the program makes it, with the disk or a faulty writer under the posting.
Status Start(const fs::path& dir, FileWriter* writer = nullptr) {
  DataDirLock lock;
  if (Status s = OpenDataDir(dir, kToday, &lock); !s.ok()) return s;
  Session session;
  StartUpOptions options;
  options.writer = writer;
  return StartUpData(dir, FixedClock(kToday), &session, options);
}

// The data files: every regular file but the lock, which only a start creates.
Snapshot DataFiles(const fs::path& dir) {
  Snapshot files = DirectoryFiles(dir);
  files.erase(kLockFileName);
  return files;
}

void CopyDir(const fs::path& from, const fs::path& to) {
  for (const auto& entry : fs::directory_iterator(from)) {
    fs::copy_file(entry.path(), to / entry.path().filename(), fs::copy_options::overwrite_existing);
  }
}

class StartUpFaultTest : public ::testing::TestWithParam<FaultyWriter::Fault> {};

TEST_P(StartUpFaultTest, EveryInterruptedCatchUpEndsAsOneUninterruptedStart) {
  TempDir original;
  Install(original.path());
  const Snapshot installed = DataFiles(original.path());

  TempDir reference;
  CopyDir(original.path(), reference.path());
  FaultyWriter counting(0, GetParam());
  ASSERT_TRUE(Start(reference.path(), &counting).ok());
  const Snapshot expected = DataFiles(reference.path());
  ASSERT_NE(expected, installed);
  // A write and a flush per file at least (writes to one file go as one), the journal's around them.
  ASSERT_GT(counting.calls(), 30);
  RecordProperty("calls", counting.calls());

  for (int n = 1; n <= counting.calls(); ++n) {
    SCOPED_TRACE(n);
    TempDir dir;
    CopyDir(original.path(), dir.path());
    FaultyWriter faulty(n, GetParam());
    if (GetParam() == FaultyWriter::Fault::kFail) {
      const Status s = Start(dir.path(), &faulty);
      // A failed write puts every file back; only a failure after the last data file was flushed
      // leaves the finished change.
      if (!s.ok()) {
        const Snapshot now = DataFiles(dir.path());
        EXPECT_TRUE(now == installed || now == expected) << s.message();
      }
    } else {
      EXPECT_THROW(static_cast<void>(Start(dir.path(), &faulty)), Killed);
    }
    FaultyWriter never(0, GetParam());
    ASSERT_TRUE(Start(dir.path(), &never).ok());
    EXPECT_EQ(DataFiles(dir.path()), expected);
    EXPECT_FALSE(fs::exists(dir / kJournalFileName));
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, StartUpFaultTest,
                         ::testing::Values(FaultyWriter::Fault::kFail, FaultyWriter::Fault::kKill),
                         [](const auto& info) {
                           return info.param == FaultyWriter::Fault::kFail ? "WriteFails"
                                                                           : "ProcessKilled";
                         });

}  // namespace
}  // namespace mirubo
