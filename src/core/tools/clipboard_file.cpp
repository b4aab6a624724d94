#include "tools/clipboard_file.h"

#include <algorithm>
#include <vector>

#include "storage/byte_coding.h"
#include "storage/month_file.h"
#include "storage/journal.h"
#include "storage/slot_file.h"

namespace mirubo {
namespace {

constexpr size_t kClipCountOffset = 0;
constexpr size_t kClipEntriesOffset = 2;
static_assert(kClipEntriesOffset + kClipboardCapacity * kCashEntrySize == kClipboardRecordSize);

}  // namespace

Status LoadClipboard(const std::filesystem::path& dir, ClipboardRecord* clipboard) {
  *clipboard = ClipboardRecord{};
  std::vector<uint8_t> bytes;
  size_t got = 0;
  Status s = ReadAt(dir / kClipboardFileName, 0, kClipboardRecordSize, &bytes, &got,
                    kClipboardSlotSize);
  if (s.code() == Status::Code::kNotFound) return Status::Ok();
  if (!s.ok()) return s;
  if (got < kClipEntriesOffset) return Status::Ok();
  // A file cut short keeps the whole entries it holds; the shut-down save then writes them back
  // rather than an empty clipboard.
  const int whole_entries =
      static_cast<int>(std::min<size_t>((got - kClipEntriesOffset) / kCashEntrySize,
                                        kClipboardCapacity));
  clipboard->clipCount = DecodeI16LE(bytes.data() + kClipCountOffset);
  if (clipboard->clipCount < 0 || clipboard->clipCount > kClipboardCapacity) {
    clipboard->clipCount = 0;
  }
  clipboard->clipCount = static_cast<int16_t>(std::min<int>(clipboard->clipCount, whole_entries));
  for (int i = 0; i < whole_entries; ++i) {
    clipboard->clipEntries[i] =
        DecodeCashEntry(bytes.data() + kClipEntriesOffset + i * kCashEntrySize);
  }
  return Status::Ok();
}

// Only slot 1 is used: the record replaces the file's first 6002 bytes, and a new file is the
// record alone rather than a whole 11204-byte slot.
std::vector<uint8_t> EncodeClipboardRecord(const ClipboardRecord& clipboard) {
  std::vector<uint8_t> bytes(kClipboardRecordSize);
  EncodeI16LE(bytes.data() + kClipCountOffset, clipboard.clipCount);
  for (int i = 0; i < kClipboardCapacity; ++i) {
    EncodeCashEntry(clipboard.clipEntries[i],
                    bytes.data() + kClipEntriesOffset + i * kCashEntrySize);
  }
  return bytes;
}

Status WriteClipboard(FileChange* change, const ClipboardRecord& clipboard) {
  std::vector<uint8_t> bytes = EncodeClipboardRecord(clipboard);
  std::vector<uint8_t> held;
  size_t got = 0;
  Status s = change->ReadAt(kClipboardFileName, 0, kClipboardRecordSize, &held, &got);
  if (!s.ok() && s.code() != Status::Code::kNotFound) return s;
  if (s.ok()) {
    // Lines nobody edited keep their stored bytes.
    const int whole = static_cast<int>(
        std::min<size_t>(got > kClipEntriesOffset ? (got - kClipEntriesOffset) / kCashEntrySize : 0,
                         kClipboardCapacity));
    KeepStoredTexts(held.data() + kClipEntriesOffset, whole, bytes.data() + kClipEntriesOffset,
                    kClipboardCapacity);
  }
  change->WriteAt(kClipboardFileName, 0, std::move(bytes));
  return Status::Ok();
}

Status SaveClipboard(const std::filesystem::path& dir, const ClipboardRecord& clipboard) {
  return CommitGathered(dir,
                        [&](FileChange* change) { return WriteClipboard(change, clipboard); });
}

}  // namespace mirubo
