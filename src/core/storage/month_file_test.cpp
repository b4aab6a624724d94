#include "storage/month_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <vector>

#include "storage/byte_coding.h"
#include "storage/journal.h"
#include "storage/temp_dir_for_test.h"

namespace mirubo {
namespace {

constexpr const char* kShokuhi = "\x90\x48\x94\xEF";   // 食費 in CP932
constexpr const char* kGaishoku = "\x8A\x4F\x90\x48";  // 外食

TEST(MonthFileTest, NameUsesTheLastDigitOfTheYear) {
  EXPECT_EQ(MonthFileName(1997, 3), "mirubo.703");
  EXPECT_EQ(MonthFileName(2007, 3), "mirubo.703");
  EXPECT_EQ(MonthFileName(2000, 12), "mirubo.012");
  EXPECT_EQ(MonthFileName(1999, 1), "mirubo.901");
}

TEST(MonthFileTest, DayRecordFieldsSitAtTheirOffsets) {
  DayRecord day;
  day.entryCount = 2;
  day.entries[1] = {"食費", "外食", "ABC", 0, 1234567};
  day.entries[29].income = -5;
  std::vector<uint8_t> bytes(kDayRecordSize, 0xEE);
  EncodeDayRecord(day, bytes.data());

  EXPECT_EQ(DecodeI16LE(&bytes[0]), 2);
  const size_t second = 2 + 60;
  EXPECT_EQ(BytesAt(bytes, second, 12), std::string(kShokuhi) + std::string(8, ' '));
  EXPECT_EQ(BytesAt(bytes, second + 12, 20), std::string(kGaishoku) + std::string(16, ' '));
  EXPECT_EQ(BytesAt(bytes, second + 32, 20), "ABC" + std::string(17, ' '));
  EXPECT_EQ(DecodeI32LE(&bytes[second + 52]), 0);
  EXPECT_EQ(DecodeI32LE(&bytes[second + 56]), 1234567);
  EXPECT_EQ(DecodeI32LE(&bytes[2 + 29 * 60 + 52]), -5);
  // Unused entries are written blank, so no byte of the slot keeps its old content.
  EXPECT_EQ(BytesAt(bytes, 2, 12), std::string(12, ' '));
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0xEE), 0);
}

TEST(MonthFileTest, DecodingReadsAHandMadeDay) {
  std::vector<uint8_t> bytes(kDayRecordSize, 0);
  EncodeI16LE(&bytes[0], 1);
  PutBytes(bytes, 2, kShokuhi);  // NUL after the text: never written
  PutBytes(bytes, 2 + 12, "\x8A\x4F\x90\x48    ");
  PutBytes(bytes, 2 + 32, "lunch   ");
  EncodeI32LE(&bytes[2 + 52], 300);
  EncodeI32LE(&bytes[2 + 56], 0);
  const DayRecord day = DecodeDayRecord(bytes);
  EXPECT_EQ(day.entryCount, 1);
  EXPECT_EQ(day.entries[0], (CashEntry{"食費", "外食", "lunch", 300, 0}));
  EXPECT_EQ(day.entries[1], CashEntry{});
}

TEST(MonthFileTest, CountsOutsideTheDayReadAsZeroAndAreReportedWithTheirPlace) {
  for (int16_t stored : {-1, 0, 30, 31, 32767, -32768}) {
    SCOPED_TRACE(stored);
    std::vector<uint8_t> bytes(kDayRecordSize, 0);
    EncodeI16LE(&bytes[0], stored);
    std::vector<Damage> damage;
    const DayRecord day =
        DecodeDayRecord(bytes, RecordPlace{&damage, "mirubo.703", 2, 0, kDayRecordSize});
    EXPECT_EQ(day.entryCount, stored == 30 ? 30 : 0);
    if (stored == 0 || stored == 30) {
      EXPECT_TRUE(damage.empty());
      continue;
    }
    ASSERT_EQ(damage.size(), 1u);
    EXPECT_EQ(damage[0].Text(), "mirubo.703 record 2 field entryCount at byte 1802: count " +
                                    std::to_string(stored) + " outside 0 to 30, read as 0");
  }
}

// An undecodable text and a day cut short are reported with the field, the line and the byte.
TEST(MonthFileTest, DamagedLinesAreReportedWithTheirPlace) {
  std::vector<uint8_t> bytes(kDayRecordSize, 0);
  EncodeI16LE(&bytes[0], 2);
  bytes[2 + 60 + 12] = 0x81;  // line 2, middle item: a lead byte with no trail byte
  bytes[2 + 60 + 13] = 0x20;
  std::vector<Damage> damage;
  DecodeDayRecord(std::span(bytes).first(60), RecordPlace{&damage, "mirubo.001", 1});
  ASSERT_EQ(damage.size(), 1u);
  EXPECT_EQ(damage[0].Text(),
            "mirubo.001 record 1 field (record) at byte 60: cut short after "
            "60 of 1802 bytes");
  damage.clear();
  DecodeDayRecord(bytes, RecordPlace{&damage, "mirubo.001", 1});
  ASSERT_EQ(damage.size(), 1u);
  EXPECT_EQ(damage[0].Text(),
            "mirubo.001 record 1 element 2 field middleItem at byte 74: text that is not "
            "Shift-JIS");
}

// A damaged count is a damaged day: read, it names the day; counted for a posting, it is full.
TEST(MonthFileTest, ADamagedCountIsNamedAndCountsAsFull) {
  TempDir dir;
  ASSERT_TRUE(EnsureMonthFile(dir.path(), 1997, 3).ok());
  std::vector<uint8_t> bytes(kMonthFileSize, 0);
  EncodeI16LE(&bytes[4 * kDayRecordSize], -2);  // the 5th
  ASSERT_TRUE(ReplaceFile(dir.path() / MonthFileName(1997, 3), bytes).ok());
  DayRecord day;
  day.entryCount = 3;
  const Status read = ReadDayRecord(dir.path(), {1997, 3, 5}, &day);
  EXPECT_EQ(read.code(), Status::Code::kCorrupt);
  EXPECT_EQ(read.message(),
            "1997年3月5日 の現金データの件数が壊れています (-2 件、mirubo.703)。この日には書き込みません。");
  EXPECT_EQ(day.entryCount, 0);
  EXPECT_EQ(DayEntryCountIn(bytes, 5), kMaxDayEntries);
  EXPECT_EQ(DayEntryCountIn(bytes, 6), 0);
  EXPECT_TRUE(ReadDayRecord(dir.path(), {1997, 3, 6}, &day).ok());
}

TEST(MonthFileTest, NewMonthFileIsAllNulAndReadsEmpty) {
  TempDir dir;
  ASSERT_TRUE(EnsureMonthFile(dir.path(), 1997, 3).ok());
  const std::vector<uint8_t> bytes = FileBytes(dir / "mirubo.703");
  ASSERT_EQ(bytes.size(), 55862u);
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0), 55862);

  std::array<DayRecord, kMonthFileSlots> days;
  ASSERT_TRUE(ReadMonthFile(dir.path(), 2007, 3, &days).ok());
  for (const DayRecord& day : days) {
    EXPECT_EQ(day.entryCount, 0);
    EXPECT_EQ(day.entries[0], CashEntry{});
  }
}

TEST(MonthFileTest, EnsureKeepsAFileWithDataAndFillsAnEmptyOne) {
  TempDir dir;
  WriteFileBytes(dir / "mirubo.703", {1, 2, 3});
  ASSERT_TRUE(EnsureMonthFile(dir.path(), 1997, 3).ok());
  EXPECT_EQ(FileBytes(dir / "mirubo.703"), (std::vector<uint8_t>{1, 2, 3}));

  WriteFileBytes(dir / "mirubo.704", {});
  ASSERT_TRUE(EnsureMonthFile(dir.path(), 1997, 4).ok());
  EXPECT_EQ(FileBytes(dir / "mirubo.704").size(), 55862u);
}

TEST(MonthFileTest, WriteDayRecordFillsOnlyItsSlot) {
  TempDir dir;
  DayRecord day;
  day.entryCount = 1;
  day.entries[0] = {"食費", "外食", "", 0, 800};
  ASSERT_TRUE(WriteDayRecord(dir.path(), {1997, 3, 5}, day).ok());

  const std::vector<uint8_t> bytes = FileBytes(dir / "mirubo.703");
  ASSERT_EQ(bytes.size(), 55862u);
  const size_t slot5 = 4 * 1802;
  EXPECT_EQ(DecodeI16LE(&bytes[slot5]), 1);
  EXPECT_EQ(BytesAt(bytes, slot5 + 2, 4), kShokuhi);
  EXPECT_EQ(DecodeI32LE(&bytes[slot5 + 2 + 56]), 800);
  EXPECT_EQ(std::count(bytes.begin(), bytes.begin() + slot5, 0), static_cast<long>(slot5));
  EXPECT_EQ(std::count(bytes.begin() + slot5 + 1802, bytes.end(), 0),
            static_cast<long>(bytes.size() - slot5 - 1802));

  DayRecord back;
  ASSERT_TRUE(ReadDayRecord(dir.path(), {2007, 3, 5}, &back).ok());
  EXPECT_EQ(back.entryCount, 1);
  EXPECT_EQ(back.entries[0], day.entries[0]);
}

TEST(MonthFileTest, MissingFileOrShortSlotReadsEmptyWithoutCreatingAnything) {
  TempDir dir;
  DayRecord day;
  day.entryCount = 7;
  ASSERT_TRUE(ReadDayRecord(dir.path(), {1997, 3, 5}, &day).ok());
  EXPECT_EQ(day.entryCount, 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "mirubo.703"));

  // A file that ends inside the slot of day 2: the day's count is there, the rest reads NUL.
  std::vector<uint8_t> bytes(1802 + 10, 0);
  EncodeI16LE(&bytes[1802], 3);
  PutBytes(bytes, 1802 + 2, "ABCDEFGH");
  WriteFileBytes(dir / "mirubo.703", bytes);
  ASSERT_TRUE(ReadDayRecord(dir.path(), {1997, 3, 2}, &day).ok());
  EXPECT_EQ(day.entryCount, 3);
  EXPECT_EQ(day.entries[0].majorItem, "ABCDEFGH");
  ASSERT_TRUE(ReadDayRecord(dir.path(), {1997, 3, 31}, &day).ok());
  EXPECT_EQ(day.entryCount, 0);
}

// Read into a buffer holding other bytes: what the file holds, then zero bytes where a short or
// missing file holds none; a file larger than a month file is damaged.
TEST(MonthFileTest, BytesReadIntoAFilledBufferAreTheFileThenZero) {
  TempDir dir;
  std::vector<uint8_t> buffer(kMonthFileSize);
  const std::span<uint8_t, kMonthFileSize> bytes(buffer.data(), kMonthFileSize);
  struct Case {
    const char* name;
    size_t fileSize;  // 0: no file
    Status::Code code;
  };
  const Case cases[] = {{"missing", 0, Status::Code::kOk},
                        {"short", 10, Status::Code::kOk},
                        {"whole", kMonthFileSize, Status::Code::kOk},
                        {"too large", kMonthFileSize + 1, Status::Code::kCorrupt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir / "mirubo.703");
    if (c.fileSize > 0) WriteFileBytes(dir / "mirubo.703", std::vector<uint8_t>(c.fileSize, 'x'));
    std::fill(buffer.begin(), buffer.end(), 0xAA);
    ASSERT_EQ(ReadMonthFileBytes(dir.path(), 1997, 3, bytes).code(), c.code);
    if (c.code != Status::Code::kOk) continue;
    const auto held = static_cast<std::ptrdiff_t>(std::min(c.fileSize, kMonthFileSize));
    EXPECT_EQ(std::count(buffer.begin(), buffer.begin() + held, 'x'), held);
    EXPECT_EQ(std::count(buffer.begin() + held, buffer.end(), 0),
              static_cast<std::ptrdiff_t>(kMonthFileSize) - held);
  }
}

TEST(MonthFileTest, RefusesDaysOutsideTheFile) {
  TempDir dir;
  DayRecord day;
  EXPECT_EQ(ReadDayRecord(dir.path(), {1997, 3, 0}, &day).code(), Status::Code::kInvalidArgument);
  EXPECT_EQ(WriteDayRecord(dir.path(), {1997, 3, 32}, day).code(), Status::Code::kInvalidArgument);
  EXPECT_EQ(WriteDayRecord(dir.path(), {1997, 13, 1}, day).code(), Status::Code::kInvalidArgument);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}


// CP932 has two codes for some characters (≒ is 0x8790 in the NEC row 13 and 0x81E0); the
// converter writes the second. A line nobody edited keeps the bytes it was stored with, in its
// own place or moved up by a deletion; an edited line is written as the converter writes it.
TEST(MonthFileTest, LinesNobodyEditedKeepTheirStoredBytes) {
  TempDir dir;
  const Date date{1997, 3, 5};
  std::vector<uint8_t> month(kMonthFileSize, 0);
  uint8_t* slot = month.data() + 4 * kDayRecordSize;
  slot[0] = 2;
  for (int line = 0; line < 2; ++line) {
    uint8_t* entry = slot + 2 + line * kCashEntrySize;
    std::fill(entry, entry + 52, ' ');
    entry[0] = 'A' + line;
    entry[32] = 0x87;  // minor item "≒" as the NEC row stores it
    entry[33] = 0x90;
  }
  WriteFileBytes(dir / "mirubo.703", month);
  const auto minor_item_bytes = [&](int line) {
    const std::vector<uint8_t> bytes = FileBytes(dir / "mirubo.703");
    const size_t at = 4 * kDayRecordSize + 2 + static_cast<size_t>(line) * kCashEntrySize + 32;
    return std::vector<uint8_t>(bytes.begin() + at, bytes.begin() + at + 2);
  };
  const std::vector<uint8_t> nec{0x87, 0x90}, jis{0x81, 0xE0};

  DayRecord day;
  ASSERT_TRUE(ReadDayRecord(dir.path(), date, &day).ok());
  day.entries[2] = day.entries[0];  // a new line typed with the same text
  day.entries[2].majorItem = "C";
  day.entries[2].minorItem = "≒";
  day.entryCount = 3;
  ASSERT_TRUE(WriteDayRecord(dir.path(), date, day).ok());
  EXPECT_EQ(minor_item_bytes(0), nec);
  EXPECT_EQ(minor_item_bytes(1), nec);

  // Line A deleted: line B moves up and keeps its bytes.
  ASSERT_TRUE(ReadDayRecord(dir.path(), date, &day).ok());
  day.entries[0] = day.entries[1];
  day.entries[1] = day.entries[2];
  day.entries[2] = CashEntry{};
  day.entryCount = 2;
  day.entries[1].minorItem = "≒≒";  // edited
  ASSERT_TRUE(WriteDayRecord(dir.path(), date, day).ok());
  EXPECT_EQ(minor_item_bytes(0), nec);
  EXPECT_EQ(minor_item_bytes(1), jis);
}

}  // namespace
}  // namespace mirubo
