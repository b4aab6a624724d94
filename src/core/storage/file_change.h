#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "storage/status.h"

namespace mirubo {

// A change to several files of the data directory, gathered in memory before any of it is
// written: byte ranges to write at offsets of files named relative to the directory. Reads
// through the change see the files as they will be once it is written, so an operation can build
// on its own earlier writes (two debits on one day). CommitFileChange (storage/journal.h) then
// writes it all or nothing.
class FileChange {
 public:
  struct Write {
    std::string name;  // a plain file name inside dir()
    uint64_t offset = 0;
    std::vector<uint8_t> bytes;
  };

  explicit FileChange(std::filesystem::path dir) : dir_(std::move(dir)) {}

  const std::filesystem::path& dir() const { return dir_; }
  const std::vector<Write>& writes() const { return writes_; }
  bool empty() const { return writes_.empty(); }

  // Writes `bytes` at `offset` of the file `name`, creating it when missing; a file shorter than
  // offset grows with NUL bytes, as a write on disk does.
  void WriteAt(const std::string& name, uint64_t offset, std::vector<uint8_t> bytes);

  // Reads `size` bytes at `offset` of `name` as the change leaves it; *got tells how many bytes
  // the file holds there (the rest of *bytes is zero). NotFound when the file is neither on disk
  // nor written by the change.
  Status ReadAt(const std::string& name, uint64_t offset, size_t size, std::vector<uint8_t>* bytes,
                size_t* got) const;

  // The size `name` will have; NotFound as ReadAt.
  Status FileSize(const std::string& name, uint64_t* size) const;

  // The distinct files the change writes, in the order of their first write.
  std::vector<std::string> FileNames() const;

 private:
  std::filesystem::path dir_;
  std::vector<Write> writes_;
};

}  // namespace mirubo
