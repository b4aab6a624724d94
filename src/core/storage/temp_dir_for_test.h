#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "storage/slot_file.h"

// Test support: a fresh directory that is removed with everything in it at the end of a test,
// and small helpers to read and write whole files in it.
namespace mirubo::testing {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mirubo-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
  std::vector<uint8_t> bytes;
  ReadWholeFile(path, &bytes);
  return bytes;
}

inline void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  ReplaceFile(path, bytes);
}

// Puts raw bytes (CP932 written as escapes, or ASCII) at `offset`.
inline void PutBytes(std::vector<uint8_t>& bytes, size_t offset, std::string_view raw) {
  for (size_t i = 0; i < raw.size(); ++i) bytes[offset + i] = static_cast<uint8_t>(raw[i]);
}

// The `width` bytes at `offset` as a string, for comparing a field with expected raw bytes.
inline std::string BytesAt(const std::vector<uint8_t>& bytes, size_t offset, size_t width) {
  return std::string(reinterpret_cast<const char*>(bytes.data() + offset), width);
}

}  // namespace mirubo::testing
