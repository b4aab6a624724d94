#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "storage/status.h"

// Plain text files as the exports write them: CP932, every line ended by CR LF.
namespace mirubo {

// The file's bytes: each line encoded in CP932 and followed by CR LF.
std::string Cp932TextBytes(const std::vector<std::string>& lines);

// Writes the lines as a text file whole: a temporary beside `path` renamed over it, so a failed
// write leaves an earlier file as it was and never half a file.
Status WriteCp932TextFile(const std::filesystem::path& path, const std::vector<std::string>& lines);

}  // namespace mirubo
