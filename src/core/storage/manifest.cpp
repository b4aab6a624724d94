/*
 * Turns the manifest to and from its text, reads it from a folder, and measures data files as
 * entries of size and CRC-32. A caller holds a Manifest of what it last saw, from ReadManifest or
 * ScanDataFiles. Before committing a FileChange, FilesChangedSince compares each data file the
 * change writes against that Manifest, and NoteWrittenFiles records what the change leaves. Files
 * whose names IsDataFileName refuses are passed over throughout.
 */
#include "storage/manifest.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <system_error>

#include "storage/byte_stream.h"
#include "storage/data_folder.h"
#include "storage/slot_file.h"

namespace mirubo {
namespace {

// DecodeManifest compares the first line with this text byte for byte, so any other version number
// is Corrupt.
constexpr std::string_view kFirstLine = "mirubo-manifest 1";
// A data folder holds some 200 files; a manifest many times that is no manifest of this program.
constexpr size_t kManifestSizeLimit = size_t{1} << 20;

// Zero-padded lowercase hex at least `digits` wide: Hex(0xabc, 8) gives "00000abc". The buffer
// holds 16 hex digits and the NUL.
std::string Hex(uint64_t value, int digits) {
  char text[24];
  std::snprintf(text, sizeof text, "%0*llx", digits, static_cast<unsigned long long>(value));
  return text;
}

// Takes only digits of `base`, with no sign or spaces, and for base 16 only lowercase letters:
// "1f" gives 31, "1F" is refused. Empty text and text over 20 characters are refused, and *value
// is set only on success.
bool ParseNumber(std::string_view text, int base, uint64_t* value) {
  if (text.empty() || text.size() > 20) return false;
  uint64_t v = 0;
  for (const char c : text) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (digit < 0 || digit >= base) return false;
    v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
  }
  *value = v;
  return true;
}

// Splits "A B C" at single spaces.
std::vector<std::string_view> Fields(std::string_view line) {
  // Two spaces in a row give an empty field, and a line with no space gives one field, so the
  // result always has at least one element: "a  b" gives "a", "", "b".
  std::vector<std::string_view> fields;
  size_t from = 0;
  for (;;) {
    const size_t space = line.find(' ', from);
    fields.push_back(line.substr(from, space - from));
    if (space == std::string_view::npos) return fields;
    from = space + 1;
  }
}

// Whether each of `writes` puts into the file `disk` only the bytes it already holds there.
bool WritesWhatItHolds(const std::vector<const FileChange::Write*>& writes,
                       const std::vector<uint8_t>& disk) {
  // A write passes only if it does not resize the file and lies wholly inside it with equal bytes.
  // The offset is checked against the size before the subtraction, so the remaining length cannot
  // wrap.
  return std::all_of(writes.begin(), writes.end(), [&](const FileChange::Write* write) {
    return !write->resize && write->offset <= disk.size() &&
           write->bytes.size() <= disk.size() - write->offset &&
           std::equal(write->bytes.begin(), write->bytes.end(),
                      disk.begin() + static_cast<std::ptrdiff_t>(write->offset));
  });
}

}  // namespace

ManifestEntry EntryOfBytes(std::span<const uint8_t> bytes) {
  return ManifestEntry{bytes.size(), Crc32(bytes)};
}

// The map yields the file lines in name order. The closing checksum covers every byte before the
// end line, the same span DecodeManifest checks with bytes.first(last + 1).
std::vector<uint8_t> EncodeManifest(const Manifest& manifest) {
  std::string text(kFirstLine);
  text += "\ngeneration " + std::to_string(manifest.generation) + "\n";
  for (const auto& [name, entry] : manifest.files) {
    text += name + " " + std::to_string(entry.size) + " " + Hex(entry.crc, 8) + "\n";
  }
  std::vector<uint8_t> bytes(text.begin(), text.end());
  const std::string end = "end " + Hex(Crc32(bytes), 8) + "\n";
  bytes.insert(bytes.end(), end.begin(), end.end());
  return bytes;
}

Status DecodeManifest(std::span<const uint8_t> bytes, Manifest* manifest) {
  const Status damaged = Status::Corrupt(std::string(kManifestFileName) + " は壊れています");
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // The closing line holds the checksum of all before it; nothing is believed before it matches.
  if (text.empty() || text.back() != '\n') return damaged;
  // `last` is the newline closing the line before the end line; the search starts at size - 2 to
  // step over the final newline. For "...generation 1\nend 89abcdef\n" it is the newline after
  // "generation 1".
  const size_t last = text.rfind('\n', text.size() - 2);
  if (last == std::string_view::npos) return damaged;
  const std::vector<std::string_view> end = Fields(text.substr(last + 1, text.size() - last - 2));
  uint64_t crc = 0;
  if (end.size() != 2 || end[0] != "end" || !ParseNumber(end[1], 16, &crc) ||
      Crc32(bytes.first(last + 1)) != crc) {
    return damaged;
  }
  Manifest decoded;
  size_t from = 0;
  int line_number = 0;
  while (from <= last) {
    const size_t newline = text.find('\n', from);
    const std::string_view line = text.substr(from, newline - from);
    from = newline + 1;
    ++line_number;
    const std::vector<std::string_view> fields = Fields(line);
    if (line_number == 1) {
      if (line != kFirstLine) return damaged;
    } else if (line_number == 2) {
      if (fields.size() != 2 || fields[0] != "generation" ||
          !ParseNumber(fields[1], 10, &decoded.generation)) {
        return damaged;
      }
    } else {
      ManifestEntry entry;
      uint64_t file_crc = 0;
      const std::string name(fields[0]);
      // A CRC-32 fits in 32 bits, so a larger value is Corrupt rather than cut down. A name listed
      // twice keeps its later entry.
      if (fields.size() != 3 || !IsDataFileName(name) || !ParseNumber(fields[1], 10, &entry.size) ||
          !ParseNumber(fields[2], 16, &file_crc) || file_crc > 0xffffffffu) {
        return damaged;
      }
      entry.crc = static_cast<uint32_t>(file_crc);
      decoded.files[name] = entry;
    }
  }
  // A text with no generation line is refused. *manifest is written only after every line has
  // parsed, so a failure leaves it as it was.
  if (line_number < 2) return damaged;
  *manifest = std::move(decoded);
  return Status::Ok();
}

Status ReadManifest(const std::filesystem::path& dir, Manifest* manifest) {
  std::vector<uint8_t> bytes;
  // A file over 1 MiB is not read; NotFound and other read failures are passed up as they are.
  if (Status s = ReadWholeFile(dir / kManifestFileName, &bytes, kManifestSizeLimit); !s.ok()) {
    return s;
  }
  return DecodeManifest(bytes, manifest);
}

Status DataFileEntry(const std::filesystem::path& dir, const std::string& name, bool* exists,
                     ManifestEntry* entry) {
  std::vector<uint8_t> bytes;
  // Only NotFound counts as missing; any other failure returns with *exists true and *entry
  // untouched.
  const Status s = ReadWholeFile(dir / name, &bytes);
  *exists = s.code() != Status::Code::kNotFound;
  if (!*exists) return Status::Ok();
  if (s.ok()) *entry = EntryOfBytes(bytes);
  return s;
}

Status ScanDataFiles(const std::filesystem::path& dir, Manifest* manifest) {
  Manifest scanned;
  std::error_code ec;
  // One buffer serves every file in turn. A failed listing or read leaves *manifest as it was, and
  // generation stays 0.
  std::vector<uint8_t> bytes;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!IsDataFileName(name)) continue;
    const Status s = ReadWholeFile(it->path(), &bytes);
    if (s.code() == Status::Code::kNotFound) continue;  // gone since the listing
    if (!s.ok()) return s;
    scanned.files[name] = EntryOfBytes(bytes);
  }
  if (ec) return Status::IoError(dir.string() + ": " + ec.message());
  *manifest = std::move(scanned);
  return Status::Ok();
}

Status FilesChangedSince(const FileChange& change, const Manifest& seen,
                         std::vector<std::string>* changed) {
  changed->clear();
  std::vector<uint8_t> disk;
  const std::vector<std::string> names = change.FileNames();
  const std::vector<std::vector<const FileChange::Write*>> writes = change.WritesByFile();
  // names[f] and writes[f] describe the same file. The checks run from cheapest to dearest: a
  // write of bytes already on disk passes, then a file that matches `seen` passes, and only then
  // is the change's result compared with the disk.
  for (size_t f = 0; f < names.size(); ++f) {
    const std::string& name = names[f];
    if (!IsDataFileName(name)) continue;
    const Status s = ReadWholeFile(change.dir() / name, &disk);
    const bool exists = s.code() != Status::Code::kNotFound;
    if (exists && !s.ok()) return s;
    // A change that writes only what the file holds (a save at shut-down of what nobody changed)
    // leaves it as it stands, whoever wrote it: no checksum is needed to pass it.
    if (exists && WritesWhatItHolds(writes[f], disk)) continue;
    const auto known = seen.files.find(name);
    const bool as_seen = known == seen.files.end()
                             ? !exists
                             : exists && EntryOfBytes(disk) == known->second;
    if (as_seen) continue;
    const std::vector<uint8_t>* after = nullptr;
    // A file changed elsewhere is still not named when the change would leave exactly its current
    // bytes, or would leave absent a file already gone. Written "A" at 0, the test's replaced
    // kouza3.dat differs afterwards and is named; a failed View also counts as altering.
    const bool alters = change.Exists(name) != exists ||
                        (exists && (!change.View(name, &after).ok() || *after != disk));
    if (alters) changed->push_back(name);
  }
  return Status::Ok();
}

// Entries come from the bytes the change holds, through View, not from the disk. A removed file's
// entry is erased, so that file is next expected to be missing; generation is left as it was.
Status NoteWrittenFiles(const FileChange& change, Manifest* seen) {
  for (const std::string& name : change.FileNames()) {
    if (!IsDataFileName(name)) continue;
    const std::vector<uint8_t>* bytes = nullptr;
    if (!change.Exists(name)) {
      seen->files.erase(name);
    } else if (Status s = change.View(name, &bytes); !s.ok()) {
      return s;
    } else {
      seen->files[name] = EntryOfBytes(*bytes);
    }
  }
  return Status::Ok();
}

}  // namespace mirubo
