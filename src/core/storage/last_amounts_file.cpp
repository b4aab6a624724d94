#include "storage/last_amounts_file.h"

#include <vector>

#include "storage/byte_coding.h"
#include "storage/record_file.h"
#include "storage/slot_file.h"

namespace mirubo {

static_assert(kLastAmountsSize == 4 * kCategorySlots * kCategorySlots);

Status LoadLastAmounts(const std::filesystem::path& dir, LastAmounts* amounts) {
  amounts->values.fill(0);
  std::vector<uint8_t> bytes;
  size_t got = 0;
  Status s = ReadAt(dir / kLastAmountsFileName, 0, kLastAmountsSize, &bytes, &got,
                    kLastAmountsSize);
  if (s.code() == Status::Code::kNotFound) return Status::Ok();
  if (!s.ok()) return s;
  // A file shorter than the block is one that was never written whole: every amount is 0.
  if (got < kLastAmountsSize) return Status::Ok();
  for (size_t i = 0; i < amounts->values.size(); ++i) {
    amounts->values[i] = DecodeI32LE(bytes.data() + 4 * i);
  }
  return Status::Ok();
}

std::vector<uint8_t> EncodeLastAmounts(const LastAmounts& amounts) {
  std::vector<uint8_t> bytes(kLastAmountsSize);
  for (size_t i = 0; i < amounts.values.size(); ++i) {
    EncodeI32LE(bytes.data() + 4 * i, amounts.values[i]);
  }
  return bytes;
}

Status SaveLastAmounts(const std::filesystem::path& dir, const LastAmounts& amounts) {
  return WriteLeadingRecord(dir / kLastAmountsFileName, EncodeLastAmounts(amounts));
}

}  // namespace mirubo
