#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "storage/file_change.h"
#include "storage/status.h"

// What the last save left in the data files, written by every commit that changes a data file, as
// the last file of the same all-or-nothing change (storage/journal.h). A folder that two computers
// share through a synchronisation tool can hold one computer's kouza3.dat beside the other's
// mirubo.dat while the tool is still copying; no single file shows it, the manifest does.
//
//   File "mirubo.manifest", text in ASCII, one item a line:
//     mirubo-manifest 1
//     generation N            (one more at every commit that changes a data file)
//     NAME SIZE CRC           (a data file: its size in bytes and CRC-32 of all its bytes, in hex)
//     ...                     (by name)
//     end CRC                 (CRC-32 of every byte before this line, in hex)
//
// Only the files the old Windows program knows are listed (IsDataFileName); the program's side
// files change without a commit of the ledger and are never named.
namespace mirubo {

inline constexpr const char* kManifestFileName = "mirubo.manifest";

struct ManifestEntry {
  uint64_t size = 0;
  uint32_t crc = 0;
  friend bool operator==(const ManifestEntry&, const ManifestEntry&) = default;
};

ManifestEntry EntryOfBytes(std::span<const uint8_t> bytes);

struct Manifest {
  uint64_t generation = 0;
  std::map<std::string, ManifestEntry> files;
};

std::vector<uint8_t> EncodeManifest(const Manifest& manifest);

// Corrupt when the text is cut short, altered (its closing checksum) or names no data file.
Status DecodeManifest(std::span<const uint8_t> bytes, Manifest* manifest);

// The manifest of `dir`: NotFound when there is none (a folder the Windows program, or a version
// before the manifest, wrote last), Corrupt as DecodeManifest.
Status ReadManifest(const std::filesystem::path& dir, Manifest* manifest);

// The entry of every data file of `dir` as it stands now (generation 0). Each file is read whole
// once; a link or anything but a regular file in a data file's place is IoError.
Status ScanDataFiles(const std::filesystem::path& dir, Manifest* manifest);

// The entry of one data file of `dir` as it stands: *exists false for a missing file.
Status DataFileEntry(const std::filesystem::path& dir, const std::string& name, bool* exists,
                     ManifestEntry* entry);

// The data files `change` would alter that stand on the disk otherwise than `seen` has them (a
// file missing from `seen` is expected to be missing): a file another program or a
// synchronisation tool replaced since this program last read or wrote it. Each file the change
// writes is read whole and its checksum compared, since the commit reads it anyway; its time and
// inode would not do, as synchronisation tools give a copied file the time of the original and a
// network share's inode numbers need not last. A write that leaves a file as it stands is no
// overwrite and passes.
Status FilesChangedSince(const FileChange& change, const Manifest& seen,
                         std::vector<std::string>* changed);

// Sets the entries of `seen` for the data files `change` writes, as it leaves them: after the
// change is committed, what this program last wrote.
Status NoteWrittenFiles(const FileChange& change, Manifest* seen);

}  // namespace mirubo
