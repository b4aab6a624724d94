/*
 * Loads and saves the clipboard record in clicp.dat. LoadClipboard reads at most one record's
 * bytes and accepts a missing file, a short file or an out-of-range count, reporting the damage it
 * finds. EncodeClipboardRecord lays out the count and every entry. WriteClipboard puts that
 * encoding into a FileChange and keeps the stored texts of unedited lines. SaveClipboard commits
 * such a change for a directory.
 */
#include "tools/clipboard_file.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "storage/formats/field_table.h"
#include "storage/journal.h"
#include "storage/month_file.h"
#include "storage/slot_file.h"

namespace mirubo {

Status LoadClipboard(const std::filesystem::path& dir, ClipboardRecord* clipboard,
                     std::vector<Damage>* damage) {
  *clipboard = ClipboardRecord{};
  std::vector<uint8_t> bytes;
  size_t got = 0;
  Status s = ReadAt(dir / kClipboardFileName, 0, kClipboardRecordSize, &bytes, &got,
                    kClipboardSlotSize);
  // No file means an empty clipboard, not an error.
  if (s.code() == Status::Code::kNotFound) return Status::Ok();
  if (!s.ok()) return s;
  // A file too short to hold the count reads as empty.
  if (got < kClipEntries.offset) return Status::Ok();
  const RecordPlace place{damage, kClipboardFileName};
  const FieldReader r(std::span<const uint8_t>(bytes).first(got), 0, place);
  // A file cut short keeps the whole entries it holds; the shut-down save then writes them back
  // rather than an empty clipboard.
  const int whole_entries = static_cast<int>(
      std::min<size_t>((got - kClipEntries.offset) / kClipEntries.size, kClipEntries.count));
  clipboard->clipCount = r.I16(kClipCount);
  if (clipboard->clipCount < 0 || clipboard->clipCount > static_cast<int>(kClipEntries.count)) {
    place.Report(kClipCount, 0,
                 "count " + std::to_string(clipboard->clipCount) + " outside 0 to " +
                     std::to_string(kClipEntries.count) + ", read as 0");
    clipboard->clipCount = 0;
  }
  // Example: a 152-byte file holds (152 - 2) / 60 = 2 whole entries, so a stored count of 3 is cut
  // to 2 and reported.
  if (clipboard->clipCount > whole_entries) {
    place.Report(kClipEntries, static_cast<size_t>(whole_entries),
                 "cut short after " + std::to_string(whole_entries) + " of " +
                     std::to_string(clipboard->clipCount) + " entries");
    clipboard->clipCount = static_cast<int16_t>(whole_entries);
  }
  // Every whole entry is decoded, even those past the count, so they can be written back. Only
  // entries within the count get a place, so damage is reported only for them.
  for (int i = 0; i < whole_entries; ++i) {
    clipboard->clipEntries[i] =
        DecodeCashEntry(r.Element(kClipEntries, i),
                        i < clipboard->clipCount ? r.ElementPlace(kClipEntries, i) : RecordPlace{});
  }
  return Status::Ok();
}

// Only slot 1 is used: the record replaces the file's first 6002 bytes, and a new file is the
// record alone rather than a whole 11204-byte slot.
std::vector<uint8_t> EncodeClipboardRecord(const ClipboardRecord& clipboard) {
  // All kClipboardCapacity entries are encoded, not just the first clipCount of them.
  std::vector<uint8_t> bytes(kClipboardRecordSize);
  FieldWriter w(bytes.data());
  w.I16(kClipCount, 0, clipboard.clipCount);
  for (int i = 0; i < kClipboardCapacity; ++i) {
    EncodeCashEntry(clipboard.clipEntries[i], w.Element(kClipEntries, i));
  }
  return bytes;
}

Status WriteClipboard(FileChange* change, const ClipboardRecord& clipboard) {
  std::vector<uint8_t> bytes = EncodeClipboardRecord(clipboard);
  std::vector<uint8_t> held;
  size_t got = 0;
  Status s = change->ReadAt(kClipboardFileName, 0, kClipboardRecordSize, &held, &got);
  // A missing file is no failure here; there are simply no stored texts to keep.
  if (!s.ok() && s.code() != Status::Code::kNotFound) return s;
  if (s.ok()) {
    // Lines nobody edited keep their stored bytes.
    const size_t at = kClipEntries.offset;
    // Counts the whole entries in the held bytes the same way LoadClipboard does; a file shorter
    // than the count field gives 0.
    const int whole = static_cast<int>(
        std::min<size_t>(got > at ? (got - at) / kClipEntries.size : 0, kClipEntries.count));
    KeepStoredTexts(held.data() + at, whole, bytes.data() + at, kClipboardCapacity);
  }
  change->WriteAt(kClipboardFileName, 0, std::move(bytes));
  return Status::Ok();
}

Status SaveClipboard(const std::filesystem::path& dir, const ClipboardRecord& clipboard) {
  // Gathers the write into one change and commits it for the directory.
  return CommitGathered(dir,
                        [&](FileChange* change) { return WriteClipboard(change, clipboard); });
}

}  // namespace mirubo
