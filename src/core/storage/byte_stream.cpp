#include "storage/byte_stream.h"

#include <array>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

#if defined(__x86_64__)
// The running CRC `c` (before its final inversion) carried over `size` bytes, a multiple of 16
// and at least 64, by carry-less multiplication: the bytes are folded 64 at a time into four
// 128-bit lanes, the lanes into one, and that one reduced to 32 bits (Barrett reduction). The
// constants are powers of x modulo the CRC-32 polynomial, bit-reflected as the CRC is, that carry
// a lane across 64 bytes, across 16, and from 64 bits to 32; then the polynomial and its Barrett
// quotient.
#define MIRUBO_FOLD_TARGET __attribute__((target("pclmul,sse4.1")))

MIRUBO_FOLD_TARGET inline __m128i Load(const uint8_t* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// The lane `x` carried further (by `k`), with the next 128 bits `next` added.
MIRUBO_FOLD_TARGET inline __m128i Fold(__m128i x, __m128i k, __m128i next) {
  return _mm_xor_si128(
      _mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)), next);
}

MIRUBO_FOLD_TARGET uint32_t FoldCrc32(uint32_t c, const uint8_t* bytes, size_t size) {
  __m128i lanes[4] = {_mm_xor_si128(Load(bytes), _mm_cvtsi32_si128(static_cast<int>(c))),
                      Load(bytes + 16), Load(bytes + 32), Load(bytes + 48)};
  const __m128i by64 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
  size_t at = 64;
  for (; at + 64 <= size; at += 64) {
    for (int k = 0; k < 4; ++k) lanes[k] = Fold(lanes[k], by64, Load(bytes + at + 16 * k));
  }
  const __m128i by16 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
  __m128i x = lanes[0];
  for (int k = 1; k < 4; ++k) x = Fold(x, by16, lanes[k]);
  for (; at < size; at += 16) x = Fold(x, by16, Load(bytes + at));
  // 128 bits to 64, then to 32 ahead of the reduction.
  const __m128i low32 = _mm_setr_epi32(-1, 0, -1, 0);
  x = _mm_xor_si128(_mm_srli_si128(x, 8), _mm_clmulepi64_si128(x, by16, 0x10));
  const __m128i by64bits = _mm_set_epi64x(0, 0x0163cd6124);
  x = _mm_xor_si128(_mm_srli_si128(x, 4),
                    _mm_clmulepi64_si128(_mm_and_si128(x, low32), by64bits, 0x00));
  const __m128i barrett = _mm_set_epi64x(0x01f7011641, 0x01db710641);
  __m128i q = _mm_clmulepi64_si128(_mm_and_si128(x, low32), barrett, 0x10);
  q = _mm_clmulepi64_si128(_mm_and_si128(q, low32), barrett, 0x00);
  return static_cast<uint32_t>(_mm_extract_epi32(_mm_xor_si128(x, q), 1));
}
#undef MIRUBO_FOLD_TARGET

bool CanFold() {
  static const bool can = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
  return can;
}
#endif

}  // namespace

uint32_t Crc32(std::span<const uint8_t> bytes) {
  static const std::array<std::array<uint32_t, 256>, 8> t = MakeCrcTables();
  uint32_t c = 0xFFFFFFFFu;
  size_t i = 0;
#if defined(__x86_64__)
  // A whole data file, mostly: the processor's carry-less multiplication does all but the last
  // few bytes many times faster than the tables.
  if (bytes.size() >= 64 && CanFold()) {
    i = bytes.size() & ~size_t{15};
    c = FoldCrc32(c, bytes.data(), i);
  }
#endif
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
