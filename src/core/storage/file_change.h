#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "storage/status.h"

namespace mirubo {

// A change to several files of the data directory, gathered in memory before any of it is
// written: byte ranges to write at offsets of files named relative to the directory, and new
// sizes for files, in the order they were made. Reads
// through the change see the files as they will be once it is written, so an operation can build
// on its own earlier writes (two debits on one day). CommitFileChange (storage/journal.h) then
// writes it all or nothing.
class FileChange {
 public:
  struct Write {
    std::string name;  // a plain file name inside dir()
    uint64_t offset = 0;  // where the bytes go; for a new size, the size
    std::vector<uint8_t> bytes;
    bool resize = false;  // a new size for the file rather than bytes (bytes is empty)
    bool remove = false;  // the file goes (resize is set too, with size 0: what it cuts is all)
  };

  explicit FileChange(std::filesystem::path dir) : dir_(std::move(dir)) {}

  const std::filesystem::path& dir() const { return dir_; }
  const std::vector<Write>& writes() const { return writes_; }
  bool empty() const { return writes_.empty(); }

  // Writes `bytes` at `offset` of the file `name`, creating it when missing; a file shorter than
  // offset grows with NUL bytes, as a write on disk does.
  void WriteAt(const std::string& name, uint64_t offset, std::vector<uint8_t> bytes);

  // Cuts the file `name` to `size` bytes or extends it with NUL bytes, creating it when missing.
  void Resize(const std::string& name, uint64_t size);

  // Makes `name` hold exactly `bytes`.
  void Replace(const std::string& name, std::vector<uint8_t> bytes);

  // Removes the file `name`; a later write makes it anew. A missing file stays missing.
  void Remove(const std::string& name);

  // Whether `name` exists once the change is written; false for a file neither on disk nor
  // written, and for one the change removes.
  bool Exists(const std::string& name) const;

  // Reads `size` bytes at `offset` of `name` as the change leaves it; *got tells how many bytes
  // the file holds there (the rest of *bytes is zero). NotFound when the file is neither on disk
  // nor written by the change. A file is read from the disk once, at the first read or size
  // asked of it, and kept with the change's writes laid over it: an operation that reads one
  // file many times (a month file, day after day) reads it once.
  Status ReadAt(const std::string& name, uint64_t offset, size_t size, std::vector<uint8_t>* bytes,
                size_t* got) const;

  // The bytes of `name` as the change leaves it, without a copy: the same file ReadAt reads,
  // read from the disk at most once. *bytes stays valid, and shows later writes to the file, as
  // long as the change lives. NotFound as ReadAt.
  Status View(const std::string& name, const std::vector<uint8_t>** bytes) const;

  // Like View, but a file the change has neither written nor read yet is read into *scratch
  // and not kept: for a look at many files of which few are needed again. *bytes points at
  // *scratch or at the kept file.
  Status ViewOrRead(const std::string& name, std::vector<uint8_t>* scratch,
                    const std::vector<uint8_t>** bytes) const;

  // The size `name` will have; NotFound as ReadAt. A file the change has not written is asked
  // of the disk without being read.
  Status FileSize(const std::string& name, uint64_t* size) const;

  // The distinct files the change writes, in the order of their first write.
  std::vector<std::string> FileNames() const;

  // The same change with the writes of each file that overlap or touch joined into one: the
  // bytes it leaves in every file are the same, in fewer and larger writes.
  FileChange Coalesced() const;

  // The writes of each file, in the order of FileNames() and within a file in the order made.
  std::vector<std::vector<const Write*>> WritesByFile() const;

  // Makes every write of `other` after this change's own, in their order; `other` is left empty.
  void Absorb(FileChange&& other);

  // Hands over the bytes of write `index`, which keeps none: for a change about to be dropped.
  std::vector<uint8_t> TakeBytes(size_t index) { return std::move(writes_[index].bytes); }

 private:
  // A file as the change leaves it.
  struct Image {
    bool exists = false;
    std::vector<uint8_t> bytes;
  };
  Status ImageOf(const std::string& name, const Image** image) const;
  static void Lay(std::vector<uint8_t>* file, uint64_t offset, const std::vector<uint8_t>& bytes);

  std::filesystem::path dir_;
  std::vector<Write> writes_;
  std::vector<std::string> names_;  // in the order of their first write
  std::unordered_set<std::string> named_;
  mutable std::map<std::string, Image> images_;
};

}  // namespace mirubo
