#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "storage/records.h"
#include "storage/slot_file.h"
#include "storage/status.h"

// What the account files and the card files have in common: fixed-size slots, the entries first,
// then an end marker whose major item is "EOF".
namespace mirubo {

inline constexpr int kScanSlotLimit = 1000;

// The largest ledger file of `slotSize`-byte slots. Only the first 1000 slots are ever read, but
// the old program appended without a check, past 999 entries and its marker in slot 1001 onwards,
// as far as its 16-bit entry count went: such a file is read like any other, and only a file
// longer than 32767 slots is damaged.
inline constexpr int kLedgerFileSlotLimit = 32767;
constexpr size_t LedgerFileLimit(size_t slotSize) { return slotSize * kLedgerFileSlotLimit; }

// The outcome of counting a ledger file by its end marker.
struct SlotScan {
  int count = 0;
  bool markerFound = false;  // false: the file ended, or 1000 slots held no marker
};

// Counts the entries of any ledger file (account or card) of `slotSize`-byte slots whose record
// carries its major item at `majorItemOffset`: the slots before the first one that is not whole or
// holds the end marker, at most 1000 slots examined. A missing file is NotFound. The slots are
// read into *scratch when given, so that counting many files reuses one buffer.
Status ScanLedgerFile(const std::filesystem::path& path, size_t slotSize, size_t majorItemOffset,
                      SlotScan* scan, std::vector<uint8_t>* scratch = nullptr);

// The same from a file held open. The slots read stay in *scratch for the caller to look at.
Status ScanLedgerFile(const ReadableFile& file, size_t slotSize, size_t majorItemOffset,
                      SlotScan* scan, std::vector<uint8_t>* scratch);

// The same count from the file's first `size` bytes, already read: the whole file, or at least
// its first 1000 slots where it is longer.
SlotScan ScanLedgerSlots(const uint8_t* bytes, size_t size, size_t slotSize,
                         size_t majorItemOffset);

// An entry count as loaders use it: a count outside 0..1000 makes no sense and is taken as 0.
inline int UsableEntryCount(int count) { return count >= 0 && count <= kScanSlotLimit ? count : 0; }

}  // namespace mirubo
