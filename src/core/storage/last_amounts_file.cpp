/*
 * Keeps the last-entered amounts as one fixed-size record of 32-bit values placed by a single
 * field spec. Loading decodes each value by index from at most kLastAmountsSize bytes. Encoding
 * writes each value at the same index into a zeroed buffer of that size, and saving stores that
 * buffer as the file's leading record.
 */
#include "storage/last_amounts_file.h"

#include <vector>

#include "storage/formats/field_table.h"
#include "storage/record_file.h"
#include "storage/slot_file.h"

namespace mirubo {

namespace {

constexpr FieldSpec kAmounts = kLastAmountsFields[0];
// Fails the build if the spec stops matching the array, so the index loops below cover the array
// exactly.
static_assert(kAmounts.count == LastAmounts{}.values.size() && kAmounts.rows == kCategorySlots);

}  // namespace

Status LoadLastAmounts(const std::filesystem::path& dir, LastAmounts* amounts) {
  // Cleared first so that every early Ok return leaves all amounts at 0.
  amounts->values.fill(0);
  std::vector<uint8_t> bytes;
  size_t got = 0;
  Status s = ReadAt(dir / kLastAmountsFileName, 0, kLastAmountsSize, &bytes, &got,
                    kLastAmountsSize);
  if (s.code() == Status::Code::kNotFound) return Status::Ok();
  if (!s.ok()) return s;
  // A file shorter than the block is one that was never written whole: every amount is 0.
  if (got < kLastAmountsSize) return Status::Ok();
  const FieldReader r(bytes, kLastAmountsSize, {});
  for (size_t i = 0; i < amounts->values.size(); ++i) amounts->values[i] = r.I32(kAmounts, i);
  return Status::Ok();
}

std::vector<uint8_t> EncodeLastAmounts(const LastAmounts& amounts) {
  std::vector<uint8_t> bytes(kLastAmountsSize);
  FieldWriter w(bytes.data());
  for (size_t i = 0; i < amounts.values.size(); ++i) w.I32(kAmounts, i, amounts.values[i]);
  return bytes;
}

Status SaveLastAmounts(const std::filesystem::path& dir, const LastAmounts& amounts) {
  return WriteLeadingRecord(dir / kLastAmountsFileName, EncodeLastAmounts(amounts));
}

}  // namespace mirubo
