#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "storage/status.h"

namespace mirubo {

// Looks through the data directory `dir` for everything that is not as the program writes it:
// missing files, counts out of range, ledger files without end marker, texts that are not
// Shift-JIS, day counts above 30, files of the wrong size. Each finding is one plain sentence
// beginning with the file name, in file order; none means the directory is consistent. Reads
// only. NotFound when `dir` is not a directory; IoError when a file cannot be read.
Status CheckDataDir(const std::filesystem::path& dir, std::vector<std::string>* findings);

}  // namespace mirubo
