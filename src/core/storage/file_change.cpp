/*
 * Gathers writes, new sizes and removals of files in the order they are made, and keeps an image
 * of each file as the change will leave it, so reads see the pending writes. ImageOf builds an
 * image only when a file is first read or sized: it reads the disk, then replays this change's
 * writes to that name. Once an image exists, WriteAt, Resize and Remove update it in place, so the
 * image and writes_ stay in step. names_ and named_ hold each touched file once, in first-touch
 * order, which WritesByFile and Coalesced follow.
 */
#include "storage/file_change.h"

#include <sys/stat.h>

#include <algorithm>
#include <system_error>

#include "storage/slot_file.h"

namespace mirubo {

void FileChange::Lay(std::vector<uint8_t>* file, uint64_t offset,
                     const std::vector<uint8_t>& bytes) {
  const uint64_t end = offset + bytes.size();
  // Growth fills with zeros: a 10-byte file given 4 bytes at offset 12 becomes 16 bytes, with
  // bytes 10 and 11 zero.
  if (file->size() < end) file->resize(static_cast<size_t>(end), 0);
  std::copy(bytes.begin(), bytes.end(), file->begin() + static_cast<std::ptrdiff_t>(offset));
}

void FileChange::WriteAt(const std::string& name, uint64_t offset, std::vector<uint8_t> bytes) {
  // named_ keeps names_ free of repeats, so a file stays at the place of its first touch.
  if (named_.insert(name).second) names_.push_back(name);
  // Only an image already built is updated; one built later replays this write from writes_
  // instead.
  if (auto it = images_.find(name); it != images_.end()) {
    it->second.exists = true;
    Lay(&it->second.bytes, offset, bytes);
  }
  writes_.push_back(Write{name, offset, std::move(bytes)});
}

void FileChange::Resize(const std::string& name, uint64_t size) {
  if (named_.insert(name).second) names_.push_back(name);
  if (auto it = images_.find(name); it != images_.end()) {
    it->second.exists = true;
    it->second.bytes.resize(static_cast<size_t>(size), 0);
  }
  // For a new size, the size travels in the offset field, marked by resize.
  writes_.push_back(Write{name, size, {}, true});
}

void FileChange::Replace(const std::string& name, std::vector<uint8_t> bytes) {
  const uint64_t size = bytes.size();
  WriteAt(name, 0, std::move(bytes));
  // The resize cuts a longer existing file: an old 100-byte file replaced by 40 bytes keeps bytes
  // 40..99 after the write and loses them here.
  Resize(name, size);
}

void FileChange::Remove(const std::string& name) {
  if (named_.insert(name).second) names_.push_back(name);
  if (auto it = images_.find(name); it != images_.end()) {
    it->second.exists = false;
    it->second.bytes.clear();
  }
  // A removal sets resize as well, as Write requires.
  writes_.push_back(Write{name, 0, {}, true, true});
}

bool FileChange::Exists(const std::string& name) const {
  const Image* image = nullptr;
  return ImageOf(name, &image).ok();
}

Status FileChange::ImageOf(const std::string& name, const Image** image) const {
  if (auto it = images_.find(name); it != images_.end()) {
    // A file this change removed reads as missing even while it is still on disk.
    if (!it->second.exists) return Status::NotFound(name + " がありません");
    *image = &it->second;
    return Status::Ok();
  }
  Image built;
  // A file missing on disk is no error yet, because the change's own writes may create it.
  Status s = ReadWholeFile(dir_ / name, &built.bytes);
  if (s.ok()) {
    built.exists = true;
  } else if (s.code() != Status::Code::kNotFound) {
    return s;
  }
  // The writes are replayed in the order made, so later bytes cover earlier ones, and a write
  // after a removal starts from empty bytes.
  if (named_.count(name) != 0) {
    for (const Write& write : writes_) {
      if (write.name != name) continue;
      built.exists = !write.remove;
      if (write.remove) {
        built.bytes.clear();
      } else if (write.resize) {
        built.bytes.resize(static_cast<size_t>(write.offset), 0);
      } else {
        Lay(&built.bytes, write.offset, write.bytes);
      }
    }
  }
  if (!built.exists) return Status::NotFound(name + " がありません");
  *image = &images_.emplace(name, std::move(built)).first->second;
  return Status::Ok();
}

Status FileChange::View(const std::string& name, const std::vector<uint8_t>** bytes) const {
  const Image* image = nullptr;
  if (Status s = ImageOf(name, &image); !s.ok()) return s;
  *bytes = &image->bytes;
  return Status::Ok();
}

Status FileChange::ViewOrRead(const std::string& name, std::vector<uint8_t>* scratch,
                              const std::vector<uint8_t>** bytes) const {
  // A file already imaged or touched by the change must go through View so its writes show; any
  // other file is read into scratch and not kept.
  if (images_.count(name) != 0 || named_.count(name) != 0) return View(name, bytes);
  Status s = ReadWholeFile(dir_ / name, scratch);
  if (s.code() == Status::Code::kNotFound) return Status::NotFound(name + " がありません");
  if (!s.ok()) return s;
  *bytes = scratch;
  return Status::Ok();
}

Status FileChange::FileSize(const std::string& name, uint64_t* size) const {
  // For a file the change has not touched, stat gives the size without reading the bytes.
  if (images_.count(name) == 0 && named_.count(name) == 0) {
    struct stat st {};
    if (::stat((dir_ / name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      *size = static_cast<uint64_t>(st.st_size);
      return Status::Ok();
    }
    // Missing or no regular file: reading it tells which, in the words every read uses.
  }
  const Image* image = nullptr;
  if (Status s = ImageOf(name, &image); !s.ok()) return s;
  *size = image->bytes.size();
  return Status::Ok();
}

Status FileChange::ReadAt(const std::string& name, uint64_t offset, size_t size,
                          std::vector<uint8_t>* bytes, size_t* got) const {
  const Image* image = nullptr;
  if (Status s = ImageOf(name, &image); !s.ok()) return s;
  const uint64_t file_size = image->bytes.size();
  // held counts the bytes the file has from offset. A 100-byte file read at offset 90 for 20 bytes
  // gives held 10 and zeros in bytes 10..19; an offset at or past the end gives 0.
  const size_t held =
      file_size > offset ? static_cast<size_t>(std::min<uint64_t>(size, file_size - offset)) : 0;
  // The bytes asked for are copied once; only what the file does not hold is zeroed.
  const auto first = image->bytes.begin() + static_cast<std::ptrdiff_t>(held > 0 ? offset : 0);
  bytes->assign(first, first + static_cast<std::ptrdiff_t>(held));
  bytes->resize(size, 0);
  if (got) *got = held;
  return Status::Ok();
}

std::vector<std::string> FileChange::FileNames() const { return names_; }

std::vector<std::vector<const FileChange::Write*>> FileChange::WritesByFile() const {
  std::map<std::string_view, size_t> index;
  // The views point into names_, which stays unchanged during this call.
  for (size_t k = 0; k < names_.size(); ++k) index.emplace(names_[k], k);
  std::vector<std::vector<const Write*>> by_file(names_.size());
  for (const Write& write : writes_) by_file[index.at(write.name)].push_back(&write);
  return by_file;
}

void FileChange::Absorb(FileChange&& other) {
  // Each write goes back through this change's own methods, so names and any built images follow
  // it.
  for (Write& write : other.writes_) {
    if (write.remove) {
      Remove(write.name);
    } else if (write.resize) {
      Resize(write.name, write.offset);
    } else {
      WriteAt(write.name, write.offset, std::move(write.bytes));
    }
  }
  other.writes_.clear();
  other.names_.clear();
  other.named_.clear();
  other.images_.clear();
}

FileChange FileChange::Coalesced() const {
  struct Extent {
    uint64_t begin = 0;
    uint64_t end = 0;
  };
  FileChange joined(dir_);
  const std::vector<std::vector<const Write*>> by_file = WritesByFile();
  for (size_t f = 0; f < names_.size(); ++f) {
    const std::string& name = names_[f];
    const std::vector<const Write*>& own = by_file[f];
    bool resized = false;
    // A removal counts here too, since it carries the resize flag.
    for (const Write* write : own) resized |= write->resize;
    // A new size orders the writes around it: such a file keeps its entries as they are.
    if (resized) {
      for (const Write* write : own) joined.writes_.push_back(*write);
      if (joined.named_.insert(name).second) joined.names_.push_back(name);
      continue;
    }
    std::vector<Extent> ranges;
    for (const Write* write : own) {
      ranges.push_back(Extent{write->offset, write->offset + write->bytes.size()});
    }
    // Ranges are sorted by start and merged when they overlap or touch: [0,8) and [8,12) become
    // [0,12), while [0,8) and [10,12) stay apart.
    std::sort(ranges.begin(), ranges.end(),
              [](const Extent& a, const Extent& b) { return a.begin < b.begin; });
    std::vector<Extent> extents;
    for (const Extent& range : ranges) {
      if (!extents.empty() && range.begin <= extents.back().end) {
        extents.back().end = std::max(extents.back().end, range.end);
      } else {
        extents.push_back(range);
      }
    }
    std::vector<std::vector<uint8_t>> buffers;
    for (const Extent& extent : extents) {
      buffers.emplace_back(static_cast<size_t>(extent.end - extent.begin), 0);
    }
    // Later writes cover earlier ones, as they do on the disk.
    for (const Write* write : own) {
      // upper_bound less one gives the last extent starting at or before the write. That extent
      // holds the whole write, because the extents were merged from these same writes.
      const auto at = std::upper_bound(extents.begin(), extents.end(), write->offset,
                                       [](uint64_t offset, const Extent& e) {
                                         return offset < e.begin;
                                       }) -
                      1;
      const size_t k = static_cast<size_t>(at - extents.begin());
      std::copy(write->bytes.begin(), write->bytes.end(),
                buffers[k].begin() + static_cast<std::ptrdiff_t>(write->offset - at->begin));
    }
    for (size_t k = 0; k < extents.size(); ++k) {
      // Going through WriteAt records the name in joined in the same first-touch order as names_.
      joined.WriteAt(name, extents[k].begin, std::move(buffers[k]));
    }
  }
  return joined;
}

}  // namespace mirubo
