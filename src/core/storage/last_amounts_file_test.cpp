/*
 * Checks where each amount sits in the amounts file, and that a missing or short file loads as
 * zeros.
 */
#include "storage/last_amounts_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "storage/byte_coding.h"
#include "storage/temp_dir_for_test.h"

namespace mirubo {
namespace {

TEST(LastAmountsFileTest, ElementIJSitsAtFourTimesIPlusTwentyJ) {
  TempDir dir;
  std::vector<uint8_t> bytes(1600, 0);
  // Element (3, 5) sits at byte 4 * (3 + 20 * 5) = 412, so at(5, 3) must stay 0.
  EncodeI32LE(&bytes[4 * (3 + 20 * 5)], 4500);
  EncodeI32LE(&bytes[4 * (19 + 20 * 19)], -1);
  WriteFileBytes(dir / "money.dat", bytes);

  LastAmounts amounts;
  ASSERT_TRUE(LoadLastAmounts(dir.path(), &amounts).ok());
  EXPECT_EQ(amounts.at(3, 5), 4500);
  EXPECT_EQ(amounts.at(5, 3), 0);
  EXPECT_EQ(amounts.at(19, 19), -1);

  amounts.at(0, 1) = 120;
  ASSERT_TRUE(SaveLastAmounts(dir.path(), amounts).ok());
  const std::vector<uint8_t> saved = FileBytes(dir / "money.dat");
  ASSERT_EQ(saved.size(), 1600u);
  // at(0, 1) lands at byte 4 * (0 + 20 * 1) = 80, and the loaded 4500 is written back at byte 412.
  EXPECT_EQ(DecodeI32LE(&saved[4 * 20]), 120);
  EXPECT_EQ(DecodeI32LE(&saved[4 * 103]), 4500);
}

TEST(LastAmountsFileTest, MissingOrShortFileReadsAsZeros) {
  TempDir dir;
  LastAmounts amounts;
  amounts.at(1, 1) = 9;
  ASSERT_TRUE(LoadLastAmounts(dir.path(), &amounts).ok());
  EXPECT_EQ(amounts.at(1, 1), 0);
  // Loading never creates the file.
  EXPECT_FALSE(std::filesystem::exists(dir / "money.dat"));

  // One byte short of the 1600-byte block: the nonzero bytes still load as zeros.
  WriteFileBytes(dir / "money.dat", std::vector<uint8_t>(1599, 0x11));
  amounts.at(1, 1) = 9;
  ASSERT_TRUE(LoadLastAmounts(dir.path(), &amounts).ok());
  for (int32_t v : amounts.values) ASSERT_EQ(v, 0);
}

}  // namespace
}  // namespace mirubo
