/*
 * Tests UpgradeMasterRecord and RepairWindowSettings on records built by OldRecord, which puts a
 * value no upgrade step writes into every field a step may touch, so each check shows whether that
 * step ran. The cases are the whole chain from version 0, a start at 300 with a legacy ledger in a
 * TempDir, a start at 1000, versions at or above 1080 given a folder that does not exist, and a
 * failing file step. Results are compared through EncodeMasterRecord, so every field is checked at
 * once.
 */
#include "app/master_upgrade.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/byte_coding.h"
#include "storage/master_file.h"
#include "storage/temp_dir_for_test.h"

namespace mirubo {
namespace {

// A record with something in every field the upgrade may touch.
MasterRecord OldRecord(int16_t version) {
  MasterRecord m;
  m.version = version;
  for (int i = 0; i < 5; ++i) {
    // The first five legacy slots hold OLDCARD and OLDBANK names, unlike cards and accountNames,
    // so the step below 33 shows up as a copy.
    m.legacyCards[i] = {"OLDCARD" + std::to_string(i), static_cast<int16_t>(10 + i),
                        "OLDBANK" + std::to_string(i)};
    m.legacyAccountNames[i] = "OLDBANK" + std::to_string(i);
  }
  // Every card slot is filled, so slots past the fifth (5 and 14 are checked) show that the copy
  // below 33 stops at five.
  for (int i = 0; i < kCardCount; ++i) {
    m.cards[i] = {"CARD" + std::to_string(i), 1, "BANK"};
    m.accountNames[i] = "BANK" + std::to_string(i);
    m.cardDebitMonths[i] = 1;
  }
  // The steps below 301 and 310 zero this array, so 7 shows whether either of them ran.
  m.unusedAfterCalculatorEntry.fill(7);
  m.rangeStartYear = 2000;
  m.rangeEndYear = 2001;
  m.rangeStartMonth = 5;
  m.rangeEndMonth = 6;
  m.rangeShareShown.fill("0");
  m.graphScale = 9;
  m.startMinimised = 1;
  m.windowTop = 70000;  // 0x11170: the low 16 bits are 0x1170 = 4464
  m.windowLeft = 1500;
  // These survive only when the step below 1000 is skipped, as the test from version 1000 expects.
  m.graphSettingsTop = 11;
  m.graphSettingsLeft = 12;
  m.calculatorEntry = 0;
  // 5.0 differs both from the 3.0 set by the step below 1080 and from a new installation's 10.0.
  m.consumptionTaxRate = 5.0f;
  return m;
}

TEST(MasterUpgradeTest, VersionZeroRunsTheWholeChain) {
  TempDir dir;
  MasterRecord m = OldRecord(0);
  // From version 0 every threshold applies, both file steps included; here they run on an empty
  // TempDir.
  ASSERT_TRUE(UpgradeMasterRecord(dir.path(), &m).ok());

  EXPECT_EQ(m.version, 1080);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(m.cards[i], m.legacyCards[i]);
    EXPECT_EQ(m.accountNames[i], m.legacyAccountNames[i]);
  }
  EXPECT_EQ(m.cards[5].name, "CARD5");
  EXPECT_EQ(m.accountNames[14], "BANK14");
  for (int16_t months : m.cardDebitMonths) EXPECT_EQ(months, 2);
  for (int16_t v : m.unusedAfterCalculatorEntry) EXPECT_EQ(v, 0);
  EXPECT_EQ(m.rangeStartYear, 1995);
  EXPECT_EQ(m.rangeEndYear, 1995);
  EXPECT_EQ(m.rangeStartMonth, 1);
  EXPECT_EQ(m.rangeEndMonth, 2);
  // The step below 330 writes only the first kMajorCount (19) entries, so entry 19 keeps
  // OldRecord's "0".
  for (int i = 0; i < 19; ++i) EXPECT_EQ(m.rangeShareShown[i], "1");
  EXPECT_EQ(m.rangeShareShown[19], "0");
  EXPECT_EQ(m.graphScale, 0);
  EXPECT_EQ(m.startMinimised, 0);
  EXPECT_EQ(m.graphSettingsTop, 4464);
  EXPECT_EQ(m.graphSettingsLeft, 1500);
  EXPECT_EQ(m.calculatorEntry, 1);
  EXPECT_EQ(m.consumptionTaxRate, 3.0f);
  // The copy step has given every account a file, empty where there was no legacy ledger.
  for (int n = 1; n <= kAccountCount; ++n) {
    EXPECT_TRUE(std::filesystem::exists(dir / ("kouza" + std::to_string(n) + ".dat")));
  }
}

TEST(MasterUpgradeTest, LegacyLedgerGetsPaddedDatesAndIsCopied) {
  TempDir dir;
  // Two 72-byte legacy slots: the first has a date, text at 16 and a 32-bit amount at 60; the
  // second has the end marker at 16.
  std::vector<uint8_t> legacy(2 * 72, 0);
  PutBytes(legacy, 0,
           "1995\x94\x4E"
           "3\x8C\x8E"
           "5\x93\xFA    ");  // 1995年3月5日
  PutBytes(legacy, 16, "ABCD");
  EncodeI32LE(&legacy[60], 2500);
  PutBytes(legacy, 72 + 16, "EOF ");
  WriteFileBytes(dir / "ginkou4.dat", legacy);

  // From 300 the steps below 33 and 300 are skipped, but both file steps run. The converted file
  // has 148-byte slots, and the amount moves from 60 to 68.
  MasterRecord m = OldRecord(300);
  ASSERT_TRUE(UpgradeMasterRecord(dir.path(), &m).ok());
  const std::vector<uint8_t> account = FileBytes(dir / "kouza4.dat");
  ASSERT_EQ(account.size(), 2 * 148u);
  EXPECT_EQ(BytesAt(account, 0, 16), "1995\x94\x4E \x33\x8C\x8E \x35\x93\xFA  ");  // 1995年 3月 5日
  EXPECT_EQ(BytesAt(account, 16, 12), "ABCD        ");
  EXPECT_EQ(DecodeI32LE(&account[68]), 2500);
  EXPECT_EQ(BytesAt(account, 148 + 16, 3), "EOF");
  // Steps below 300 did not run: the card and account names stay.
  EXPECT_EQ(m.cards[0].name, "CARD0");
}

TEST(MasterUpgradeTest, Version1000OnlySetsCalculatorAndTax) {
  TempDir dir;
  // From 1000 only the steps below 1040 and 1080 change fields, and no file step is left, so the
  // folder stays empty.
  MasterRecord m = OldRecord(1000);
  MasterRecord expected = m;
  expected.version = 1080;
  expected.calculatorEntry = 1;
  expected.consumptionTaxRate = 3.0f;
  ASSERT_TRUE(UpgradeMasterRecord(dir.path(), &m).ok());
  // Comparing the encoded bytes covers every field, not only the ones set in expected.
  EXPECT_EQ(EncodeMasterRecord(m), EncodeMasterRecord(expected));
  EXPECT_EQ(m.graphSettingsTop, 11);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(MasterUpgradeTest, CurrentRecordIsLeftAloneAndNoFileIsOpened) {
  for (int16_t version : {int16_t{1080}, int16_t{2000}}) {
    SCOPED_TRACE(version);
    MasterRecord m = OldRecord(version);
    const std::vector<uint8_t> before = EncodeMasterRecord(m);
    // A directory that does not exist: any file access would fail or create it.
    TempDir dir;
    const std::filesystem::path nowhere = dir / "none";
    ASSERT_TRUE(UpgradeMasterRecord(nowhere, &m).ok());
    EXPECT_EQ(EncodeMasterRecord(m), before);
    // The early return for versions at or above 1080 keeps `nowhere` from being created. 2000
    // covers a version above the current one.
    EXPECT_FALSE(std::filesystem::exists(nowhere));
  }
}

TEST(MasterUpgradeTest, FailedConversionLeavesTheRecordAsLoaded) {
  TempDir dir;
  // A folder under the legacy file's name makes a file step fail after earlier steps have already
  // changed the working copy.
  std::filesystem::create_directory(dir / "ginkou1.dat");  // unreadable as a file
  MasterRecord m = OldRecord(0);
  const std::vector<uint8_t> before = EncodeMasterRecord(m);
  EXPECT_FALSE(UpgradeMasterRecord(dir.path(), &m).ok());
  // The steps run on a copy, so the caller's record still encodes to its bytes from before the
  // call.
  EXPECT_EQ(EncodeMasterRecord(m), before);
}

TEST(MasterUpgradeTest, RepairWindowSettingsOnlyForTheOldTextBytes) {
  struct Case {
    int16_t top;
    int16_t left;
    bool repaired;
  };
  // The repair needs both values, so each half match must leave the record alone.
  const Case cases[] = {{29570, 30850, true}, {29570, 120, false}, {4695, 30850, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.top) + "," + std::to_string(c.left));
    MasterRecord m;
    m.memoShown = 1;
    m.memoTop = c.top;
    m.memoLeft = c.left;
    m.memoWidth = 1;
    m.memoHeight = 2;
    m.calculatorTop = 3;
    m.calculatorLeft = 4;
    RepairWindowSettings(&m);
    if (c.repaired) {
      EXPECT_EQ(m.memoShown, 0);
      // The expected 4695 and 120 are the values of kMemoInstallTopTwips and
      // kMemoInstallLeftTwips.
      EXPECT_EQ(m.memoTop, 4695);
      EXPECT_EQ(m.memoLeft, 120);
      EXPECT_EQ(m.memoWidth, 9300);
      EXPECT_EQ(m.memoHeight, 1275);
      EXPECT_EQ(m.calculatorTop, 1305);
      EXPECT_EQ(m.calculatorLeft, 3435);
    } else {
      EXPECT_EQ(m.memoShown, 1);
      EXPECT_EQ(m.memoTop, c.top);
      EXPECT_EQ(m.memoLeft, c.left);
      EXPECT_EQ(m.memoWidth, 1);
      EXPECT_EQ(m.calculatorLeft, 4);
    }
  }
  // The two I2 as an old record holds them: the bytes 0x82 0x73 0x82 0x78.
  std::vector<uint8_t> bytes(kMasterRecordSize, 0);
  PutBytes(bytes, 6412, "\x82\x73\x82\x78");
  // memoTop becomes 4695 only if decoding these bytes yields 29570 and 30850, so this checks the
  // decoder and the repair together.
  MasterRecord m = DecodeMasterRecord(bytes);
  RepairWindowSettings(&m);
  EXPECT_EQ(m.memoTop, 4695);
}

}  // namespace
}  // namespace mirubo
