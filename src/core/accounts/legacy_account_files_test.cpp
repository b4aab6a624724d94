/*
 * Tests of the legacy account file upgrade. PutLegacy and LegacyFile build legacy ledgers in
 * memory, and each test writes one into a temporary directory. It then runs the copy, the date
 * rewrite, slot size detection or the whole upgrade, and checks the resulting bytes at fixed
 * offsets. LegacyFile holds two entries and an end marker in slot 3. A copy of it therefore yields
 * three 148-byte slots, and a scan of those slots counts two entries.
 */
#include "accounts/legacy_account_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/account_file.h"
#include "storage/byte_coding.h"
#include "storage/temp_dir_for_test.h"

namespace mirubo {
namespace {

constexpr const char* kGenkin = "\x8C\xBB\x8B\xE0";  // 現金
constexpr const char* kNen = "\x94\x4E";             // 年
constexpr const char* kTsuki = "\x8C\x8E";           // 月
constexpr const char* kHi = "\x93\xFA";              // 日

// Builds a ledger date from year, month and day, each followed by its marker; passing " 3" gives
// the padded form the rewrite produces.
std::string Date(const std::string& y, const std::string& m, const std::string& d) {
  return y + kNen + m + kTsuki + d + kHi;
}

// Pads with spaces, or cuts, to the fixed width of a stored text field.
std::string Padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

// One legacy record at slot k of a file with the given slot size.
void PutLegacy(std::vector<uint8_t>& file, size_t slot_size, int k, const std::string& date,
               const std::string& item, int32_t income, int32_t expense) {
  // Slot k starts at (k - 1) * slot_size, so slot 2 of a 132-byte file begins at byte 132. The
  // record takes the first 72 bytes: date 16 at 0, item 4 at 16, middle 20 at 20, minor 20 at 40,
  // then income, expense and a balance of 777 as little-endian 32-bit values at 60, 64 and 68.
  const size_t at = (k - 1) * slot_size;
  // The file grows by a whole slot, so bytes 72 to 131 of each 132-byte slot stay zero.
  if (file.size() < at + slot_size) file.resize(at + slot_size, 0);
  PutBytes(file, at, Padded(date, 16));
  PutBytes(file, at + 16, Padded(item, 4));
  PutBytes(file, at + 20, Padded("mid", 20));
  PutBytes(file, at + 40, Padded("minor", 20));
  EncodeI32LE(&file[at + 60], income);
  EncodeI32LE(&file[at + 64], expense);
  EncodeI32LE(&file[at + 68], 777);
}

std::vector<uint8_t> LegacyFile(size_t slot_size) {
  std::vector<uint8_t> file;
  PutLegacy(file, slot_size, 1, Date("1995", "3", "5"), kGenkin, 10000, 0);
  PutLegacy(file, slot_size, 2, Date("1995", "12", "25"), "ABCD", 0, 3000);
  PutLegacy(file, slot_size, 3, "", "EOF", 0, 0);
  return file;
}

TEST(LegacyAccountFilesTest, CopyWidensTheItemAndKeepsAmountsAndMarker) {
  TempDir dir;
  WriteFileBytes(dir / "ginkou2.dat", LegacyFile(72));
  ASSERT_TRUE(CopyLegacyAccountFiles(dir.path()).ok());

  const std::vector<uint8_t> account = FileBytes(dir / "kouza2.dat");
  // Three slots: both entries and the copied end marker.
  ASSERT_EQ(account.size(), 3 * 148u);
  // In the account slot the item widens to 12 bytes, shifting middle to 28, minor to 48 and the
  // amounts to 68, 72 and 76. The last 68 bytes of the slot are zero.
  EXPECT_EQ(BytesAt(account, 0, 16), Padded(Date("1995", "3", "5"), 16));
  EXPECT_EQ(BytesAt(account, 16, 12), Padded(kGenkin, 12));
  EXPECT_EQ(BytesAt(account, 28, 20), Padded("mid", 20));
  EXPECT_EQ(BytesAt(account, 48, 20), Padded("minor", 20));
  EXPECT_EQ(DecodeI32LE(&account[68]), 10000);
  EXPECT_EQ(DecodeI32LE(&account[72]), 0);
  EXPECT_EQ(DecodeI32LE(&account[76]), 777);
  EXPECT_EQ(BytesAt(account, 80, 68), std::string(68, '\0'));
  EXPECT_EQ(DecodeI32LE(&account[148 + 72]), 3000);
  EXPECT_EQ(BytesAt(account, 2 * 148 + 16, 12), Padded("EOF", 12));

  SlotScan scan;
  ASSERT_TRUE(ScanAccountCount(dir.path(), 2, &scan).ok());
  EXPECT_EQ(scan.count, 2);
  EXPECT_TRUE(scan.markerFound);
  // The legacy file is left as it was; the other accounts get empty files.
  EXPECT_EQ(FileBytes(dir / "ginkou2.dat"), LegacyFile(72));
  EXPECT_EQ(FileBytes(dir / "kouza1.dat").size(), 0u);
  EXPECT_EQ(FileBytes(dir / "kouza15.dat").size(), 0u);
  EXPECT_FALSE(std::filesystem::exists(dir / "ginkou1.dat"));
}

TEST(LegacyAccountFilesTest, DateRewritePadsInPlace) {
  TempDir dir;
  const std::vector<uint8_t> before = LegacyFile(72);
  WriteFileBytes(dir / "ginkou1.dat", before);
  ASSERT_TRUE(RewriteLegacyAccountDates(dir.path()).ok());

  std::vector<uint8_t> expected = before;
  PutBytes(expected, 0, Padded(Date("1995", " 3", " 5"), 16));
  PutBytes(expected, 72, Padded(Date("1995", "12", "25"), 16));
  EXPECT_EQ(FileBytes(dir / "ginkou1.dat"), expected);
  EXPECT_FALSE(std::filesystem::exists(dir / "kouza1.dat"));
}

TEST(LegacyAccountFilesTest, EachFileIsReadInTheSlotSizeItsRecordsHave) {
  for (size_t slot_size : {size_t{72}, size_t{132}}) {
    SCOPED_TRACE(slot_size);
    TempDir dir;
    WriteFileBytes(dir / "ginkou1.dat", LegacyFile(slot_size));
    // Version 300 is below both 301 and 900, so the dates are padded first and the copy then
    // carries the padded form.
    ASSERT_TRUE(UpgradeLegacyAccountFiles(dir.path(), 300).ok());
    const std::vector<uint8_t> account = FileBytes(dir / "kouza1.dat");
    ASSERT_EQ(account.size(), 3 * 148u);
    EXPECT_EQ(BytesAt(account, 0, 16), Padded(Date("1995", " 3", " 5"), 16));
    EXPECT_EQ(BytesAt(account, 148, 16), Padded(Date("1995", "12", "25"), 16));
    EXPECT_EQ(BytesAt(account, 148 + 16, 12), Padded("ABCD", 12));
    EXPECT_EQ(BytesAt(account, 2 * 148 + 16, 12), Padded("EOF", 12));
  }
}

TEST(LegacyAccountFilesTest, SlotSizeDetection) {
  EXPECT_EQ(LegacySlotSize(LegacyFile(72)), 72u);
  EXPECT_EQ(LegacySlotSize(LegacyFile(132)), 132u);
  // A 132-byte file whose marker sits in slot 7 also has "EOF" where 72-byte slot 12 would
  // begin; the empty bytes between its records keep 72 from fitting.
  std::vector<uint8_t> wide;
  for (int k = 1; k <= 6; ++k)
    PutLegacy(wide, 132, k, Date("1996", "1", std::to_string(k)), "A", k, 0);
  PutLegacy(wide, 132, 7, "", "EOF", 0, 0);
  EXPECT_EQ(LegacySlotSize(wide), 132u);
  // Only an end marker: both fit, 72 wins.
  std::vector<uint8_t> empty_ledger;
  PutLegacy(empty_ledger, 72, 1, "", "EOF", 0, 0);
  EXPECT_EQ(LegacySlotSize(empty_ledger), 72u);
}

TEST(LegacyAccountFilesTest, FileWithoutMarkerCopiesItsWholeRecords) {
  TempDir dir;
  std::vector<uint8_t> file;
  for (int k = 1; k <= 3; ++k) PutLegacy(file, 72, k, Date("1997", "1", "2"), "X", k, 0);
  // 3 * 72 + 40 = 256 bytes, with no marker. 256 is not a multiple of 132, so 72-byte slots are
  // chosen. Slot 4 needs 216 + 72 = 288 bytes, more than 256, so only three records are copied.
  file.resize(3 * 72 + 40, 0);  // a partial fourth record
  WriteFileBytes(dir / "ginkou3.dat", file);
  // 899 is at least 301, so only the copy step runs.
  ASSERT_TRUE(UpgradeLegacyAccountFiles(dir.path(), 899).ok());
  SlotScan scan;
  ASSERT_TRUE(ScanAccountCount(dir.path(), 3, &scan).ok());
  EXPECT_EQ(scan.count, 3);
  // Version 899 copies only: the dates keep their plain form.
  EXPECT_EQ(BytesAt(FileBytes(dir / "kouza3.dat"), 0, 16), Padded(Date("1997", "1", "2"), 16));
}

}  // namespace
}  // namespace mirubo
