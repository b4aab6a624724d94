#include "storage/file_change.h"

#include <algorithm>
#include <system_error>

#include "storage/slot_file.h"

namespace mirubo {

void FileChange::WriteAt(const std::string& name, uint64_t offset, std::vector<uint8_t> bytes) {
  writes_.push_back(Write{name, offset, std::move(bytes)});
}

Status FileChange::FileSize(const std::string& name, uint64_t* size) const {
  std::error_code ec;
  const std::filesystem::path path = dir_ / name;
  bool found = false;
  uint64_t end = 0;
  const auto status = std::filesystem::status(path, ec);
  if (!ec && std::filesystem::exists(status)) {
    if (!std::filesystem::is_regular_file(status)) {
      return Status::IoError(name + " は通常のファイルではありません");
    }
    end = std::filesystem::file_size(path, ec);
    if (ec) return Status::IoError(name + ": " + ec.message());
    found = true;
  }
  for (const Write& write : writes_) {
    if (write.name != name) continue;
    found = true;
    end = std::max<uint64_t>(end, write.offset + write.bytes.size());
  }
  if (!found) return Status::NotFound(name + " がありません");
  *size = end;
  return Status::Ok();
}

Status FileChange::ReadAt(const std::string& name, uint64_t offset, size_t size,
                          std::vector<uint8_t>* bytes, size_t* got) const {
  uint64_t file_size = 0;
  if (Status s = FileSize(name, &file_size); !s.ok()) return s;
  size_t on_disk = 0;
  Status s = mirubo::ReadAt(dir_ / name, offset, size, bytes, &on_disk);
  if (s.code() == Status::Code::kNotFound) {
    bytes->assign(size, 0);
  } else if (!s.ok()) {
    return s;
  }
  // Later writes cover earlier ones and the disk, as they will once written.
  const uint64_t read_end = offset + size;
  for (const Write& write : writes_) {
    if (write.name != name) continue;
    const uint64_t begin = std::max(offset, write.offset);
    const uint64_t end = std::min(read_end, write.offset + write.bytes.size());
    if (begin >= end) continue;
    std::copy(write.bytes.begin() + static_cast<std::ptrdiff_t>(begin - write.offset),
              write.bytes.begin() + static_cast<std::ptrdiff_t>(end - write.offset),
              bytes->begin() + static_cast<std::ptrdiff_t>(begin - offset));
  }
  if (got) *got = file_size > offset ? static_cast<size_t>(std::min<uint64_t>(size, file_size - offset)) : 0;
  return Status::Ok();
}

std::vector<std::string> FileChange::FileNames() const {
  std::vector<std::string> names;
  for (const Write& write : writes_) {
    if (std::find(names.begin(), names.end(), write.name) == names.end()) {
      names.push_back(write.name);
    }
  }
  return names;
}

}  // namespace mirubo
