/*
 * Overwrites a file's leading bytes with a record and keeps the rest, by reading the file whole
 * and replacing it.
 */
#include "storage/record_file.h"

#include <algorithm>

#include "storage/journal.h"
#include "storage/slot_file.h"

namespace mirubo {

Status WriteLeadingRecord(const std::filesystem::path& path, const std::vector<uint8_t>& record) {
  std::vector<uint8_t> contents;
  Status s = ReadWholeFile(path, &contents);
  // A missing file reads as empty and becomes the record alone; any other read failure stops
  // before writing.
  if (!s.ok() && s.code() != Status::Code::kNotFound) return s;
  if (contents.size() < record.size()) contents.resize(record.size(), 0);
  std::copy(record.begin(), record.end(), contents.begin());
  return ReplaceFile(path, contents);
}

}  // namespace mirubo
