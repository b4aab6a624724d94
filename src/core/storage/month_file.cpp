/*
 * Reads and writes the month files, each a run of fixed-size day slots, one per day, named from
 * the year's last digit and the month. Day records are a count plus a fixed array of cash entries,
 * encoded through member tables bound to the field specs. Writes go through a FileChange: the
 * month file is created zero-filled if missing or empty, the held slot is read, the new slot is
 * encoded, and KeepStoredTexts puts back stored text bytes wherever the decoded text is unchanged.
 * A damaged count decodes as 0, but reading a single day reports it as Corrupt. Path-based helpers
 * read whole months and detect files cut short.
 */
#include "storage/month_file.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "storage/byte_coding.h"
#include "storage/formats/field_table.h"
#include "storage/journal.h"
#include "storage/ledger_date.h"
#include "storage/slot_file.h"
#include "storage/text_field.h"

namespace mirubo {
namespace {

// Binds each field spec, looked up by name, to its CashEntry member for the generic encoder and
// decoder; the static_assert stops the build if the format gains a field with no member here.
constexpr MemberField<CashEntry> kCashEntryMembers[] = {
    {FieldNamed(kCashEntryFields, "majorItem"), &CashEntry::majorItem},
    {FieldNamed(kCashEntryFields, "middleItem"), &CashEntry::middleItem},
    {FieldNamed(kCashEntryFields, "minorItem"), &CashEntry::minorItem},
    {FieldNamed(kCashEntryFields, "income"), &CashEntry::income},
    {FieldNamed(kCashEntryFields, "expense"), &CashEntry::expense},
};
static_assert(std::size(kCashEntryMembers) == kCashEntryFields.size());

std::filesystem::path MonthPath(const std::filesystem::path& dir, int year, int month) {
  return dir / MonthFileName(year, month);
}

// Only the month (1..12) and the day against the slot count are checked; the year is not, and a
// day is not checked against the month's real length.
Status CheckDate(const Date& date) {
  if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > kMonthFileSlots) {
    return Status::InvalidArgument("日付が正しくありません: " + std::to_string(date.year) + "/" +
                                   std::to_string(date.month) + "/" + std::to_string(date.day));
  }
  return Status::Ok();
}

// Day 1 is at offset 0 and day d at (d - 1) * kDayRecordSize; widening before the multiply keeps
// the product from overflowing int.
uint64_t SlotOffset(int day) { return static_cast<uint64_t>(day - 1) * kDayRecordSize; }

}  // namespace

void EncodeCashEntry(const CashEntry& entry, uint8_t* out) {
  EncodeFields<CashEntry>(kCashEntryMembers, entry, out);
}

CashEntry DecodeCashEntry(std::span<const uint8_t> in, const RecordPlace& place) {
  FieldReader r(in, kCashEntrySize, place);
  CashEntry entry;
  DecodeFields<CashEntry>(kCashEntryMembers, r, &entry);
  return entry;
}

void KeepStoredTexts(const uint8_t* held, int heldCount, uint8_t* out, int count) {
  const auto plain = [](const uint8_t* field, size_t width) {
    return std::all_of(field, field + width, [](uint8_t b) { return b < 0x80; });
  };
  const auto at = [](const uint8_t* entries, int i, size_t offset) {
    return entries + static_cast<size_t>(i) * kCashEntrySize + offset;
  };
  // Only text columns are considered; amounts are always written as encoded.
  for (const FieldSpec& item : kCashEntryFields) {
    if (!item.IsText()) continue;
    const TextFieldPlace field = item.place();
    // The stored texts beyond ASCII, decoded only once a field differs from its own place's
    // bytes: a record written back mostly as it stood decodes nothing.
    std::vector<std::pair<std::string, const uint8_t*>> stored;
    // The held texts are decoded lazily, once per column, and only when some entry in that column
    // actually needs a match.
    bool decoded = false;
    for (int i = 0; i < count; ++i) {
      uint8_t* bytes = out + static_cast<size_t>(i) * kCashEntrySize + field.offset;
      // Entries at or past heldCount have no held place of their own and can only borrow another
      // entry's bytes.
      const uint8_t* own = i < heldCount ? at(held, i, field.offset) : nullptr;
      if (own != nullptr && std::equal(bytes, bytes + field.width, own)) continue;
      // Only texts beyond ASCII can have been stored in other bytes than they encode to.
      if (plain(bytes, field.width)) continue;
      if (!decoded) {
        for (int j = 0; j < heldCount; ++j) {
          const uint8_t* candidate = at(held, j, field.offset);
          if (!plain(candidate, field.width)) {
            stored.emplace_back(DecodeTextField(candidate, field.width), candidate);
          }
        }
        decoded = true;
      }
      const std::string text = DecodeTextField(bytes, field.width);
      // The entry's own place first, so that two stored forms of one text both stay.
      const uint8_t* same = nullptr;
      // A match at the entry's own place wins outright; otherwise the first held match is used, so
      // each of two differently stored forms of one text keeps its own bytes.
      for (const auto& [stored_text, candidate] : stored) {
        if (stored_text != text) continue;
        if (candidate == own) {
          same = own;
          break;
        }
        if (same == nullptr) same = candidate;
      }
      if (same != nullptr) std::copy(same, same + field.width, bytes);
    }
  }
}

// All kMaxDayEntries entries are written, not just the first entryCount, and the count is written
// as given, without clamping.
void EncodeDayRecord(const DayRecord& day, uint8_t* out) {
  FieldWriter w(out);
  w.I16(kDayEntryCount, 0, day.entryCount);
  for (int i = 0; i < kMaxDayEntries; ++i)
    EncodeCashEntry(day.entries[i], w.Element(kDayEntries, i));
}

// Reads only the count, through a reader sized to end at the count with no place, so the one
// report comes from here. A count in 0..kDayEntries.count inclusive is valid; anything else is
// reported once and the caller reads it as 0.
bool DayCountDamaged(std::span<const uint8_t> in, const RecordPlace& place) {
  const int count = FieldReader(in, kDayEntryCount.end(), {}).I16(kDayEntryCount);
  if (count >= 0 && count <= static_cast<int>(kDayEntries.count)) return false;
  place.Report(kDayEntryCount, 0,
               "count " + std::to_string(count) + " outside 0 to " +
                   std::to_string(kDayEntries.count) + ", read as 0");
  return true;
}

// Texts are described by their full place and amounts by their offset only.
const LineFields& CashEntryFields() {
  static constexpr LineFields kFields{{0, 0},
                                      FieldNamed(kCashEntryFields, "majorItem").place(),
                                      FieldNamed(kCashEntryFields, "middleItem").place(),
                                      FieldNamed(kCashEntryFields, "minorItem").place(),
                                      FieldNamed(kCashEntryFields, "income").offset,
                                      FieldNamed(kCashEntryFields, "expense").offset};
  return kFields;
}

// Points into raw day bytes without a bounds check; the caller must pass a whole slot.
const uint8_t* DayEntries(const uint8_t* day) { return day + kDayEntries.offset; }

// A count outside 0..kDayEntries.count reads as 0, matching DecodeDayRecord.
int DayEntryCount(const uint8_t* day) {
  const int count = DecodeI16LE(day + kDayEntryCount.offset);
  return count < 0 || count > static_cast<int>(kDayEntries.count) ? 0 : count;
}

// Even with a damaged count, every entry is still decoded, each with its own element place so that
// its damage is reported under its index.
DayRecord DecodeDayRecord(std::span<const uint8_t> in, const RecordPlace& place) {
  FieldReader r(in, kDayRecordSize, place);
  DayRecord day;
  day.entryCount = DayCountDamaged(r.bytes(), place) ? 0 : r.I16(kDayEntryCount);
  for (size_t i = 0; i < kDayEntries.count; ++i) {
    day.entries[i] = DecodeCashEntry(r.Element(kDayEntries, i), r.ElementPlace(kDayEntries, i));
  }
  return day;
}

// Only the year's last digit enters the name, so 1997/3 and 2007/3 both give "mirubo.703"; adding
// 10 before the second modulo keeps a negative year's digit in 0..9, e.g. -3 gives 7.
std::string MonthFileName(int year, int month) {
  const int digit = (year % 10 + 10) % 10;
  std::string name = "mirubo.";
  name += static_cast<char>('0' + digit);
  name += static_cast<char>('0' + (month / 10) % 10);
  name += static_cast<char>('0' + month % 10);
  return name;
}

// An invalid month yields CheckDate's InvalidArgument. A file that exists and is non-empty is kept
// as it is, even if short; a missing or empty file, or any error reading its size, leads to
// replacing it with kMonthFileSize zero bytes.
Status EnsureMonthFile(const std::filesystem::path& dir, int year, int month) {
  if (month < 1 || month > 12) return CheckDate(Date{year, month, 1});
  const std::filesystem::path path = MonthPath(dir, year, month);
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (!ec && size > 0) return Status::Ok();
  return ReplaceFile(path, std::vector<uint8_t>(kMonthFileSize, 0));
}

namespace {

// A damaged count yields an empty day and a Corrupt status whose message says nothing will be
// written to that day; otherwise the slot is decoded in full.
Status DecodeDaySlot(const std::vector<uint8_t>& slot, const Date& date, DayRecord* day) {
  if (DayCountDamaged(slot)) {
    *day = DayRecord{};
    return Status::Corrupt(
        PlainDateText(date) + " の現金データの件数が壊れています (" +
        std::to_string(FieldReader(slot, kDayRecordSize, {}).I16(kDayEntryCount)) + " 件、" +
        MonthFileName(date.year, date.month) + ")。この日には書き込みません。");
  }
  *day = DecodeDayRecord(slot);
  return Status::Ok();
}

}  // namespace

// A missing month file reads as an empty day with Ok; other read errors are passed back unchanged.
Status ReadDayRecord(const std::filesystem::path& dir, const Date& date, DayRecord* day) {
  if (Status s = CheckDate(date); !s.ok()) return s;
  std::vector<uint8_t> slot;
  size_t got = 0;
  Status s = ReadAt(MonthPath(dir, date.year, date.month), SlotOffset(date.day), kDayRecordSize,
                    &slot, &got, kMonthFileSize);
  if (s.code() == Status::Code::kNotFound) {
    *day = DayRecord{};
    return Status::Ok();
  }
  if (!s.ok()) return s;
  // A slot cut short by the end of the file reads with the missing bytes as NUL.
  return DecodeDaySlot(slot, date, day);
}

// Gathers the write into a FileChange and hands it to CommitGathered.
Status WriteDayRecord(const std::filesystem::path& dir, const Date& date, const DayRecord& day) {
  return CommitGathered(dir,
                        [&](FileChange* change) { return WriteDayRecord(change, date, day); });
}

// Same rules as the path version, but the size comes through the change, so a file created earlier
// in the same change counts as present. NotFound creates the file; any other error is returned.
Status EnsureMonthFile(FileChange* change, int year, int month) {
  if (month < 1 || month > 12) return CheckDate(Date{year, month, 1});
  uint64_t size = 0;
  Status s = change->FileSize(MonthFileName(year, month), &size);
  if (s.ok() && size > 0) return s;
  if (!s.ok() && s.code() != Status::Code::kNotFound) return s;
  change->WriteAt(MonthFileName(year, month), 0, std::vector<uint8_t>(kMonthFileSize, 0));
  return Status::Ok();
}

// Reading through the change sees writes gathered earlier in it, not just what is on disk.
Status ReadDayRecord(const FileChange& change, const Date& date, DayRecord* day) {
  if (Status s = CheckDate(date); !s.ok()) return s;
  std::vector<uint8_t> slot;
  size_t got = 0;
  Status s = change.ReadAt(MonthFileName(date.year, date.month), SlotOffset(date.day),
                           kDayRecordSize, &slot, &got);
  if (s.code() == Status::Code::kNotFound) {
    *day = DayRecord{};
    return Status::Ok();
  }
  if (!s.ok()) return s;
  return DecodeDaySlot(slot, date, day);
}

// Works on month bytes already in memory. Unlike DayEntryCount, a count out of range gives the
// largest count, so callers still go over every entry of a damaged day. For day 1 the count sits
// at kDayEntryCount.offset.
int DayEntryCountIn(const std::vector<uint8_t>& monthFile, int day) {
  const uint64_t at = SlotOffset(day) + kDayEntryCount.offset;
  // A count cut short by the end of the file reads with the missing byte as NUL.
  uint8_t stored[kDayEntryCount.size] = {};
  for (uint64_t i = 0; i < kDayEntryCount.size; ++i) {
    if (at + i < monthFile.size()) stored[i] = monthFile[static_cast<size_t>(at + i)];
  }
  const int count = DecodeI16LE(stored);
  const int most = static_cast<int>(kDayEntries.count);
  return count < 0 || count > most ? most : count;
}

Status WriteDayRecord(FileChange* change, const Date& date, const DayRecord& day) {
  if (Status s = CheckDate(date); !s.ok()) return s;
  // Creating the month file first lets the held slot read as zeros for a new month.
  if (Status s = EnsureMonthFile(change, date.year, date.month); !s.ok()) return s;
  const std::string name = MonthFileName(date.year, date.month);
  std::vector<uint8_t> held;
  size_t got = 0;
  if (Status s = change->ReadAt(name, SlotOffset(date.day), kDayRecordSize, &held, &got); !s.ok()) {
    return s;
  }
  // The slot starts zeroed, so any byte the encoder leaves untouched is written as 0.
  std::vector<uint8_t> slot(kDayRecordSize, 0);
  EncodeDayRecord(day, slot.data());
  // Lines nobody edited keep their stored bytes.
  KeepStoredTexts(held.data() + kDayEntries.offset, kMaxDayEntries,
                  slot.data() + kDayEntries.offset, kMaxDayEntries);
  change->WriteAt(name, SlotOffset(date.day), std::move(slot));
  return Status::Ok();
}

// Gives the number of whole day slots in a month file shorter than full size; an invalid month, a
// missing or non-regular file, a size error, an empty file or a full-sized file gives nullopt.
// E.g. a file of 2.5 slots gives 2.
std::optional<int> TruncatedMonthDays(const std::filesystem::path& dir, int year, int month) {
  if (!CheckDate(Date{year, month, 1}).ok()) return std::nullopt;
  std::error_code ec;
  const std::filesystem::path path = MonthPath(dir, year, month);
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size == 0 || size >= kMonthFileSize) return std::nullopt;
  return static_cast<int>(size / kDayRecordSize);
}

// Tells the user that from day wholeDays + 1 on, entries cannot be read and are shown as empty
// days.
std::string TruncatedMonthMessage(int year, int month, int wholeDays) {
  return std::to_string(year) + "年" + std::to_string(month) + "月の現金データ（" +
         MonthFileName(year, month) + "）は途中で切れています。" + std::to_string(wholeDays + 1) +
         "日から後の明細は読めないため、空の日として表示されます。";
}

Status ReadMonthFileBytes(const std::filesystem::path& dir, int year, int month,
                          std::span<uint8_t, kMonthFileSize> bytes) {
  if (Status s = CheckDate(Date{year, month, 1}); !s.ok()) return s;
  // A missing file reads as all zeros, the same as a freshly created month.
  Status s = ReadAt(MonthPath(dir, year, month), 0, bytes, nullptr, kMonthFileSize);
  if (s.code() == Status::Code::kNotFound) {
    std::fill(bytes.begin(), bytes.end(), 0);
    s = Status::Ok();
  }
  return s;
}

Status ReadMonthFileBytes(const std::filesystem::path& dir, int year, int month,
                          std::vector<uint8_t>* bytes) {
  // Sizes the vector to a full month so that the fixed-extent span overload can be used.
  bytes->resize(kMonthFileSize);
  return ReadMonthFileBytes(dir, year, month, std::span<uint8_t, kMonthFileSize>(*bytes));
}

Status ReadMonthFile(const std::filesystem::path& dir, int year, int month,
                     std::array<DayRecord, kMonthFileSlots>* days) {
  // Every day is emptied first, so a failed read leaves only empty days behind.
  days->fill(DayRecord{});
  std::vector<uint8_t> bytes;
  if (Status s = ReadMonthFileBytes(dir, year, month, &bytes); !s.ok()) return s;
  const std::span<const uint8_t> file(bytes);
  // Slots are decoded with no place, so damage goes unreported here, and a damaged count reads as
  // 0.
  for (int d = 1; d <= kMonthFileSlots; ++d) {
    (*days)[d - 1] = DecodeDayRecord(file.subspan(SlotOffset(d), kDayRecordSize));
  }
  return Status::Ok();
}

}  // namespace mirubo
