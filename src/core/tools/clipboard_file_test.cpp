/*
 * Tests clicp.dat against hand-laid bytes. A record is a 2-byte count followed by 60-byte entries.
 * The tests cover reading a full old-style slot, counts outside 0 to 100, a file cut short in the
 * middle of an entry, and what a save writes. They also check that a save keeps the bytes past the
 * record untouched.
 */
#include "tools/clipboard_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "storage/byte_coding.h"
#include "storage/temp_dir_for_test.h"

namespace mirubo {
namespace {

TEST(ClipboardFileTest, ReadsAHandMadeRecord) {
  TempDir dir;
  std::vector<uint8_t> bytes(11204, 0);  // a whole slot, as the old program left it
  EncodeI16LE(&bytes[0], 100);
  // Entry 99 starts at 2 + 99 × 60 = 5942. Within an entry the texts take 12, 20 and 20 bytes at
  // offsets 0, 12 and 32, and the two amounts are 32-bit values at 52 and 56.
  const size_t last = 2 + 99 * 60;
  PutBytes(bytes, last, "\x90\x48\x94\xEF        ");  // 食費
  PutBytes(bytes, last + 12, "Weekly");
  EncodeI32LE(&bytes[last + 52], 0);
  EncodeI32LE(&bytes[last + 56], 4200);
  WriteFileBytes(dir / "clicp.dat", bytes);

  ClipboardRecord clip;
  ASSERT_TRUE(LoadClipboard(dir.path(), &clip).ok());
  EXPECT_EQ(clip.clipCount, 100);
  EXPECT_EQ(clip.clipEntries[99], (CashEntry{"食費", "Weekly", "", 0, 4200}));
  EXPECT_EQ(clip.clipEntries[0], CashEntry{});
}

TEST(ClipboardFileTest, CountOutsideTheTableReadsEmptyAndIsReported) {
  TempDir dir;
  ClipboardRecord clip;
  // The counts 0, 1 and 100 read back as stored. The counts -1, 101 and 32767 read as 0, each with
  // exactly one damage report.
  for (int16_t stored : {-1, 0, 1, 100, 101, 32767}) {
    SCOPED_TRACE(stored);
    std::vector<uint8_t> bytes(6002, 0);
    EncodeI16LE(&bytes[0], stored);
    WriteFileBytes(dir / "clicp.dat", bytes);
    std::vector<Damage> damage;
    ASSERT_TRUE(LoadClipboard(dir.path(), &clip, &damage).ok());
    const bool sound = stored >= 0 && stored <= 100;
    EXPECT_EQ(clip.clipCount, sound ? stored : 0);
    EXPECT_EQ(damage.size(), sound ? 0u : 1u);
  }
  std::filesystem::remove(dir / "clicp.dat");
  // A load after the file is removed succeeds and does not create the file.
  ASSERT_TRUE(LoadClipboard(dir.path(), &clip).ok());
  EXPECT_EQ(clip.clipCount, 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "clicp.dat"));
}

// A file cut short (a full disk, an old copy) keeps what it holds whole, and saving the clipboard
// unchanged writes those entries back rather than an empty record.
TEST(ClipboardFileTest, AShortFileReadsItsWholeEntriesAndSavesThemBack) {
  TempDir dir;
  ClipboardRecord written;
  written.clipCount = 3;
  for (int i = 0; i < 3; ++i) written.clipEntries[i] = {"食費", "外食", "", 0, 100 * (i + 1)};
  ASSERT_TRUE(SaveClipboard(dir.path(), written).ok());
  std::vector<uint8_t> bytes = FileBytes(dir / "clicp.dat");
  // 2 + 2 × 60 + 30 = 152 bytes: two whole entries, so the damage sits at byte 2 + 2 × 60 = 122.
  bytes.resize(2 + 2 * 60 + 30);  // two whole entries and half of the third
  WriteFileBytes(dir / "clicp.dat", bytes);

  ClipboardRecord clip;
  std::vector<Damage> damage;
  ASSERT_TRUE(LoadClipboard(dir.path(), &clip, &damage).ok());
  EXPECT_EQ(clip.clipCount, 2);
  ASSERT_EQ(damage.size(), 1u);
  EXPECT_EQ(damage[0].Text(),
            "clicp.dat field clipEntries at byte 122: cut short after 2 of 3 entries");
  EXPECT_EQ(clip.clipEntries[1], (CashEntry{"食費", "外食", "", 0, 200}));
  EXPECT_EQ(clip.clipEntries[2], CashEntry{});

  // Saving the cut clipboard writes the two surviving entries back, and they read again unchanged.
  ASSERT_TRUE(SaveClipboard(dir.path(), clip).ok());
  ClipboardRecord again;
  ASSERT_TRUE(LoadClipboard(dir.path(), &again).ok());
  EXPECT_EQ(again.clipCount, 2);
  EXPECT_EQ(again.clipEntries[0], written.clipEntries[0]);
}

TEST(ClipboardFileTest, SaveWritesTheRecordAndKeepsTheRestOfASlot) {
  TempDir dir;
  ClipboardRecord clip;
  clip.clipCount = 2;
  clip.clipEntries[1] = {"ABC", "DEF", "GHI", 1500, 0};
  ASSERT_TRUE(SaveClipboard(dir.path(), clip).ok());
  std::vector<uint8_t> bytes = FileBytes(dir / "clicp.dat");
  // A new file is just the record, 2 + 100 × 60 = 6002 bytes.
  ASSERT_EQ(bytes.size(), 6002u);
  EXPECT_EQ(DecodeI16LE(&bytes[0]), 2);
  EXPECT_EQ(BytesAt(bytes, 2 + 60, 12), "ABC         ");
  EXPECT_EQ(BytesAt(bytes, 2 + 60 + 12, 20), "DEF" + std::string(17, ' '));
  EXPECT_EQ(BytesAt(bytes, 2 + 60 + 32, 20), "GHI" + std::string(17, ' '));
  EXPECT_EQ(DecodeI32LE(&bytes[2 + 60 + 52]), 1500);

  // Filler past byte 6002 must survive the save; only the record's bytes are replaced.
  std::vector<uint8_t> slot(11204, 0x77);
  WriteFileBytes(dir / "clicp.dat", slot);
  ASSERT_TRUE(SaveClipboard(dir.path(), clip).ok());
  bytes = FileBytes(dir / "clicp.dat");
  ASSERT_EQ(bytes.size(), 11204u);
  EXPECT_EQ(DecodeI16LE(&bytes[0]), 2);
  EXPECT_EQ(BytesAt(bytes, 6002, 11204 - 6002), std::string(11204 - 6002, '\x77'));
}

}  // namespace
}  // namespace mirubo
