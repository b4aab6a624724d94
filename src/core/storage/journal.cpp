#include "storage/journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>

#include "storage/byte_stream.h"
#include "storage/data_folder.h"
#include "storage/manifest.h"
#include "storage/os_error.h"
#include "storage/slot_file.h"

namespace mirubo {
namespace {

constexpr std::string_view kMagic = "MIRUBOJ2";
constexpr std::string_view kFirstMagic = "MIRUBOJ1";  // entries without a kind: all writes
constexpr uint8_t kWriteEntry = 1;
constexpr uint8_t kResizeEntry = 2;
constexpr uint8_t kRemoveEntry = 3;
constexpr std::string_view kDoneMark = "DONE";
// The largest journal this program writes, and reads: a catch-up of decades writes each touched
// day slot and account slot a few times, well within it. A change that would need more is refused
// before anything is written; a larger journal is not one this program wrote.
constexpr size_t kJournalSizeLimit = size_t{64} << 20;

Status Errno(FileOperation operation, const std::filesystem::path& path) {
  const Status s = OsError(operation, path);
  return Status::IoError(s.message());
}

// Opens a file of the data folder for writing: never through a link, never anything but a
// regular file; a missing one is created (when `create`) with the folder's mode for new files.
Status OpenForWriting(const std::filesystem::path& path, bool create, int* out) {
  const int flags = O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW;
  int fd = ::open(path.c_str(), flags);
  if (fd < 0 && errno == ENOENT && create) {
    const mode_t mode = NewDataFileMode(path.parent_path());
    fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL, mode);
    // The mode asked for, whatever the process's mask leaves of it.
    if (fd >= 0) static_cast<void>(::fchmod(fd, mode));
  }
  if (fd < 0) {
    struct stat st {};
    if ((errno == ELOOP || errno == ENXIO || errno == EISDIR) && ::lstat(path.c_str(), &st) == 0) {
      return Status::IoError(path.filename().string() + " は通常のファイルではありません (" +
                             FileKindText(st.st_mode) + ")。書き込みません");
    }
    return Errno(FileOperation::kOpen, path);
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const mode_t mode = st.st_mode;
    ::close(fd);
    return Status::IoError(path.filename().string() + " は通常のファイルではありません (" +
                           FileKindText(mode) + ")。書き込みません");
  }
  *out = fd;
  return Status::Ok();
}

// Writes every entry of the change to its file, in order, and flushes each file once. The names
// of files it created are flushed with the directory when the journal is removed.
Status ApplyChange(const FileChange& change, FileWriter& writer) {
  const std::vector<std::string> names = change.FileNames();
  const std::vector<std::vector<const FileChange::Write*>> by_file = change.WritesByFile();
  for (size_t f = 0; f < names.size(); ++f) {
    const std::filesystem::path path = change.dir() / names[f];
    for (const FileChange::Write* write : by_file[f]) {
      Status s = write->remove   ? writer.Remove(path)
                 : write->resize ? writer.Resize(path, write->offset)
                                 : writer.WriteAt(path, write->offset, write->bytes);
      if (!s.ok()) return s;
    }
    // A file the change removes has nothing to flush: its removal lasts with the directory's.
    if (!by_file[f].back()->remove) {
      if (Status s = writer.Sync(path); !s.ok()) return s;
    }
  }
  return Status::Ok();
}

// Removes the journal once its change is in the files, and flushes the directory: the one flush
// of the directory that makes both the removal and the names of files the change created stay.
// Should the removal fail, the journal is cut to nothing, which makes it incomplete, so that it is
// never written again over later edits.
Status RemoveJournal(const std::filesystem::path& dir, FileWriter& writer) {
  const std::filesystem::path journal = dir / kJournalFileName;
  Status s = writer.Remove(journal);
  if (!s.ok()) {
    if (writer.Resize(journal, 0).ok() && writer.Sync(journal).ok()) return Status::Ok();
    return s;
  }
  return writer.Sync(dir);
}

// What a file looked like before a change, so that a failed write can be put back.
struct Original {
  std::string name;
  bool existed = false;
  uint64_t size = 0;
};

// Puts the files back as they were: every byte range the change touched gets its old bytes (for
// a new size, the bytes it cut off), then each file its old size; files it created go. The
// directory is flushed with the journal's removal that follows.
Status Undo(const FileChange& change, const std::vector<Original>& originals,
            const std::vector<std::vector<uint8_t>>& old_bytes, FileWriter& writer) {
  for (const Original& original : originals) {
    const std::filesystem::path path = change.dir() / original.name;
    if (!original.existed) {
      if (Status s = writer.Remove(path); !s.ok()) return s;
      continue;
    }
    const auto& writes = change.writes();
    for (size_t i = writes.size(); i-- > 0;) {
      if (writes[i].name != original.name || old_bytes[i].empty()) continue;
      const uint64_t at = writes[i].offset;
      if (Status s = writer.WriteAt(path, at, old_bytes[i]); !s.ok()) return s;
    }
    if (Status s = writer.Resize(path, original.size); !s.ok()) return s;
    if (Status s = writer.Sync(path); !s.ok()) return s;
  }
  return Status::Ok();
}

// The files the change writes as they stand, and the bytes each entry replaces: for a write the
// bytes under it, for a new size the bytes beyond it.
Status ReadOriginals(const FileChange& change, std::vector<Original>* originals,
                     std::vector<std::vector<uint8_t>>* old_bytes) {
  const std::vector<std::string> names = change.FileNames();
  const auto& writes = change.writes();
  for (const std::string& name : names) {
    Original original{name};
    const std::filesystem::path path = change.dir() / name;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
      if (!S_ISREG(st.st_mode)) {
        return Status::IoError(name + " は通常のファイルではありません (" +
                               FileKindText(st.st_mode) + ")");
      }
      original.existed = true;
      original.size = static_cast<uint64_t>(st.st_size);
    } else if (errno != ENOENT) {
      return Errno(FileOperation::kStat, path);
    }
    originals->push_back(original);
  }
  std::map<std::string_view, uint64_t> sizes;
  for (const Original& original : *originals) sizes[original.name] = original.size;
  std::map<std::string_view, std::pair<uint64_t, uint64_t>> spans;  // first byte, end
  for (const FileChange::Write& write : writes) {
    const uint64_t size = sizes[write.name];
    const uint64_t end =
        write.resize ? std::max(size, write.offset) : write.offset + write.bytes.size();
    auto [it, made] = spans.try_emplace(write.name, write.offset, end);
    if (!made) {
      it->second.first = std::min(it->second.first, write.offset);
      it->second.second = std::max(it->second.second, end);
    }
  }
  // Each file is read once, over every byte its entries touch: a write takes the bytes under it,
  // a new size the bytes beyond it.
  std::map<std::string_view, std::pair<uint64_t, std::vector<uint8_t>>> held;  // first byte, bytes
  for (const auto& [name, span] : spans) {
    std::vector<uint8_t> bytes;
    size_t got = 0;
    Status s = ReadAt(change.dir() / std::string(name), span.first,
                      static_cast<size_t>(span.second - span.first), &bytes, &got);
    if (s.code() == Status::Code::kNotFound)
      got = 0;
    else if (!s.ok())
      return s;
    bytes.resize(got);
    held.emplace(name, std::make_pair(span.first, std::move(bytes)));
  }
  for (const FileChange::Write& write : writes) {
    size_t length = write.bytes.size();
    if (write.resize) {
      const uint64_t size = sizes[write.name];
      length = size > write.offset ? static_cast<size_t>(size - write.offset) : 0;
    }
    const auto& [from, bytes] = held.at(write.name);
    const uint64_t at = write.offset - from;
    const size_t have =
        at < bytes.size() ? std::min<size_t>(length, bytes.size() - static_cast<size_t>(at)) : 0;
    const auto first =
        bytes.begin() + static_cast<std::ptrdiff_t>(std::min<uint64_t>(at, bytes.size()));
    old_bytes->emplace_back(first, first + static_cast<std::ptrdiff_t>(have));
  }
  return Status::Ok();
}

bool Overlaps(const FileChange::Write& a, const FileChange::Write& b) {
  return a.name == b.name && a.offset < b.offset + b.bytes.size() &&
         b.offset < a.offset + a.bytes.size();
}

// Whether the change leaves file `name` exactly as `original` has it.
bool FileUnchanged(const FileChange& change, const Original& original) {
  if (!original.existed) return !change.Exists(original.name);
  uint64_t size = 0;
  if (!original.existed || !change.FileSize(original.name, &size).ok() || size != original.size) {
    return false;
  }
  // The change's bytes are looked at where it keeps them; only the disk's are read.
  const std::vector<uint8_t>* after = nullptr;
  std::vector<uint8_t> before;
  size_t got = 0;
  return change.View(original.name, &after).ok() &&
         ReadAt(change.dir() / original.name, 0, static_cast<size_t>(size), &before, &got).ok() &&
         *after == before;
}

// The change without the writes that put into a file exactly the bytes already there (and that
// no other write of the change overlaps), with the bytes each remaining entry replaces. A file
// given a new size keeps all its entries unless the change leaves it as it is. Saving what did
// not change then writes nothing at all.
void DropUnchangedWrites(FileChange* change_to_empty, const std::vector<Original>& originals,
                         std::vector<std::vector<uint8_t>>* old_bytes, FileChange* effective) {
  const FileChange& change = *change_to_empty;
  const auto& writes = change.writes();
  std::vector<std::string> resized, unchanged_files;
  for (const FileChange::Write& write : writes) {
    if (write.resize) resized.push_back(write.name);
  }
  for (const Original& original : originals) {
    if (std::find(resized.begin(), resized.end(), original.name) != resized.end() &&
        FileUnchanged(change, original)) {
      unchanged_files.push_back(original.name);
    }
  }
  std::vector<std::vector<uint8_t>> kept_old;
  std::vector<size_t> kept;
  for (size_t i = 0; i < writes.size(); ++i) {
    const std::string& name = writes[i].name;
    bool unchanged;
    if (std::find(resized.begin(), resized.end(), name) != resized.end()) {
      unchanged =
          std::find(unchanged_files.begin(), unchanged_files.end(), name) != unchanged_files.end();
    } else {
      unchanged = (*old_bytes)[i] == writes[i].bytes;
      for (size_t j = 0; unchanged && j < writes.size(); ++j) {
        if (j != i && Overlaps(writes[i], writes[j])) unchanged = false;
      }
    }
    if (unchanged) continue;
    kept.push_back(i);
    kept_old.push_back(std::move((*old_bytes)[i]));
  }
  *old_bytes = std::move(kept_old);
  // The kept writes' bytes move over: a large change is not copied once more.
  for (const size_t i : kept) {
    if (writes[i].remove) {
      effective->Remove(writes[i].name);
    } else if (writes[i].resize) {
      effective->Resize(writes[i].name, writes[i].offset);
    } else {
      effective->WriteAt(writes[i].name, writes[i].offset, change_to_empty->TakeBytes(i));
    }
  }
}

// Whether `name` in `dir` is missing, or a regular file with no other name that this process may
// write: a rename of a new file over it then replaces it without changing what any other name
// holds, and a file the user made read-only is still refused as a write in place refuses it.
bool ReplaceableByRename(const std::filesystem::path& dir, const std::string& name) {
  const std::filesystem::path path = dir / name;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
  return S_ISREG(st.st_mode) && st.st_nlink == 1 && ::access(path.c_str(), W_OK) == 0;
}

// Writes the one file `change` leaves different as a whole new file, flushed, and renames it over
// the old one; the directory's flush makes the new name last.
Status ReplaceOneFile(const FileChange& change, const std::string& name, FileWriter& writer,
                      bool* written) {
  const std::filesystem::path& dir = change.dir();
  const std::filesystem::path replacement = dir / kReplacementFileName;
  // The file's new bytes are written from where the change keeps them, without a copy.
  const std::vector<uint8_t>* bytes = nullptr;
  Status s = change.View(name, &bytes);
  if (!s.ok()) return Status::IoError("何も書き込んでいません: " + s.message());
  // No replacement file is left here: the commit dealt with one first (RecoverJournal).
  s = writer.WriteAt(replacement, 0, *bytes);
  if (s.ok()) s = writer.Sync(replacement);
  if (s.ok()) s = writer.Rename(replacement, dir / name);
  if (!s.ok()) {
    static_cast<void>(writer.Remove(replacement));
    return Status::IoError("何も書き込んでいません: " + s.message());
  }
  *written = true;
  if (s = writer.Sync(dir); !s.ok()) {
    return Status::IoError("変更は書き込みましたが、ディスクへの記録を確かめられません: " +
                           s.message());
  }
  return Status::Ok();
}

// A disk writes a sector whole or not at all, so a change of a few bytes within one sector of a
// file that keeps its size can be written in place with one flush: after a crash the file holds
// either the old bytes or the new, never a mix (databases keep their control records within one
// sector on the same ground). The new last-start date of every start-up is such a change.
constexpr uint64_t kSectorSize = 512;

// The bytes that `change`, one write into an existing file within its size, alters (first,
// count), when they lie within one sector.
std::optional<std::pair<uint64_t, size_t>> OneSectorChange(
    const FileChange& change, const std::vector<Original>& originals,
    const std::vector<std::vector<uint8_t>>& old_bytes) {
  if (change.writes().size() != 1 || old_bytes.size() != 1) return std::nullopt;
  const FileChange::Write& write = change.writes().front();
  const auto original = std::find_if(originals.begin(), originals.end(),
                                     [&](const Original& o) { return o.name == write.name; });
  if (write.resize || original == originals.end() || !original->existed ||
      write.offset + write.bytes.size() > original->size ||
      old_bytes.front().size() != write.bytes.size()) {
    return std::nullopt;
  }
  const std::vector<uint8_t>& old = old_bytes.front();
  const auto first = std::mismatch(write.bytes.begin(), write.bytes.end(), old.begin());
  if (first.first == write.bytes.end()) return std::nullopt;
  const auto last = std::mismatch(write.bytes.rbegin(), write.bytes.rend(), old.rbegin());
  const uint64_t begin = write.offset + static_cast<uint64_t>(first.first - write.bytes.begin());
  const uint64_t end =
      write.offset + write.bytes.size() - static_cast<uint64_t>(last.first - write.bytes.rbegin());
  if (begin / kSectorSize != (end - 1) / kSectorSize) return std::nullopt;
  return std::pair{begin, static_cast<size_t>(end - begin)};
}

// Writes the few bytes OneSectorChange found in place and flushes the file.
Status WriteOneSector(const FileChange& change, std::pair<uint64_t, size_t> span,
                      FileWriter& writer, bool* written) {
  const FileChange::Write& write = change.writes().front();
  const std::filesystem::path path = change.dir() / write.name;
  const std::span<const uint8_t> bytes(write.bytes.data() + (span.first - write.offset),
                                       span.second);
  if (Status s = writer.WriteAt(path, span.first, bytes); !s.ok()) {
    return Status::IoError("何も書き込んでいません: " + s.message());
  }
  *written = true;
  if (Status s = writer.Sync(path); !s.ok()) {
    return Status::IoError("変更は書き込みましたが、ディスクへの記録を確かめられません: " +
                           s.message());
  }
  return Status::Ok();
}

// Adds to `effective` (the writes that alter files) the new manifest, as its last file, with the
// bytes it replaces, when the change alters a data file: one more generation, and the entries of
// the files the change writes as it leaves them; the other entries are read from the manifest as
// it stands and not computed again. A folder without a manifest (or with a damaged one) gets one
// made from every data file as it stands. A change that writes the manifest itself (accepting the
// files as they are) is left as it is.
Status AddManifest(FileChange* effective, std::vector<Original>* originals,
                   std::vector<std::vector<uint8_t>>* old_bytes) {
  const std::filesystem::path& dir = effective->dir();
  const std::vector<std::string> names = effective->FileNames();
  bool data = false;
  for (const std::string& name : names) {
    if (name == kManifestFileName) return Status::Ok();
    data = data || IsDataFileName(name);
  }
  if (!data) return Status::Ok();
  Manifest manifest;
  Status s = ReadManifest(dir, &manifest);
  if (s.code() == Status::Code::kNotFound || s.code() == Status::Code::kCorrupt) {
    s = ScanDataFiles(dir, &manifest);
  }
  if (!s.ok()) return s;
  ++manifest.generation;
  for (const std::string& name : names) {
    if (!IsDataFileName(name)) continue;
    const std::vector<uint8_t>* bytes = nullptr;
    if (!effective->Exists(name)) {
      manifest.files.erase(name);
    } else if (s = effective->View(name, &bytes); !s.ok()) {
      return s;
    } else {
      manifest.files[name] = EntryOfBytes(*bytes);
    }
  }
  FileChange update(dir);
  update.Replace(kManifestFileName, EncodeManifest(manifest));
  if (s = ReadOriginals(update, originals, old_bytes); !s.ok()) return s;
  effective->Absorb(std::move(update));
  return Status::Ok();
}

// Whether `dir` holds a whole journal, which the next commit or start writes to the files.
bool JournalComplete(const std::filesystem::path& dir) {
  bool present = false, complete = false;
  return InspectJournal(dir, &present, &complete).ok() && present && complete;
}

// The message of a commit that failed with `s`: its wording follows what the next start will do
// with the journal left behind, if any; *written tells whether that finishes the change.
Status Unfinished(const std::filesystem::path& dir, const std::string& before, const Status& s,
                  bool* written) {
  *written = JournalComplete(dir);
  if (*written) {
    return Status::IoError("書き込みが途中で止まりました。変更は " + std::string(kJournalFileName) +
                           " に残してあり、次回の起動時に書き終えます: " + s.message());
  }
  return Status::IoError(before + s.message());
}

}  // namespace

Status PosixFileWriter::WriteAt(const std::filesystem::path& path, uint64_t offset,
                                std::span<const uint8_t> bytes) {
  int fd = -1;
  if (Status s = OpenForWriting(path, true, &fd); !s.ok()) return s;
  const uint8_t* data = bytes.data();
  size_t size = bytes.size();
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, data, size, static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      Status s = Errno(FileOperation::kWrite, path);
      ::close(fd);
      return s;
    }
    data += n;
    size -= static_cast<size_t>(n);
    offset += static_cast<uint64_t>(n);
  }
  if (::close(fd) != 0) return Errno(FileOperation::kWrite, path);
  return Status::Ok();
}

Status PosixFileWriter::Resize(const std::filesystem::path& path, uint64_t size) {
  int fd = -1;
  if (Status s = OpenForWriting(path, true, &fd); !s.ok()) return s;
  Status s;
  if (::ftruncate(fd, static_cast<off_t>(size)) != 0) s = Errno(FileOperation::kResize, path);
  ::close(fd);
  return s;
}

Status PosixFileWriter::Remove(const std::filesystem::path& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return Errno(FileOperation::kRemove, path);
  return Status::Ok();
}

// The new file takes the mode and owner of the file it replaces, so a household's private file
// stays private.
Status PosixFileWriter::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  struct stat st {};
  if (::lstat(to.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    if (::chmod(from.c_str(), st.st_mode & 07777) != 0) return Errno(FileOperation::kWrite, from);
    // Only the owner's own files can be handed back to the owner; another owner's file is never
    // replaced (ReplaceableByRename asks for a file this process may write).
    if (::chown(from.c_str(), st.st_uid, st.st_gid) != 0 && errno != EPERM) {
      return Errno(FileOperation::kWrite, from);
    }
  }
  if (::rename(from.c_str(), to.c_str()) != 0) return Errno(FileOperation::kRename, to);
  return Status::Ok();
}

Status PosixFileWriter::Sync(const std::filesystem::path& path) {
  // A file is flushed without following a link; the data folder itself may be reached through
  // one.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0 && errno == ELOOP) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
  if (fd < 0) return Errno(FileOperation::kOpen, path);
  Status s;
  if (::fsync(fd) != 0) s = Errno(FileOperation::kSync, path);
  ::close(fd);
  return s;
}

mode_t NewDataFileMode(const std::filesystem::path& dir) {
  struct stat st {};
  if (::lstat((dir / kMasterFileName).c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    return st.st_mode & 0666;
  }
  return kPrivateFileMode;
}

std::vector<uint8_t> EncodeJournal(const FileChange& change) {
  size_t size = kMagic.size() + 4 + kDoneMark.size() + 4;
  for (const FileChange::Write& write : change.writes()) {
    size += 1 + 2 + write.name.size() + 12 + write.bytes.size();
  }
  std::vector<uint8_t> out(kMagic.begin(), kMagic.end());
  out.reserve(size);
  PutU32(&out, static_cast<uint32_t>(change.writes().size()));
  for (const FileChange::Write& write : change.writes()) {
    out.push_back(write.remove ? kRemoveEntry : write.resize ? kResizeEntry : kWriteEntry);
    PutU16(&out, static_cast<uint32_t>(write.name.size()));
    out.insert(out.end(), write.name.begin(), write.name.end());
    PutU32(&out, static_cast<uint32_t>(write.offset >> 32));
    PutU32(&out, static_cast<uint32_t>(write.offset));
    PutU32(&out, static_cast<uint32_t>(write.bytes.size()));
    out.insert(out.end(), write.bytes.begin(), write.bytes.end());
  }
  out.insert(out.end(), kDoneMark.begin(), kDoneMark.end());
  PutU32(&out, Crc32(out));
  return out;
}

Status DecodeJournal(std::span<const uint8_t> bytes, FileChange* change) {
  const Status incomplete = Status::Corrupt(std::string(kJournalFileName) + " は不完全です");
  ByteCursor in(bytes);
  std::span<const uint8_t> field;
  if (!in.Take(kMagic.size(), &field)) return incomplete;
  const std::string_view magic(reinterpret_cast<const char*>(field.data()), field.size());
  if (magic != kMagic && magic != kFirstMagic) return incomplete;
  const bool kinds = magic == kMagic;
  // The checksum is checked before anything else is believed.
  if (bytes.size() < kMagic.size() + 4 + kDoneMark.size() + 4) return incomplete;
  const size_t crc_at = bytes.size() - 4;
  const uint32_t stored = bytes[crc_at] | (uint32_t{bytes[crc_at + 1]} << 8) |
                          (uint32_t{bytes[crc_at + 2]} << 16) | (uint32_t{bytes[crc_at + 3]} << 24);
  if (Crc32(bytes.first(crc_at)) != stored) return incomplete;

  uint32_t count = 0;
  if (!in.U32(&count)) return incomplete;
  FileChange decoded(change->dir());
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t kind = kWriteEntry, name_length = 0, high = 0, low = 0, length = 0;
    std::span<const uint8_t> name, data;
    if ((kinds && !in.U8(&kind)) ||
        (kind != kWriteEntry && kind != kResizeEntry && kind != kRemoveEntry)) {
      return incomplete;
    }
    if (!in.U16(&name_length) || !in.Take(name_length, &name) || !in.U32(&high) || !in.U32(&low) ||
        !in.U32(&length) || !in.Take(length, &data)) {
      return incomplete;
    }
    const std::string file(name.begin(), name.end());
    if (!IsPlainFileName(file)) {
      return Status::Corrupt(std::string(kJournalFileName) + " がデータフォルダの外を指しています");
    }
    const uint64_t offset = (uint64_t{high} << 32) | low;
    if (kind == kRemoveEntry) {
      if (length != 0 || offset != 0) return incomplete;
      decoded.Remove(file);
    } else if (kind == kResizeEntry) {
      if (length != 0) return incomplete;
      decoded.Resize(file, offset);
    } else {
      decoded.WriteAt(file, offset, std::vector<uint8_t>(data.begin(), data.end()));
    }
  }
  if (!in.Take(kDoneMark.size(), &field) ||
      std::string_view(reinterpret_cast<const char*>(field.data()), field.size()) != kDoneMark ||
      in.left() != 4) {
    return incomplete;
  }
  *change = std::move(decoded);
  return Status::Ok();
}

Status CommitFileChange(const FileChange& gathered, FileWriter& writer, bool* written) {
  bool ignored = false;
  if (written == nullptr) written = &ignored;
  *written = true;
  if (gathered.empty()) return Status::Ok();
  *written = false;
  // Writes that overlap or touch go to the disk as one: thousands of appends to one account file
  // become one write of the bytes they leave.
  FileChange change = gathered.Coalesced();
  const std::filesystem::path& dir = change.dir();
  JournalRecovery recovered = JournalRecovery::kNone;
  if (Status s = RecoverJournal(dir, writer, &recovered); !s.ok()) {
    return Status::IoError("前回の変更を書き終えられず、今回の変更は何も書き込んでいません: " +
                           s.message());
  }
  for (const FileChange::Write& write : change.writes()) {
    if (!IsPlainFileName(write.name)) {
      return Status::InvalidArgument("データフォルダの外には書き込めません: " + write.name);
    }
  }
  std::vector<Original> all_originals;
  std::vector<std::vector<uint8_t>> old_bytes;
  if (Status s = ReadOriginals(change, &all_originals, &old_bytes); !s.ok()) {
    return Status::IoError("何も書き込んでいません: " + s.message());
  }
  // `change` gives its bytes to `effective`, which leaves every file as `change` would.
  FileChange effective(dir);
  DropUnchangedWrites(&change, all_originals, &old_bytes, &effective);
  if (effective.empty()) {
    *written = true;
    return Status::Ok();
  }
  if (Status s = AddManifest(&effective, &all_originals, &old_bytes); !s.ok()) {
    return Status::IoError("何も書き込んでいません: " + s.message());
  }
  if (const auto span = OneSectorChange(effective, all_originals, old_bytes)) {
    return WriteOneSector(effective, *span, writer, written);
  }
  if (const std::vector<std::string> names = effective.FileNames();
      names.size() == 1 && effective.Exists(names.front()) &&
      ReplaceableByRename(dir, names.front())) {
    return ReplaceOneFile(effective, names.front(), writer, written);
  }
  std::vector<Original> originals;
  for (const std::string& name : effective.FileNames()) {
    for (const Original& original : all_originals) {
      if (original.name == name) originals.push_back(original);
    }
  }

  // The journal is new: its name reaches the disk with the file's own flush on the file systems
  // this program runs on (the name is logged with the new file), so the directory is flushed
  // once, at the end.
  const std::filesystem::path journal = dir / kJournalFileName;
  const std::vector<uint8_t> bytes = EncodeJournal(effective);
  if (bytes.size() > kJournalSizeLimit) {
    return Status::Refused("変更が大きすぎるため、何も書き込んでいません (" +
                           std::to_string(bytes.size()) + " バイト)");
  }
  Status s = writer.WriteAt(journal, 0, bytes);
  if (s.ok()) s = writer.Sync(journal);
  if (!s.ok()) {
    // Nothing reached the data files; a journal that cannot be removed is finished by the next
    // start when it is whole, and dropped when it is not.
    static_cast<void>(RemoveJournal(dir, writer));
    return Unfinished(dir, "何も書き込んでいません: ", s, written);
  }
  s = ApplyChange(effective, writer);
  if (!s.ok()) {
    Status undone = Undo(effective, originals, old_bytes, writer);
    if (undone.ok()) undone = RemoveJournal(dir, writer);
    return Unfinished(dir, "書き込みに失敗したため、書きかけの変更を元に戻しました: ", s, written);
  }
  *written = true;
  if (s = RemoveJournal(dir, writer); !s.ok()) {
    return Status::IoError("変更はすべて書き込みましたが、" + std::string(kJournalFileName) +
                           " を削除できません: " + s.message());
  }
  return Status::Ok();
}

Status CommitFileChange(const FileChange& change, bool* written) {
  PosixFileWriter disk;
  return CommitFileChange(change, disk, written);
}

Status WriteAt(const std::filesystem::path& path, uint64_t offset,
               const std::vector<uint8_t>& bytes) {
  FileChange change(path.parent_path());
  change.WriteAt(path.filename().string(), offset, bytes);
  return CommitFileChange(change);
}

Status ReplaceFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  FileChange change(path.parent_path());
  change.Replace(path.filename().string(), bytes);
  return CommitFileChange(change);
}

Status RecoverJournal(const std::filesystem::path& dir, FileWriter& writer, JournalRecovery* what) {
  *what = JournalRecovery::kNone;
  // A new file a stopped single-file change left: the file it was for is still whole.
  if (const std::filesystem::path replacement = dir / kReplacementFileName;
      ::access(replacement.c_str(), F_OK) == 0) {
    if (Status s = writer.Remove(replacement); !s.ok()) return s;
  }
  const std::filesystem::path journal = dir / kJournalFileName;
  std::vector<uint8_t> bytes;
  Status s = ReadWholeFile(journal, &bytes, kJournalSizeLimit);
  if (s.code() == Status::Code::kNotFound) return Status::Ok();
  if (!s.ok()) return s;
  FileChange change(dir);
  if (!DecodeJournal(bytes, &change).ok()) {
    if (s = writer.Remove(journal); !s.ok()) return s;
    if (s = writer.Sync(dir); !s.ok()) return s;
    *what = JournalRecovery::kDiscarded;
    return Status::Ok();
  }
  if (s = ApplyChange(change, writer); !s.ok()) return s;
  if (s = RemoveJournal(dir, writer); !s.ok()) return s;
  *what = JournalRecovery::kApplied;
  return Status::Ok();
}

Status InspectJournal(const std::filesystem::path& dir, bool* present, bool* complete) {
  *present = false;
  *complete = false;
  std::vector<uint8_t> bytes;
  Status s = ReadWholeFile(dir / kJournalFileName, &bytes, kJournalSizeLimit);
  if (s.code() == Status::Code::kNotFound) return Status::Ok();
  if (!s.ok()) return s;
  *present = true;
  FileChange change(dir);
  *complete = DecodeJournal(bytes, &change).ok();
  return Status::Ok();
}

}  // namespace mirubo
