#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/status.h"

// CSV files for spreadsheets: fields separated by commas, every row ended by CR LF, a field
// quoted (its quotes doubled) when it holds a comma, a quote or a line break. A text cell that a
// spreadsheet would run as a formula (one beginning with "=", "+", "-", "@", a tab or a carriage
// return) gets a leading "'" first. UTF-8 with a byte-order mark, or CP932.
namespace mirubo {

enum class CsvEncoding { kUtf8Bom, kCp932 };

// "utf-8" or "cp932" (as the command line takes them, case-insensitive); nothing otherwise.
std::optional<CsvEncoding> CsvEncodingNamed(std::string_view name);

// One cell: a text, or a number written as plain digits (never guarded as a formula).
struct CsvCell {
  std::string text;
  bool number = false;

  static CsvCell Text(std::string text) { return {std::move(text), false}; }
  static CsvCell Number(int64_t value) { return {std::to_string(value), true}; }
};

using CsvRow = std::vector<CsvCell>;

// The cell as it stands in the file (UTF-8, before the encoding).
std::string CsvField(const CsvCell& cell);

// The whole file in the chosen encoding. A character CP932 cannot hold becomes "?".
std::string CsvBytes(const std::vector<CsvRow>& rows, CsvEncoding encoding);

// Writes the file whole: a temporary beside `path` renamed over it, so a failed write leaves an
// earlier file as it was and never half a file.
Status WriteCsvFile(const std::filesystem::path& path, const std::vector<CsvRow>& rows,
                    CsvEncoding encoding);

}  // namespace mirubo
