#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

// Little-endian field coding on raw record bytes. Records are packed with no padding, so every
// field is read and written byte by byte at its offset, whatever the host's byte order.
namespace mirubo {

inline int16_t DecodeI16LE(const uint8_t* p) {
  return static_cast<int16_t>(static_cast<uint16_t>(p[0]) | (static_cast<uint16_t>(p[1]) << 8));
}

inline int32_t DecodeI32LE(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) |
                              (static_cast<uint32_t>(p[3]) << 24));
}

inline float DecodeF32LE(const uint8_t* p) {
  return std::bit_cast<float>(static_cast<uint32_t>(DecodeI32LE(p)));
}

inline void EncodeI16LE(uint8_t* p, int16_t value) {
  const auto v = static_cast<uint16_t>(value);
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

inline void EncodeI32LE(uint8_t* p, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

inline void EncodeF32LE(uint8_t* p, float value) {
  EncodeI32LE(p, static_cast<int32_t>(std::bit_cast<uint32_t>(value)));
}

}  // namespace mirubo
