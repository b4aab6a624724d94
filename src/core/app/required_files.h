#pragma once

#include <array>
#include <filesystem>

#include "storage/records.h"
#include "storage/slot_file.h"
#include "storage/status.h"

// The files start-up must open before it writes anything.
namespace mirubo {

// The files every start reads, each opened once before anything is written: the master file
// and the fifteen account and fifteen card files.
struct RequiredFiles {
  ReadableFile master;
  std::array<ReadableFile, kAccountCount> accounts;
  std::array<ReadableFile, kCardCount> cards;
};

// Opens every required file for reading. NotFound names a missing folder or file; a master file
// shorter than its record is Corrupt.
Status OpenRequiredFiles(const std::filesystem::path& dir, RequiredFiles* files);

// Checks that every file start-up must open is there, before anything is written. NotFound names
// the missing file.
Status CheckRequiredFiles(const std::filesystem::path& dir);

}  // namespace mirubo
