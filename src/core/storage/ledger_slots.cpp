#include "storage/ledger_slots.h"

#include <cstdint>
#include <vector>

#include "storage/slot_file.h"

namespace mirubo {

Status ScanLedgerFile(const std::filesystem::path& path, size_t slotSize, size_t majorItemOffset,
                      SlotScan* scan, std::vector<uint8_t>* scratch) {
  std::vector<uint8_t> own;
  std::vector<uint8_t>& bytes = scratch ? *scratch : own;
  size_t got = 0;
  Status s = ReadAt(path, 0, slotSize * kScanSlotLimit, &bytes, &got, LedgerFileLimit(slotSize));
  if (!s.ok()) return s;
  *scan = ScanLedgerSlots(bytes.data(), got, slotSize, majorItemOffset);
  return Status::Ok();
}

Status ScanLedgerFile(const ReadableFile& file, size_t slotSize, size_t majorItemOffset,
                      SlotScan* scan, std::vector<uint8_t>* scratch) {
  size_t got = 0;
  Status s = file.ReadAt(0, slotSize * kScanSlotLimit, scratch, &got, LedgerFileLimit(slotSize));
  if (!s.ok()) return s;
  *scan = ScanLedgerSlots(scratch->data(), got, slotSize, majorItemOffset);
  return Status::Ok();
}

SlotScan ScanLedgerSlots(const uint8_t* bytes, size_t size, size_t slotSize,
                         size_t majorItemOffset) {
  SlotScan scan;
  for (int k = 1; k <= kScanSlotLimit; ++k) {
    const size_t begin = static_cast<size_t>(k - 1) * slotSize;
    if (begin + slotSize > size) {
      scan.count = k - 1;
      return scan;
    }
    const uint8_t* major = bytes + begin + majorItemOffset;
    if (major[0] == 'E' && major[1] == 'O' && major[2] == 'F') {
      scan.count = k - 1;
      scan.markerFound = true;
      return scan;
    }
  }
  // 1000 whole slots and no marker: a full file as the old program left it, every slot an entry.
  // markerFound stays false so that a data check can report the file.
  scan.count = kScanSlotLimit;
  return scan;
}

}  // namespace mirubo
