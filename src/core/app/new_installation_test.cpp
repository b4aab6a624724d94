/*
 * Tests new installations. It checks NewInstallationMaster's settings and its category table,
 * including that every name survives the 12-byte CP932 fields through EncodeMasterRecord and
 * DecodeMasterRecord. It checks the files CreateNewInstallation writes, reading the master file
 * back at fixed byte offsets. It also checks the refusal of folders that hold data, the completion
 * of an interrupted installation, and the name and size rules behind IsNewInstallation and
 * IsDataFileName. Each case works in its own TempDir.
 */
#include "app/new_installation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "accounts/account_file.h"
#include "app/startup.h"
#include "cards/card_file.h"
#include "storage/byte_coding.h"
#include "storage/master_file.h"
#include "storage/slot_file.h"
#include "storage/temp_dir_for_test.h"
#include "storage/text_field.h"

namespace mirubo {
namespace {

// A fixed today keeps the 2024 range checks independent of the real clock.
constexpr Date kToday{2024, 5, 10};

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  // Writes the bytes as given; an empty string makes the zero-byte files that the
  // interrupted-installation cases need.
  std::ofstream(path, std::ios::binary) << bytes;
}

// Names go into a set, so comparisons ignore the order in which the directory lists them.
std::set<std::string> FileNames(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST(NewInstallationMasterTest, ShipsCurrentVersionAndNoPostingOnFirstStart) {
  const MasterRecord m = NewInstallationMaster(kToday);
  EXPECT_EQ(m.version, 1080);
  EXPECT_EQ(m.lastStartYear, 1996);
  EXPECT_EQ(m.lastStartMonth, 2);
  EXPECT_EQ(m.closingDay, 31);
  EXPECT_EQ(m.calculatorEntry, 1);
  EXPECT_FLOAT_EQ(m.consumptionTaxRate, 10.0f);
  EXPECT_EQ(m.initialScreen, 0);
  EXPECT_EQ(m.debitCount, 0);
  EXPECT_EQ(m.cardCount, 0);
  // The multi-month range is valid for the graph settings: start month before end month.
  EXPECT_EQ(m.rangeStartYear, 2024);
  EXPECT_EQ(m.rangeEndYear, 2024);
  EXPECT_LT(m.rangeStartMonth, m.rangeEndMonth);
  // The shipped value is 1; 2 is the value the upgrade step below 320 fills in.
  for (int16_t months : m.cardDebitMonths) EXPECT_TRUE(months == 1 || months == 2);
  // Memo_Top/Memo_Left must not look like the text bytes that RepairWindowSettings replaces.
  EXPECT_NE(m.memoTop, 29570);
}

TEST(NewInstallationMasterTest, CategoriesAreCompleteAndFitTheirFields) {
  const MasterRecord m = NewInstallationMaster(kToday);
  const std::set<std::string> income = {"給料", "賞与", "その他収入"};
  std::set<std::string> seen;
  for (int i = 0; i < kMajorCount; ++i) {
    SCOPED_TRACE(m.majorNames[i]);
    EXPECT_FALSE(m.majorNames[i].empty());
    // insert returns false in .second when the name is already in the set.
    EXPECT_TRUE(seen.insert(m.majorNames[i]).second) << "duplicate major item";
    // The flag must be exactly "1" for the three income items and "0" for every other item.
    EXPECT_EQ(m.incomeFlags[i], income.count(m.majorNames[i]) ? "1" : "0");
    EXPECT_EQ(m.rangeShareShown[i], "1");
    EXPECT_FALSE(m.middleNames[i][0].empty()) << "every major item has middle items";
  }
  // Nineteen distinct names, one for each of kMajorCount entries.
  EXPECT_EQ(seen.size(), 19u);
  EXPECT_TRUE(seen.count("食費") && seen.count("水道光熱費") && seen.count("雑費"));

  // Every name survives the 12-byte CP932 field whole, which proves none is too long or holds a
  // character CP932 lacks.
  const std::vector<uint8_t> bytes = EncodeMasterRecord(m);
  ASSERT_EQ(bytes.size(), kMasterRecordSize);
  const MasterRecord back = DecodeMasterRecord(bytes);
  for (int i = 0; i < kMajorCount; ++i) {
    // Cp932Length counts encoded bytes, and a double-byte character counts 2. For example, 水道光熱費
    // is five such characters, 10 bytes.
    EXPECT_LE(Cp932Length(m.majorNames[i]), 12u) << m.majorNames[i];
    EXPECT_EQ(back.majorNames[i], m.majorNames[i]);
    for (int j = 0; j < kMiddleCount; ++j) {
      EXPECT_LE(Cp932Length(m.middleNames[i][j]), 12u) << m.middleNames[i][j];
      EXPECT_EQ(back.middleNames[i][j], m.middleNames[i][j]);
    }
  }
  EXPECT_EQ(back.accountNames, m.accountNames);
}

TEST(CreateNewInstallationTest, WritesMasterAndThirtyEmptyLedgerFiles) {
  TempDir temp;
  // The two missing levels make MakeDataFolder create parent folders as well.
  const std::filesystem::path dir = temp.path() / "new" / "mirubo";  // missing, two levels deep
  ASSERT_TRUE(CreateNewInstallation(dir, kToday).ok());

  std::set<std::string> expected = {kMasterFileName};
  for (int n = 1; n <= 15; ++n) {
    expected.insert(AccountFileName(n));
    expected.insert(CardFileName(n));
  }
  EXPECT_EQ(FileNames(dir), expected);  // nothing else, no money.dat or clicp.dat yet
  for (int n = 1; n <= 15; ++n) {
    EXPECT_EQ(std::filesystem::file_size(dir / AccountFileName(n)), 0u);
    EXPECT_EQ(std::filesystem::file_size(dir / CardFileName(n)), 0u);
  }

  std::vector<uint8_t> master;
  ASSERT_TRUE(ReadWholeFile(dir / kMasterFileName, &master).ok());
  ASSERT_EQ(master.size(), kMasterRecordSize);
  // Reading fixed offsets checks the byte layout itself, which a round trip through
  // DecodeMasterRecord would not show.
  EXPECT_EQ(DecodeI16LE(&master[6466]), 1080);  // Version
  EXPECT_EQ(DecodeI16LE(&master[6234]), 1996);  // 前回起動年
  EXPECT_EQ(DecodeI16LE(&master[6236]), 2);     // 前回起動月
  EXPECT_EQ(DecodeI16LE(&master[5040]), 31);    // 月度締切日
  // incomeFlags take one byte each from 6382. 給料 is table entry 16, the first income item; 食費 is
  // entry 0.
  EXPECT_EQ(master[6382 + 16], '1');            // incomeFlags of 給料
  EXPECT_EQ(master[6382 + 0], '0');             // incomeFlags of 食費
  EXPECT_FLOAT_EQ(DecodeF32LE(&master[18666]), 10.0f);
  // Once the master file exists the folder is no longer new, so a second run would be refused.
  EXPECT_FALSE(IsNewInstallation(dir));
}

TEST(CreateNewInstallationTest, RefusesDirectoriesHoldingDataAndReplacesNothing) {
  TempDir temp;
  const std::filesystem::path dir = temp.path();
  // One account file with content is enough to make the folder count as holding data.
  WriteFile(dir / "kouza3.dat", "ledger bytes");
  const Status s = CreateNewInstallation(dir, kToday);
  EXPECT_EQ(s.code(), Status::Code::kRefused);
  EXPECT_EQ(FileNames(dir), std::set<std::string>{"kouza3.dat"});

  // Empty ledger files left by an interrupted installation are kept, and the rest is added.
  TempDir other;
  WriteFile(other.path() / "card2.dat", "");
  WriteFile(other.path() / "notes.txt", "mine");
  ASSERT_TRUE(CreateNewInstallation(other.path(), kToday).ok());
  // 32 files: the master, 15 account and 15 card files (the existing card2.dat among them), and
  // notes.txt.
  EXPECT_EQ(FileNames(other.path()).size(), 32u);
  std::vector<uint8_t> notes;
  ASSERT_TRUE(ReadWholeFile(other.path() / "notes.txt", &notes).ok());
  // A file that is not a data file keeps its content.
  EXPECT_EQ(std::string(notes.begin(), notes.end()), "mine");
}

TEST(IsNewInstallationTest, OnlyDirectoriesWithoutLedgerData) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, std::string>> files;
    bool expected;
  };
  const Case cases[] = {
      {"empty", {}, true},
      {"foreign files and the lock", {{"mirubo.lock", ""}, {"notes.txt", "x"}}, true},
      {"empty ledger files", {{"kouza1.dat", ""}, {"card15.dat", ""}}, true},
      {"empty master file", {{"mirubo.dat", ""}}, false},
      {"account data without master", {{"kouza1.dat", "x"}}, false},
      {"cash month without master", {{"mirubo.703", "x"}}, false},
      {"memo without master", {{"memo.912", "x"}}, false},
      {"last amounts without master", {{"money.dat", "x"}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir temp;
    for (const auto& [name, bytes] : c.files) WriteFile(temp.path() / name, bytes);
    EXPECT_EQ(IsNewInstallation(temp.path()), c.expected);
  }
  TempDir temp;
  // A missing subfolder counts as new, because CreateNewInstallation will make it.
  EXPECT_TRUE(IsNewInstallation(temp.path() / "missing"));
  WriteFile(temp.path() / "plain", "x");
  EXPECT_FALSE(IsNewInstallation(temp.path() / "plain"));  // a file is no directory to install in
}

TEST(IsDataFileNameTest, KnowsTheProgramsFileNames) {
  // Numbered names take 1 to 15 without a leading zero. mirubo.dat.new, CreateMasterFile's
  // temporary name, is not a data file.
  for (const char* name : {"mirubo.dat", "money.dat", "clicp.dat", "kouza1.dat", "kouza15.dat",
                           "ginkou5.dat", "card9.dat", "mirubo.703", "mirubo.012", "memo.912"}) {
    EXPECT_TRUE(IsDataFileName(name)) << name;
  }
  for (const char* name : {"mirubo.lock", "kouza0.dat", "kouza16.dat", "kouza01.dat", "card.dat",
                           "mirubo.713", "mirubo.700", "memo.7031", "mirubo.dat.new", "x.dat"}) {
    EXPECT_FALSE(IsDataFileName(name)) << name;
  }
}

}  // namespace
}  // namespace mirubo
