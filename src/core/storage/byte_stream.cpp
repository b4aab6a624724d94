#include "storage/byte_stream.h"

#include <array>

namespace mirubo {
namespace {

std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

// The table for one byte, and for each byte further back of an eight-byte step (slicing by
// eight): the same checksum, eight bytes per step.
std::array<std::array<uint32_t, 256>, 8> MakeCrcTables() {
  std::array<std::array<uint32_t, 256>, 8> tables{};
  tables[0] = MakeCrcTable();
  for (uint32_t n = 0; n < 256; ++n) {
    for (size_t k = 1; k < 8; ++k) {
      tables[k][n] = (tables[k - 1][n] >> 8) ^ tables[0][tables[k - 1][n] & 0xFF];
    }
  }
  return tables;
}

}  // namespace

uint32_t Crc32(std::span<const uint8_t> bytes) {
  static const std::array<std::array<uint32_t, 256>, 8> t = MakeCrcTables();
  uint32_t c = 0xFFFFFFFFu;
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    const uint32_t low = c ^ (uint32_t{bytes[i]} | (uint32_t{bytes[i + 1]} << 8) |
                              (uint32_t{bytes[i + 2]} << 16) | (uint32_t{bytes[i + 3]} << 24));
    const uint32_t high = uint32_t{bytes[i + 4]} | (uint32_t{bytes[i + 5]} << 8) |
                          (uint32_t{bytes[i + 6]} << 16) | (uint32_t{bytes[i + 7]} << 24);
    c = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^
        t[3][high & 0xFF] ^ t[2][(high >> 8) & 0xFF] ^ t[1][(high >> 16) & 0xFF] ^ t[0][high >> 24];
  }
  for (; i < bytes.size(); ++i) c = t[0][(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void PutU16(std::vector<uint8_t>* out, uint32_t v) {
  out->push_back(static_cast<uint8_t>(v));
  out->push_back(static_cast<uint8_t>(v >> 8));
}

void PutU32(std::vector<uint8_t>* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutU64(std::vector<uint8_t>* out, uint64_t v) {
  PutU32(out, static_cast<uint32_t>(v >> 32));
  PutU32(out, static_cast<uint32_t>(v));
}

bool ByteCursor::Take(size_t n, std::span<const uint8_t>* out) {
  if (bytes_.size() - pos_ < n) return false;
  *out = bytes_.subspan(pos_, n);
  pos_ += n;
  return true;
}

bool ByteCursor::U8(uint32_t* v) {
  std::span<const uint8_t> b;
  if (!Take(1, &b)) return false;
  *v = b[0];
  return true;
}

bool ByteCursor::U16(uint32_t* v) {
  std::span<const uint8_t> b;
  if (!Take(2, &b)) return false;
  *v = b[0] | (uint32_t{b[1]} << 8);
  return true;
}

bool ByteCursor::U32(uint32_t* v) {
  std::span<const uint8_t> b;
  if (!Take(4, &b)) return false;
  *v = b[0] | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) | (uint32_t{b[3]} << 24);
  return true;
}

bool ByteCursor::U64(uint64_t* v) {
  uint32_t high = 0, low = 0;
  if (!U32(&high) || !U32(&low)) return false;
  *v = (uint64_t{high} << 32) | low;
  return true;
}

}  // namespace mirubo
