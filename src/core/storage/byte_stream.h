#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Little-endian fields appended to, and read off, the program's own binary files (the journal,
// the undo history), with the CRC-32 that seals them.
namespace mirubo {

// The CRC-32 (IEEE) of `bytes`.
uint32_t Crc32(std::span<const uint8_t> bytes);

void PutU16(std::vector<uint8_t>* out, uint32_t v);
void PutU32(std::vector<uint8_t>* out, uint32_t v);
// Eight bytes: the high four first as a U32, then the low four, as the journal stores offsets.
void PutU64(std::vector<uint8_t>* out, uint64_t v);

// Reads fields off bytes, failing once they run out.
class ByteCursor {
 public:
  explicit ByteCursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool Take(size_t n, std::span<const uint8_t>* out);
  bool U8(uint32_t* v);
  bool U16(uint32_t* v);
  bool U32(uint32_t* v);
  bool U64(uint64_t* v);  // as PutU64 stores it
  size_t pos() const { return pos_; }
  size_t left() const { return bytes_.size() - pos_; }

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

}  // namespace mirubo
