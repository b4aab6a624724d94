/*
 * Checks the memo file functions against a temporary directory. Files are named by the year's last
 * digit and a two-digit month, and each month file holds 31 slots of 500 bytes. Opening creates
 * blank files, and saving cuts text without splitting a character. Each save is committed before
 * the test reads the file back.
 */
#include "tools/memo_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/journal.h"
#include "storage/temp_dir_for_test.h"

namespace mirubo {
namespace {

// The memo saved at once, as the memo window's save commits it.
Status SaveMemoNow(const std::filesystem::path& dir, const Date& date, const std::string& text) {
  // SaveDayMemo only gathers into `change`. Nothing reaches the file until the gathered change is
  // committed here, so tests that read bytes back need this wrapper.
  return CommitGathered(dir, [&](FileChange* change) { return SaveDayMemo(change, date, text); });
}

// 1997 and 2007 both give "memo.703" because only one digit of the year is kept, so years ten
// apart share one file. The month always takes two digits, as 12 in "memo.012" shows.
TEST(MemoFileTest, NameUsesTheLastDigitOfTheYear) {
  EXPECT_EQ(MemoFileName(1997, 3), "memo.703");
  EXPECT_EQ(MemoFileName(2007, 3), "memo.703");
  EXPECT_EQ(MemoFileName(2000, 12), "memo.012");
}

TEST(MemoFileTest, OpeningANewMonthMakesBlankMemos) {
  TempDir dir;
  std::string text = "old";
  ASSERT_TRUE(OpenDayMemo(dir.path(), {1997, 3, 5}, &text).ok());
  EXPECT_EQ(text, std::string(500, ' '));
  const std::vector<uint8_t> bytes = FileBytes(dir / "memo.703");
  // 15500 bytes is 31 slots × 500 bytes, one slot for each possible day, all blank.
  EXPECT_EQ(bytes, std::vector<uint8_t>(15500, ' '));

  // An empty file counts as new too.
  WriteFileBytes(dir / "memo.704", {});
  ASSERT_TRUE(OpenDayMemo(dir.path(), {1997, 4, 1}, &text).ok());
  EXPECT_EQ(FileBytes(dir / "memo.704").size(), 15500u);
}

TEST(MemoFileTest, DayFiveIsSlotFiveAndYearsTenApartShareIt) {
  TempDir dir;
  ASSERT_TRUE(SaveMemoNow(dir.path(), {1997, 3, 5}, "歯医者 15時").ok());
  std::vector<uint8_t> bytes = FileBytes(dir / "memo.703");
  ASSERT_EQ(bytes.size(), 15500u);
  // 歯医者 in CP932, then " 15時", then blanks to 500 bytes.
  const std::string expected =
      std::string("\x8E\x95\x88\xE3\x8E\xD2 15\x8E\x9E") + std::string(489, ' ');
  // Day 5 starts at byte (5 - 1) × 500 = 2000. Its 11 bytes of text plus 489 blanks make exactly
  // 500. The four slots before it and the 26 after it (bytes 2500 to 15499) stay blank.
  EXPECT_EQ(BytesAt(bytes, 4 * 500, 500), expected);
  EXPECT_EQ(BytesAt(bytes, 0, 4 * 500), std::string(2000, ' '));
  EXPECT_EQ(BytesAt(bytes, 5 * 500, 26 * 500), std::string(13000, ' '));

  std::string text;
  // Opening 2007-03-05 reads what was saved for 1997-03-05 because both dates map to memo.703,
  // slot 5.
  ASSERT_TRUE(OpenDayMemo(dir.path(), {2007, 3, 5}, &text).ok());
  EXPECT_EQ(text, "歯医者 15時" + std::string(489, ' '));
}

TEST(MemoFileTest, SavingCutsTo500BytesWithoutSplittingACharacter) {
  TempDir dir;
  std::string full_width;
  // Length is counted as the file keeps it, two bytes for each full-width character. The cut then
  // keeps 250 characters, exactly 500 bytes.
  for (int i = 0; i < 300; ++i) full_width += "あ";  // 600 bytes
  ASSERT_TRUE(SaveMemoNow(dir.path(), {1997, 3, 1}, full_width).ok());
  std::string text;
  ASSERT_TRUE(OpenDayMemo(dir.path(), {1997, 3, 1}, &text).ok());
  std::string first_250;
  for (int i = 0; i < 250; ++i) first_250 += "あ";
  // No trailing blank comes back because the 250 characters fill all 500 bytes of slot 1.
  EXPECT_EQ(text, first_250);

  // One half-width character first: 249 full-width characters fit, the last byte is a blank.
  ASSERT_TRUE(SaveMemoNow(dir.path(), {1997, 3, 2}, "A" + full_width).ok());
  const std::vector<uint8_t> bytes = FileBytes(dir / "memo.703");
  EXPECT_EQ(bytes[500], 'A');
  // 'A' takes 1 byte and 249 full-width characters take 498, 499 in all. The 250th character would
  // need bytes 499 and 500, so it is dropped and byte 999, the last of slot 2, is a blank.
  EXPECT_EQ(bytes[999], ' ');
  EXPECT_EQ(bytes.size(), 15500u);

  // Saving empty text fills the slot with 500 blanks instead of leaving the previous bytes in
  // place.
  ASSERT_TRUE(SaveMemoNow(dir.path(), {1997, 3, 2}, "").ok());
  ASSERT_TRUE(OpenDayMemo(dir.path(), {1997, 3, 2}, &text).ok());
  EXPECT_EQ(text, std::string(500, ' '));
}

TEST(MemoFileTest, LineBreaksAndNulBytesInAHandMadeSlot) {
  TempDir dir;
  std::vector<uint8_t> bytes(15500, ' ');
  const std::string slot = "a\r\nb  ";
  std::copy(slot.begin(), slot.end(), bytes.begin());
  bytes[500] = 'x';
  bytes[501] = 0;  // never-written bytes end the memo
  WriteFileBytes(dir / "memo.703", bytes);
  std::string text;
  ASSERT_TRUE(OpenDayMemo(dir.path(), {1997, 3, 1}, &text).ok());
  // Slot 1 comes back with CR LF unchanged and its trailing blanks kept. Slot 2's NUL ends its
  // memo early, so only "x" is returned, without blanks.
  EXPECT_EQ(text, "a\r\nb" + std::string(496, ' '));
  ASSERT_TRUE(OpenDayMemo(dir.path(), {1997, 3, 2}, &text).ok());
  EXPECT_EQ(text, "x");
}

TEST(MemoFileTest, RefusesADayOutsideTheFile) {
  TempDir dir;
  std::string text;
  EXPECT_EQ(OpenDayMemo(dir.path(), {1997, 3, 32}, &text).code(), Status::Code::kInvalidArgument);
  EXPECT_EQ(SaveMemoNow(dir.path(), {1997, 0, 1}, "x").code(), Status::Code::kInvalidArgument);
  // Day 32 and month 0 are refused before any file is created, so the directory stays empty.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace mirubo
