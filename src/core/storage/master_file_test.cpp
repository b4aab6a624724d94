/*
 * Checks the master record codec against a byte image built by hand at fixed offsets, then the
 * file-level load and save. HandMadeRecord is the shared input: the decode test reads every field
 * back from it, the round-trip test requires EncodeMasterRecord to reproduce it exactly, and the
 * change test edits a few fields and expects only their bytes to differ. Load and save tests run
 * in a TempDir and check status codes, the bytes left on disk and that no temporary file is left
 * behind. A last test pins the limits of the clamped table counts.
 */
#include "storage/master_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "storage/byte_coding.h"
#include "storage/temp_dir_for_test.h"

namespace mirubo {
namespace {

// Stored byte forms of the texts the decode test expects back as the strings shown beside them;
// they are put into the record byte for byte, with no conversion.
constexpr const char* kShunyu = "\x8E\xFB\x93\xFC";                      // 収入
constexpr const char* kGaishoku = "\x8A\x4F\x90\x48";                    // 外食
constexpr const char* kGenkin = "\x8C\xBB\x8B\xE0";                      // 現金
constexpr const char* kMitsubishi = "\x8E\x4F\x95\x48\x8B\xE2\x8D\x73";  // 三菱銀行
constexpr const char* kVisa = "\x82\x75\x82\x68\x82\x72\x82\x60";        // ＶＩＳＡ
constexpr const char* kGanjitsu = "\x8C\xB3\x92\x55";                    // 元旦
constexpr const char* kNichi = "\x93\xFA";                               // 日

// Pads a text to its field width the way the program does, e.g. a 4-byte text plus Blanks(8) fills
// a 12-byte field.
std::string Blanks(size_t n) { return std::string(n, ' '); }

// A record as an old program run might leave it: every byte first set to 0xA5 (so that unused
// areas and untouched fields are recognisable), then fields written at their offsets. Texts are
// written the way the program writes them, blank-filled, except one left NUL-filled.
std::vector<uint8_t> HandMadeRecord() {
  // Every offset below is absolute within the record, so a field written at the wrong place shows
  // up either as a wrong value or as a leftover 0xA5 byte.
  std::vector<uint8_t> b(kMasterRecordSize, 0xA5);
  // majorNames are 12-byte fields from offset 0, so majorNames[19] starts at 12 * 19 = 228 and the
  // table ends at 240.
  PutBytes(b, 0, std::string(kShunyu) + Blanks(8));                          // majorNames[0]
  PutBytes(b, 12 * 19, std::string(12, '\0'));                               // majorNames[19]
  // middleNames[i][j] lies at 240 + 12 * (i + 20 * j), the first index running fastest: [2][3] is
  // at 240 + 12 * 62 = 984, and [19][19] at 240 + 12 * 399 = 5028, whose 12 bytes end at 5040.
  PutBytes(b, 240 + 12 * (2 + 20 * 3), std::string(kGaishoku) + Blanks(8));  // middleNames[2][3]
  PutBytes(b, 240 + 12 * (19 + 20 * 19), "LASTMIDDLE  ");                    // middleNames[19][19]
  // closingDay, the I16 right after the last middle name; the test expects 24 back.
  EncodeI16LE(&b[5040], 24);
  PutBytes(b, 5052 + 12 * 2, std::string(kMitsubishi) + Blanks(4));  // legacyAccountNames[2]
  EncodeI16LE(&b[5112], 3);                                          // debitCount
  // Debits are 56-byte entries from 5114, so entry 1 starts at 5170, and 20 entries end at 6234,
  // where lastStartYear is written. Within an entry: an I16 day at +0, three 12-byte texts at +2,
  // +14 and +26, an I32 amount at +38, a 12-byte text at +42 and an I16 at +54.
  const size_t debit1 = 5114 + 56;
  EncodeI16LE(&b[debit1 + 0], 27);
  PutBytes(b, debit1 + 2, std::string(kGenkin) + Blanks(8));
  PutBytes(b, debit1 + 14, "Rent        ");
  PutBytes(b, debit1 + 26, "Flat        ");
  EncodeI32LE(&b[debit1 + 38], 85000);
  PutBytes(b, debit1 + 42, std::string(kMitsubishi) + Blanks(4));
  EncodeI16LE(&b[debit1 + 54], 99);
  EncodeI16LE(&b[6234], 1997);
  EncodeI16LE(&b[6236], 3);
  EncodeI16LE(&b[6238], 5);
  EncodeI16LE(&b[6240], 2);  // cardCount
  // Legacy cards are 26-byte entries from 6242: a 12-byte name, an I16 at +12 and a 12-byte text
  // at +14; entry 1 starts at 6268.
  const size_t legacy_card1 = 6242 + 26;
  PutBytes(b, legacy_card1, std::string(kVisa) + Blanks(4));
  EncodeI16LE(&b[legacy_card1 + 12], 10);
  PutBytes(b, legacy_card1 + 14, std::string(kMitsubishi) + Blanks(4));
  PutBytes(b, 6382 + 3, "1");  // incomeFlags[3]
  // A negative I32 checks that window positions decode as signed values.
  EncodeI32LE(&b[6402], -120000);
  EncodeI32LE(&b[6406], 70000);
  EncodeI16LE(&b[6410], 1);
  EncodeI16LE(&b[6412], 4695);
  EncodeI16LE(&b[6414], 120);
  EncodeI16LE(&b[6416], 9300);
  EncodeI16LE(&b[6418], 1275);
  EncodeI16LE(&b[6420], 1305);
  EncodeI16LE(&b[6422], 3435);
  EncodeI16LE(&b[6446], 2);
  EncodeI16LE(&b[6448], 1);
  EncodeI16LE(&b[6450], 2);
  EncodeI16LE(&b[6452], 4);
  EncodeI16LE(&b[6454 + 2 * 2], 7);  // 今日は何の日実装MAX[2]
  EncodeI16LE(&b[6464], 1);
  EncodeI16LE(&b[6466], 1080);
  EncodeI16LE(&b[6468], 2000);
  EncodeI16LE(&b[6470], 3000);
  EncodeI16LE(&b[6472 + 2 * 14], 1);  // cardDebitMonths[14]
  EncodeI16LE(&b[6502], 1996);
  EncodeI16LE(&b[6504], 1997);
  EncodeI16LE(&b[6506], 4);
  EncodeI16LE(&b[6508], 3);
  EncodeI16LE(&b[6510], 5000);
  EncodeI16LE(&b[6512], 1);
  EncodeI16LE(&b[6516], 600);
  EncodeI16LE(&b[6518], 900);
  EncodeI16LE(&b[6520], 1);
  // The 44 unused I16s from 6522 end at 6610, where budget rows begin; element 43 is written as 0
  // so that the decode test can tell the array's last element from the 0xA5 fill.
  EncodeI16LE(&b[6522 + 2 * 43], 0);  // last unused I2
  // Budget rows are 16 bytes, a 12-byte major item then an I32 amount; row 19 starts at 6914 and
  // the 20 rows end at 6930.
  const size_t budget19 = 6610 + 16 * 19;
  PutBytes(b, budget19, std::string(kShunyu) + Blanks(8));
  EncodeI32LE(&b[budget19 + 12], 50000);
  // Day anniversaries are 32 bytes (I16 day, 30-byte text) and 101 of them end at 10162; month-day
  // ones are 38 bytes (8-byte month/day, 30-byte text) and end at 14000; weekday ones are 32 bytes
  // (2-byte weekday, 30-byte text) and end at 17232.
  const size_t day100 = 6930 + 32 * 100;
  EncodeI16LE(&b[day100], 25);
  PutBytes(b, day100 + 2, "Payday" + Blanks(24));
  const size_t month_day100 = 10162 + 38 * 100;
  PutBytes(b, month_day100, "1/1     ");
  PutBytes(b, month_day100 + 8, std::string(kGanjitsu) + Blanks(26));
  const size_t weekday100 = 14000 + 32 * 100;
  // This text fills its 2-byte weekday field exactly, so no blanks follow it.
  PutBytes(b, weekday100, kNichi);
  PutBytes(b, weekday100 + 2, "Sunday" + Blanks(24));
  EncodeI16LE(&b[17232 + 2 * 19], -1);  // 予算_表示有無[19]
  // Current cards use the legacy 26-byte layout from 18028; 15 of them end at 18418, where the 15
  // twelve-byte account names start and run to 18598.
  const size_t card14 = 18028 + 26 * 14;
  PutBytes(b, card14, std::string(kVisa) + Blanks(4));
  EncodeI16LE(&b[card14 + 12], 27);
  PutBytes(b, card14 + 14, std::string(kMitsubishi) + Blanks(4));
  PutBytes(b, 18418 + 12 * 14, std::string(kMitsubishi) + Blanks(4));  // accountNames[14]
  PutBytes(b, 18598 + 19, "1");                                        // 大項目の割合[19]
  // The F32 tax rate at 18666 follows 48 unused bytes from 18618.
  EncodeF32LE(&b[18666], 5.0f);
  return b;
}

TEST(MasterFileTest, DecodesEveryFieldAtItsOffset) {
  const std::vector<uint8_t> bytes = HandMadeRecord();
  std::vector<Damage> damage;
  // The place names the file so that damage would be reported against it; the test requires no
  // report even though most text fields still hold 0xA5 bytes.
  const MasterRecord m = DecodeMasterRecord(bytes, RecordPlace{&damage, "mirubo.dat"});
  EXPECT_TRUE(damage.empty());

  EXPECT_EQ(m.majorNames[0], "収入");
  // A NUL-filled text reads as empty, and trailing blanks are dropped, as with "LASTMIDDLE".
  EXPECT_EQ(m.majorNames[19], "");
  EXPECT_EQ(m.middleNames[2][3], "外食");
  EXPECT_EQ(m.middleNames[19][19], "LASTMIDDLE");
  EXPECT_EQ(m.closingDay, 24);
  EXPECT_EQ(m.legacyAccountNames[2], "三菱銀行");
  EXPECT_EQ(m.debitCount, 3);
  EXPECT_EQ(m.debits[1], (ScheduledDebit{27, "現金", "Rent", "Flat", 85000, "三菱銀行", 99}));
  EXPECT_EQ(m.lastStartYear, 1997);
  EXPECT_EQ(m.lastStartMonth, 3);
  EXPECT_EQ(m.lastStartDay, 5);
  EXPECT_EQ(m.cardCount, 2);
  EXPECT_EQ(m.legacyCards[1], (CardDefinition{"ＶＩＳＡ", 10, "三菱銀行"}));
  EXPECT_EQ(m.incomeFlags[3], "1");
  EXPECT_EQ(m.windowTop, -120000);
  EXPECT_EQ(m.windowLeft, 70000);
  EXPECT_EQ(m.memoShown, 1);
  EXPECT_EQ(m.memoTop, 4695);
  EXPECT_EQ(m.memoLeft, 120);
  EXPECT_EQ(m.memoWidth, 9300);
  EXPECT_EQ(m.memoHeight, 1275);
  EXPECT_EQ(m.calculatorTop, 1305);
  EXPECT_EQ(m.calculatorLeft, 3435);
  EXPECT_EQ(m.initialScreen, 2);
  EXPECT_EQ(m.pieDataStyle, 1);
  EXPECT_EQ(m.barDataStyle, 2);
  EXPECT_EQ(m.budgetRowCount, 4);
  EXPECT_EQ(m.anniversaryCounts[2], 7);
  EXPECT_EQ(m.showAnniversaries, 1);
  EXPECT_EQ(m.version, 1080);
  EXPECT_EQ(m.clipboardTop, 2000);
  EXPECT_EQ(m.clipboardLeft, 3000);
  EXPECT_EQ(m.cardDebitMonths[14], 1);
  EXPECT_EQ(m.rangeStartYear, 1996);
  EXPECT_EQ(m.rangeEndYear, 1997);
  EXPECT_EQ(m.rangeStartMonth, 4);
  EXPECT_EQ(m.rangeEndMonth, 3);
  EXPECT_EQ(m.graphScale, 5000);
  EXPECT_EQ(m.startMinimised, 1);
  EXPECT_EQ(m.graphSettingsTop, 600);
  EXPECT_EQ(m.graphSettingsLeft, 900);
  EXPECT_EQ(m.calculatorEntry, 1);
  // An I16 that was never written comes back as the raw 0xA5 fill, reinterpreted as int16.
  EXPECT_EQ(m.unusedAfterCalculatorEntry[0], static_cast<int16_t>(0xA5A5));
  EXPECT_EQ(m.unusedAfterCalculatorEntry[43], 0);
  EXPECT_EQ(m.budgetRows[19].majorItem, "収入");
  EXPECT_EQ(m.budgetRows[19].amount, 50000);
  EXPECT_EQ(m.dayAnniversaries[100].day, 25);
  EXPECT_EQ(m.dayAnniversaries[100].text, "Payday");
  EXPECT_EQ(m.monthDayAnniversaries[100].monthDay, "1/1");
  EXPECT_EQ(m.monthDayAnniversaries[100].text, "元旦");
  EXPECT_EQ(m.weekdayAnniversaries[100].weekday, "日");
  EXPECT_EQ(m.weekdayAnniversaries[100].text, "Sunday");
  EXPECT_EQ(m.budgetHidden[19], -1);
  EXPECT_EQ(m.cards[14], (CardDefinition{"ＶＩＳＡ", 27, "三菱銀行"}));
  EXPECT_EQ(m.accountNames[14], "三菱銀行");
  EXPECT_EQ(m.rangeShareShown[19], "1");
  EXPECT_EQ(m.consumptionTaxRate, 5.0f);
  // The decoded record keeps the whole input image; that is what lets the untouched fields
  // re-encode to their exact bytes in the next two tests.
  EXPECT_EQ(m.rawRecord, bytes);
}

TEST(MasterFileTest, UnchangedRecordEncodesToTheSameBytes) {
  const std::vector<uint8_t> bytes = HandMadeRecord();
  EXPECT_EQ(EncodeMasterRecord(DecodeMasterRecord(bytes)), bytes);
}

// Only the five changed fields may differ in the output; each rewritten text is blank-filled to 12
// bytes, including one that was NUL-filled and one that held 0xA5 bytes.
TEST(MasterFileTest, ChangedFieldsAreWrittenBlankFilledAndNothingElseMoves) {
  const std::vector<uint8_t> bytes = HandMadeRecord();
  MasterRecord m = DecodeMasterRecord(bytes);
  m.majorNames[19] = "AB";        // was NUL-filled
  m.middleNames[19][0] = "現金";  // element (19, 0) at 240 + 12 * 19
  m.accountNames[0] = "";         // was 0xA5 bytes
  m.version = 1000;
  m.consumptionTaxRate = 8.0f;
  const std::vector<uint8_t> out = EncodeMasterRecord(m);

  std::vector<uint8_t> expected = bytes;
  PutBytes(expected, 12 * 19, "AB" + Blanks(10));
  PutBytes(expected, 240 + 12 * 19, std::string(kGenkin) + Blanks(8));
  PutBytes(expected, 18418, Blanks(12));
  EncodeI16LE(&expected[6466], 1000);
  EncodeF32LE(&expected[18666], 8.0f);
  EXPECT_EQ(out, expected);
}

// With no raw image to keep, texts go out as blanks and unused areas as zeros.
TEST(MasterFileTest, NewRecordHasZeroedUnusedAreasAndBlankTexts) {
  MasterRecord m;
  m.majorNames[0] = "収入";
  m.version = 1080;
  const std::vector<uint8_t> out = EncodeMasterRecord(m);
  ASSERT_EQ(out.size(), kMasterRecordSize);
  EXPECT_EQ(BytesAt(out, 0, 12), std::string(kShunyu) + Blanks(8));
  EXPECT_EQ(BytesAt(out, 12, 12), Blanks(12));
  EXPECT_EQ(DecodeI16LE(&out[6466]), 1080);
  // closingDay was never set, yet it is written as 31, the default of a fresh MasterRecord.
  EXPECT_EQ(DecodeI16LE(&out[5040]), 31);
  EXPECT_EQ(BytesAt(out, 5042, 10), std::string(10, '\0'));     // unused 5 x I2
  EXPECT_EQ(BytesAt(out, 17272, 756), std::string(756, '\0'));  // unused 63 x S12
  EXPECT_EQ(BytesAt(out, 18618, 48), std::string(48, '\0'));
}

TEST(MasterFileTest, LoadRefusesAMissingOrShortFileAndWritesNothing) {
  TempDir dir;
  MasterRecord m;
  EXPECT_EQ(LoadMasterRecord(dir.path(), &m).code(), Status::Code::kNotFound);
  EXPECT_FALSE(std::filesystem::exists(dir / "mirubo.dat"));

  std::vector<uint8_t> bytes = HandMadeRecord();
  // Being one byte short of kMasterRecordSize is already enough for kCorrupt.
  bytes.pop_back();
  WriteFileBytes(dir / "mirubo.dat", bytes);
  const Status s = LoadMasterRecord(dir.path(), &m);
  EXPECT_EQ(s.code(), Status::Code::kCorrupt);
  EXPECT_NE(s.message().find("mirubo.dat"), std::string::npos);
  // A failed load leaves the file's bytes as they were.
  EXPECT_EQ(FileBytes(dir / "mirubo.dat"), bytes);
}

TEST(MasterFileTest, SaveWritesSlotOneAndKeepsTheRestOfTheFile) {
  TempDir dir;
  // A file as installed: the whole 32000-byte slot, with bytes beyond the record.
  std::vector<uint8_t> file = HandMadeRecord();
  // The 0x5A tail beyond the record marks bytes that the save must carry over unchanged.
  file.resize(kMasterSlotSize, 0x5A);
  WriteFileBytes(dir / "mirubo.dat", file);

  MasterRecord m;
  ASSERT_TRUE(LoadMasterRecord(dir.path(), &m).ok());
  EXPECT_EQ(m.closingDay, 24);
  m.closingDay = 20;
  ASSERT_TRUE(SaveMasterRecord(dir.path(), m).ok());

  std::vector<uint8_t> expected = file;
  EncodeI16LE(&expected[5040], 20);
  EXPECT_EQ(FileBytes(dir / "mirubo.dat"), expected);
  // The save must not leave its temporary file behind once it succeeds.
  EXPECT_FALSE(std::filesystem::exists(dir / "mirubo.dat.tmp"));
}

TEST(MasterFileTest, SaveToANewFileWritesTheRecordAlone) {
  TempDir dir;
  MasterRecord m;
  m.version = 1080;
  ASSERT_TRUE(SaveMasterRecord(dir.path(), m).ok());
  // With no file present, only the record is written, not a whole slot.
  EXPECT_EQ(FileBytes(dir / "mirubo.dat").size(), kMasterRecordSize);
  MasterRecord back;
  ASSERT_TRUE(LoadMasterRecord(dir.path(), &back).ok());
  EXPECT_EQ(back.version, 1080);
}

TEST(MasterFileTest, ClampedCountsStayInsideTheirTables) {
  MasterRecord m;
  m.debitCount = 25;
  m.cardCount = -3;
  m.budgetRowCount = 20;
  m.anniversaryCounts = {120, 5, -1, 0, 0};
  EXPECT_EQ(ClampedDebitCount(m), 20);
  EXPECT_EQ(ClampedCardCount(m), 0);
  EXPECT_EQ(ClampedBudgetRowCount(m), 20);
  // 120 clamps to 101 and -1 to 0; table 3 lies outside 0..2 and yields 0 rather than reading past
  // the array.
  EXPECT_EQ(ClampedAnniversaryCount(m, 0), 101);
  EXPECT_EQ(ClampedAnniversaryCount(m, 1), 5);
  EXPECT_EQ(ClampedAnniversaryCount(m, 2), 0);
  EXPECT_EQ(ClampedAnniversaryCount(m, 3), 0);
}

}  // namespace
}  // namespace mirubo
