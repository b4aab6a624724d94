/*
 * Keeps each day's memo as one fixed-size slot in a file per month; day d's slot starts at (d − 1)
 * × kMemoSlotSize. OpenDayMemo reads straight from disk: it first creates the month file filled
 * with blanks if it is missing or empty, then decodes the slot from CP932 up to the first NUL.
 * SaveDayMemo writes only through a FileChange: it queues a blank month file when needed, then the
 * encoded slot. Both check the date first.
 */
#include "tools/memo_file.h"

#include <vector>

#include "storage/journal.h"
#include "storage/slot_file.h"
#include "storage/text_field.h"

namespace mirubo {
namespace {

Status CheckDate(const Date& date) {
  // Only the month range and a day from 1 to kMemoSlots are checked; the year is not.
  if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > kMemoSlots) {
    return Status::InvalidArgument("日付が正しくありません: " + std::to_string(date.year) + "/" +
                                   std::to_string(date.month) + "/" + std::to_string(date.day));
  }
  return Status::Ok();
}

std::filesystem::path MemoPath(const std::filesystem::path& dir, const Date& date) {
  return dir / MemoFileName(date.year, date.month);
}

// Day 1 maps to offset 0, and day 3 to 2 × kMemoSlotSize.
uint64_t SlotOffset(int day) { return static_cast<uint64_t>(day - 1) * kMemoSlotSize; }

// A month without memos gets 31 blank ones, so that every day reads as 500 blanks.
Status EnsureMemoFile(const std::filesystem::path& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  // A file that is missing, unreadable for its size, or empty gets a new blank one; any other file
  // is left as it is.
  if (!ec && size > 0) return Status::Ok();
  return ReplaceFile(path, std::vector<uint8_t>(kMemoFileSize, ' '));
}

}  // namespace

std::string MemoFileName(int year, int month) {
  std::string name = "memo.";
  // Only the year's last digit is used; the extra + 10 keeps negative years in 0 to 9. For
  // example, year 15 and month 4 give "memo.504".
  name += static_cast<char>('0' + (year % 10 + 10) % 10);
  name += static_cast<char>('0' + (month / 10) % 10);
  name += static_cast<char>('0' + month % 10);
  return name;
}

Status OpenDayMemo(const std::filesystem::path& dir, const Date& date, std::string* text) {
  if (Status s = CheckDate(date); !s.ok()) return s;
  const std::filesystem::path path = MemoPath(dir, date);
  if (Status s = EnsureMemoFile(path); !s.ok()) return s;
  std::vector<uint8_t> slot;
  size_t got = 0;
  if (Status s = ReadAt(path, SlotOffset(date.day), kMemoSlotSize, &slot, &got, kMemoFileSize);
      !s.ok()) {
    return s;
  }
  // The memo keeps its trailing blanks; only a NUL (never-written bytes) ends it early.
  size_t end = 0;
  while (end < slot.size() && slot[end] != 0) ++end;
  *text = DecodeCp932(std::string_view(reinterpret_cast<const char*>(slot.data()), end));
  return Status::Ok();
}

Status SaveDayMemo(FileChange* change, const Date& date, const std::string& text) {
  if (Status s = CheckDate(date); !s.ok()) return s;
  const std::string name = MemoFileName(date.year, date.month);
  uint64_t size = 0;
  Status s = change->FileSize(name, &size);
  // A missing or empty file is replaced with blanks before the slot is written, so the slot lands
  // inside a full-size file. Any other error stops the save.
  if (s.code() == Status::Code::kNotFound || (s.ok() && size == 0)) {
    change->Replace(name, std::vector<uint8_t>(kMemoFileSize, ' '));
  } else if (!s.ok()) {
    return s;
  }
  std::vector<uint8_t> slot(kMemoSlotSize);
  EncodeTextField(slot.data(), slot.size(), text);
  change->WriteAt(name, SlotOffset(date.day), std::move(slot));
  return Status::Ok();
}

}  // namespace mirubo
