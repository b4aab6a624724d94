#pragma once

#include <stdlib.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "storage/manifest.h"

// Test support: a fresh directory that is removed with everything in it at the end of a test,
// and small helpers to read and write whole files in it. The file helpers use the standard
// library rather than the program's own file access, so a test of that access does not check it
// with itself.
namespace mirubo {

// A new, empty directory of its own (mkdtemp), so that tests running at the same time never
// share one. Throws when none can be made, which fails the test that asked for it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mirubo-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    }
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  // Removes everything in the directory and leaves it empty, for a test that starts over.
  void Clear() const {
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      std::filesystem::remove_all(entry.path());
    }
  }

 private:
  std::filesystem::path path_;
};

// The whole file; empty when it is missing.
inline std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The whole file as a string of raw bytes; empty when it is missing.
inline std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every regular file of `dir` by name, with its bytes (folders and special files are left out).
// The manifest is left out too: its generation counts the commits, so a change and its undo leave
// the same data files beside a manifest one generation on (manifest_test.cpp checks it).
inline std::map<std::string, std::vector<uint8_t>> DirectoryFiles(
    const std::filesystem::path& dir) {
  std::map<std::string, std::vector<uint8_t>> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.is_regular_file() || entry.path().filename() == kManifestFileName) continue;
    files[entry.path().filename().string()] = FileBytes(entry.path());
  }
  return files;
}

// Creates or replaces the file with exactly `bytes`.
inline void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Puts raw bytes (CP932 written as escapes, or ASCII) at `offset`.
inline void PutBytes(std::vector<uint8_t>& bytes, size_t offset, std::string_view raw) {
  for (size_t i = 0; i < raw.size(); ++i) bytes[offset + i] = static_cast<uint8_t>(raw[i]);
}

// The bytes of a C string (CP932 written as escapes, or ASCII), without its terminating NUL.
inline std::vector<uint8_t> RawBytes(std::string_view raw) {
  return std::vector<uint8_t>(raw.begin(), raw.end());
}

// The `size` bytes at `offset`.
inline std::vector<uint8_t> SliceBytes(const std::vector<uint8_t>& bytes, size_t offset,
                                       size_t size) {
  return std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                              bytes.begin() + static_cast<std::ptrdiff_t>(offset + size));
}

// The `width` bytes at `offset` as a string, for comparing a field with expected raw bytes.
inline std::string BytesAt(const std::vector<uint8_t>& bytes, size_t offset, size_t width) {
  return std::string(reinterpret_cast<const char*>(bytes.data() + offset), width);
}

}  // namespace mirubo
