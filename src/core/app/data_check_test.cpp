/*
 * Checks CheckDataDir and the per-file size limits against data directories that
 * CreateNewInstallation builds in a temporary directory. Some tests then change the files with the
 * small builders below. Each case starts from its own fresh installation, so no damage carries
 * over to the next case. The damage cases look at findings by their start only, so a finding may
 * go on past the expected text. They also compare every file's bytes before and after the check to
 * show that it writes nothing.
 */
#include "app/data_check.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "accounts/account_file.h"
#include "app/new_installation.h"
#include "cards/card_file.h"
#include "storage/byte_coding.h"
#include "storage/journal.h"
#include "storage/master_file.h"
#include "storage/month_file.h"
#include "storage/slot_file.h"
#include "storage/last_amounts_file.h"
#include "storage/temp_dir_for_test.h"
#include "tools/clipboard_file.h"
#include "tools/memo_file.h"

namespace mirubo {
namespace {

// A fatal assertion inside a void helper records the failure and returns from this helper only,
// not from the calling test.
void Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  ASSERT_TRUE(ReplaceFile(path, bytes).ok());
}

// Lays out one slot per date and, if `marker` is set, one end-marker slot right after them; slots
// are zeroed before encoding. For example, two dates with a marker give 3 * kAccountSlotSize bytes
// with the marker in the third slot.
std::vector<uint8_t> AccountFile(const std::vector<std::string>& dates, bool marker) {
  std::vector<uint8_t> bytes((dates.size() + (marker ? 1 : 0)) * kAccountSlotSize, 0);
  for (size_t i = 0; i < dates.size(); ++i) {
    AccountRecord record;
    record.date = dates[i];
    record.majorItem = "食費";
    EncodeAccountRecord(record, &bytes[i * kAccountSlotSize]);
  }
  if (marker) EncodeAccountRecord(EndMarkerRecord(), &bytes[dates.size() * kAccountSlotSize]);
  return bytes;
}

// A cash month whose day `day` records `count` entries of plain text.
std::vector<uint8_t> MonthWithCount(int day, int16_t count) {
  // The count is the little-endian int16 at the start of the day's record, at (day - 1) *
  // kDayRecordSize; for day 3 that is 2 * 1802 = 3604, the byte the expected finding names.
  std::vector<uint8_t> bytes(kMonthFileSlots * kDayRecordSize, 0);
  EncodeI16LE(&bytes[(day - 1) * kDayRecordSize], count);
  return bytes;
}

// The second date pads the month with a space, and no finding is expected for it.
TEST(CheckDataDirTest, NewInstallationIsConsistent) {
  TempDir temp;
  ASSERT_TRUE(CreateNewInstallation(temp.path(), Date{2024, 5, 10}).ok());
  Write(temp.path() / AccountFileName(1), AccountFile({"2024年5月1日", "2024年 5月10日"}, true));
  std::vector<std::string> findings;
  ASSERT_TRUE(CheckDataDir(temp.path(), &findings).ok());
  EXPECT_EQ(findings, std::vector<std::string>{});
}

TEST(CheckDataDirTest, FindsEachFaultByFileAndNeverWrites) {
  struct Case {
    const char* name;
    void (*damage)(const std::filesystem::path& dir);
    const char* expected;  // the start of the one finding
  };
  // Each damage should leave exactly one finding. In the kouza3 case, 2 entries, a marker, 1 entry
  // and a marker fill slots 1 to 5, so the first marker sits in slot 3 with one dated entry after
  // it. The kouza4 case fails at byte 148 because entry 2 starts in the second 148-byte slot.
  const Case cases[] = {
      {"account without end marker",
       [](const std::filesystem::path& d) {
         Write(d / "kouza2.dat", AccountFile({"2024年5月1日", "2024年5月2日"}, false));
       },
       "kouza2.dat: no end marker after its 2 entries"},
      {"account end marker inside the entries",
       [](const std::filesystem::path& d) {
         std::vector<uint8_t> bytes = AccountFile({"2024年5月1日", "2024年5月2日"}, true);
         const std::vector<uint8_t> more = AccountFile({"2024年5月3日"}, true);
         bytes.insert(bytes.end(), more.begin(), more.end());
         Write(d / "kouza3.dat", bytes);
       },
       "kouza3.dat: end marker in slot 3 inside the entries: 1 dated entries follow it up to "
       "another end marker in slot 5"},
      {"account date that is no date",
       [](const std::filesystem::path& d) {
         Write(d / "kouza4.dat", AccountFile({"2024年5月1日", "hello"}, true));
       },
       "kouza4.dat: entry 2 date \"hello\" is not a date (field date at byte 148)"},
      {"missing card file",
       [](const std::filesystem::path& d) { std::filesystem::remove(d / "card4.dat"); },
       "card4.dat: missing"},
      {"day count above 30",
       [](const std::filesystem::path& d) { Write(d / "mirubo.703", MonthWithCount(3, 31)); },
       "mirubo.703: day 3 records 31 entries; a day holds 0 to 30 and the day reads as empty "
       "(field entryCount at byte 3604)"},
      {"negative day count",
       [](const std::filesystem::path& d) { Write(d / "mirubo.703", MonthWithCount(9, -1)); },
       "mirubo.703: day 9 records -1 entries"},
      {"lines on a day the month lacks",
       [](const std::filesystem::path& d) { Write(d / "mirubo.904", MonthWithCount(31, 1)); },
       "mirubo.904: day 31 holds 1 entries, but the month has no such day"},
      {"month file of the wrong size",
       [](const std::filesystem::path& d) { Write(d / "mirubo.702", std::vector<uint8_t>(100)); },
       "mirubo.702: 100 bytes instead of 55862"},
      {"undecodable cash text",
       [](const std::filesystem::path& d) {
         std::vector<uint8_t> month = MonthWithCount(1, 1);
         // The count fills bytes 0 and 1, so byte 2 is where the first entry's majorItem begins,
         // as the expected finding states.
         month[2] = 0x81;  // a lead byte with no valid trail byte
         month[3] = 0x20;
         Write(d / "mirubo.001", month);
       },
       "mirubo.001: day 1 entry 1 holds text that is not Shift-JIS (field majorItem at byte 2)"},
      {"debit count beyond the table",
       [](const std::filesystem::path& d) {
         MasterRecord m;
         ASSERT_TRUE(LoadMasterRecord(d, &m).ok());
         m.debitCount = 25;
         ASSERT_TRUE(SaveMasterRecord(d, m).ok());
       },
       "mirubo.dat: debitCount is 25, outside 0 to 20"},
      {"short master",
       [](const std::filesystem::path& d) { std::filesystem::resize_file(d / "mirubo.dat", 6000); },
       "mirubo.dat: 6000 bytes, shorter than the 18670-byte master record"},
      {"last amounts of the wrong size",
       [](const std::filesystem::path& d) { Write(d / "money.dat", std::vector<uint8_t>(10)); },
       "money.dat: 10 bytes instead of 1600"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir temp;
    ASSERT_TRUE(CreateNewInstallation(temp.path(), Date{2024, 5, 10}).ok());
    c.damage(temp.path());
    // Snapshot keyed by file name, so any file that the check adds, removes or changes makes
    // `after` differ.
    std::map<std::string, std::vector<uint8_t>> before;
    for (const auto& entry : std::filesystem::directory_iterator(temp.path())) {
      ASSERT_TRUE(ReadWholeFile(entry.path(), &before[entry.path().filename().string()]).ok());
    }

    std::vector<std::string> findings;
    ASSERT_TRUE(CheckDataDir(temp.path(), &findings).ok());
    // Exactly one finding is required: a second finding would mean the damage showed up in more
    // than one place.
    ASSERT_EQ(findings.size(), 1u) << ::testing::PrintToString(findings);
    EXPECT_EQ(findings[0].substr(0, std::string(c.expected).size()), c.expected) << findings[0];

    std::map<std::string, std::vector<uint8_t>> after;
    for (const auto& entry : std::filesystem::directory_iterator(temp.path())) {
      ASSERT_TRUE(ReadWholeFile(entry.path(), &after[entry.path().filename().string()]).ok());
    }
    EXPECT_EQ(after, before);
  }
}

TEST(CheckDataDirTest, LedgerWithoutMarkerInAThousandSlots) {
  TempDir temp;
  ASSERT_TRUE(CreateNewInstallation(temp.path(), Date{2024, 5, 10}).ok());
  // A thousand slots filled with spaces, none of them an end marker; only the first finding is
  // checked here.
  Write(temp.path() / CardFileName(1), std::vector<uint8_t>(1000 * kCardSlotSize, ' '));
  std::vector<std::string> findings;
  ASSERT_TRUE(CheckDataDir(temp.path(), &findings).ok());
  ASSERT_FALSE(findings.empty());
  EXPECT_EQ(findings[0], "card1.dat: no end marker within the first 1000 slots");
}

// Every reader knows how large its file may be: one byte more is a damaged file, reported by the
// reader and by the check, and never read.
TEST(FileSizeLimitTest, AFileLargerThanItsFormatIsReportedAsDamaged) {
  using Reader = Status (*)(const std::filesystem::path& dir);
  struct Case {
    std::string file;
    size_t limit;
    Reader read;
  };
  // The ledger limits are 32767 slots, the largest int16_t, times the slot size. The month and
  // memo limits are 31 days times their record size.
  const Case cases[] = {
      {kMasterFileName, 32000,
       [](const std::filesystem::path& dir) {
         MasterRecord master;
         return LoadMasterRecord(dir, &master);
       }},
      {MonthFileName(2024, 5), 31 * 1802,
       [](const std::filesystem::path& dir) {
         DayRecord day;
         return ReadDayRecord(dir, Date{2024, 5, 3}, &day);
       }},
      {AccountFileName(4), 32767 * 148,
       [](const std::filesystem::path& dir) {
         SlotScan scan;
         return ScanAccountCount(dir, 4, &scan);
       }},
      {CardFileName(2), 32767 * 72,
       [](const std::filesystem::path& dir) {
         SlotScan scan;
         return ScanCardCount(dir, 2, &scan);
       }},
      {"memo.405", 31 * 500,
       [](const std::filesystem::path& dir) {
         std::string text;
         return OpenDayMemo(dir, Date{2024, 5, 3}, &text);
       }},
      {kClipboardFileName, 11204,
       [](const std::filesystem::path& dir) {
         ClipboardRecord clipboard;
         return LoadClipboard(dir, &clipboard);
       }},
      {kLastAmountsFileName, 1600,
       [](const std::filesystem::path& dir) {
         LastAmounts amounts;
         return LoadLastAmounts(dir, &amounts);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TempDir temp;
    ASSERT_TRUE(CreateNewInstallation(temp.path(), Date{2024, 5, 10}).ok());
    EXPECT_EQ(DataFileSizeLimit(c.file), c.limit);
    // A file of exactly the limit has to read successfully, even when it is all zeros.
    Write(temp / c.file, std::vector<uint8_t>(c.limit, 0));
    EXPECT_TRUE(c.read(temp.path()).ok());
    Write(temp / c.file, std::vector<uint8_t>(c.limit + 1, 0));
    const Status s = c.read(temp.path());
    EXPECT_EQ(s.code(), Status::Code::kCorrupt) << s.message();
    EXPECT_NE(s.message().find(c.file), std::string::npos) << s.message();
    std::vector<std::string> findings;
    // An oversized file makes the check itself fail with kCorrupt rather than add a finding. The
    // size check after it shows that the file was not cut to fit.
    EXPECT_EQ(CheckDataDir(temp.path(), &findings).code(), Status::Code::kCorrupt);
    EXPECT_EQ(FileBytes(temp / c.file).size(), c.limit + 1);
  }
}

// The directory never exists, so NotFound has to come before any file is looked at.
TEST(CheckDataDirTest, MissingDirectoryIsNotFound) {
  TempDir temp;
  std::vector<std::string> findings;
  EXPECT_EQ(CheckDataDir(temp.path() / "missing", &findings).code(), Status::Code::kNotFound);
}

}  // namespace
}  // namespace mirubo
