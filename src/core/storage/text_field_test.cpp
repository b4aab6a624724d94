#include "storage/text_field.h"

#include <gtest/gtest.h>

#include <vector>

namespace mirubo {
namespace {

TEST(TextFieldTest, WavesDashAndFullwidthTildeStayApart) {
  // CP932 reads 0x81 0x60 as ～ (U+FF5E); plain Shift_JIS would read it as 〜 (U+301C).
  EXPECT_EQ(EncodeCp932("～"), "\x81\x60");
  EXPECT_EQ(DecodeCp932("\x81\x60"), "～");
}

TEST(TextFieldTest, RoundTripsFullAndHalfWidth) {
  const std::string text = "食費ｶﾞｿﾘﾝ代ABC";
  std::vector<uint8_t> field(20, 0);
  EncodeTextField(field.data(), field.size(), text);
  EXPECT_EQ(DecodeTextField(field.data(), field.size()), text);
  EXPECT_EQ(field[19], 0x20);
}

TEST(TextFieldTest, CutNeverSplitsADoubleByteCharacter) {
  std::vector<uint8_t> field(5, 0);
  EncodeTextField(field.data(), field.size(), "あいう");  // 6 bytes into 5
  EXPECT_EQ(DecodeTextField(field.data(), field.size()), "あい");
  EXPECT_EQ(field[4], 0x20);
  EXPECT_EQ(CutToCp932Width("あいう", 5), "あい");
}

TEST(TextFieldTest, ReaderStopsAtNulAndTrimsBlanks) {
  const uint8_t bytes[8] = {'A', 'B', ' ', ' ', 0, 'Z', 'Z', 'Z'};
  EXPECT_EQ(DecodeTextField(bytes, 8), "AB");
  const uint8_t nul[4] = {0, 0, 0, 0};
  EXPECT_EQ(DecodeTextField(nul, 4), "");
}

TEST(TextFieldTest, UndecodableBytesAreReported) {
  bool ok = true;
  const uint8_t bytes[2] = {0x81, 0x20};
  DecodeTextField(bytes, 2, &ok);
  EXPECT_FALSE(ok);
}

// Bytes the table does not map survive a read and an unedited write, and show as "?".
TEST(TextFieldTest, UnmappableBytesSurviveAnUneditedSaveAndShowAsQuestionMarks) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"0x80", "A\x80" "B"},
      {"0xA0", "\xA0\x8B\xE0"},  // then 金
      {"0xFD to 0xFF", "\xFD\xFE\xFFZ"},
      {"NEC-selected row 13 and a user-defined character", "\x87\x40\xF0\x40"},
      {"a lead byte without its trail at the field end", std::string("ABCDEFGHIJK\x88")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> field(12, 0x20);
    std::copy(c.bytes.begin(), c.bytes.end(), field.begin());
    bool ok = true;
    const std::string text = DecodeTextField(field.data(), field.size(), &ok);
    std::vector<uint8_t> saved(12, 0);
    EncodeTextField(saved.data(), saved.size(), text);
    EXPECT_EQ(saved, field);
    EXPECT_EQ(Cp932Length(text), c.bytes.size());
  }
  bool ok = true;
  const std::string text = DecodeCp932("A\x80" "B", &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(VisibleText(text), "A?B");
  EXPECT_EQ(VisibleText("食費"), "食費");
}

}  // namespace
}  // namespace mirubo
