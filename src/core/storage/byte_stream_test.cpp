#include "storage/byte_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace mirubo {
namespace {

// The checksum one bit at a time, as the polynomial defines it.
uint32_t BitwiseCrc32(std::span<const uint8_t> bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (const uint8_t b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}

// Every length up to a few hundred bytes, from unaligned starts, and a whole file's worth: the
// fast paths (eight bytes a step, the processor's folding of 64 and of 16) and their tails
// agree with the definition.
TEST(ByteStreamTest, Crc32IsTheIeeeChecksumAtEveryLengthAndAlignment) {
  constexpr std::string_view kCheck = "123456789";
  EXPECT_EQ(Crc32({reinterpret_cast<const uint8_t*>(kCheck.data()), kCheck.size()}), 0xCBF43926u);
  std::vector<uint8_t> bytes(64 * 1024 + 7);
  uint32_t state = 12345;
  for (uint8_t& b : bytes) {
    state = state * 1103515245u + 12345u;
    b = static_cast<uint8_t>(state >> 16);
  }
  for (size_t start = 0; start < 4; ++start) {
    for (size_t size = 0; size <= 300; ++size) {
      const std::span<const uint8_t> part(bytes.data() + start, size);
      ASSERT_EQ(Crc32(part), BitwiseCrc32(part)) << "start " << start << " size " << size;
    }
  }
  EXPECT_EQ(Crc32(bytes), BitwiseCrc32(bytes));
  const std::vector<uint8_t> ones(4096, 0xFF);
  EXPECT_EQ(Crc32(ones), BitwiseCrc32(ones));
}

}  // namespace
}  // namespace mirubo
