#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "storage/status.h"

// The text and printer output of the account ledger the editor shows, built from the editor's
// grid cells (so it carries the running balances as shown).
//
// Entry line in display columns (a full-width character takes two):
//   number 3, blank, date 14, blank, major 12, blank, middle 12, blank, minor 16, income 12,
//   expense 13, balance 12 (each cell laid out by FitColumns, so a cell one column short of its
//   width is not filled).
// File: an empty line, the account name (12 characters) from column 30, an empty line, the
// header, the entry lines, an empty line; CP932 with CR LF after every line.
namespace mirubo {

class PrintJob;

inline constexpr int kAccountGridColumns = 8;

// The eight cell texts of one entry row of the editor's grid.
using AccountGridRow = std::array<std::string, kAccountGridColumns>;

// What is exported: the account's name and its entry rows in grid order, already limited to the
// chosen range.
struct AccountReport {
  std::string accountName;
  std::vector<AccountGridRow> rows;
};

extern const char kAccountExportHeader[];
extern const char kAccountPrintHeader[];

// The whole range of "全部出力".
inline constexpr int32_t kWholeRangeStart = 0;
inline constexpr int32_t kWholeRangeEnd = 99999999;

// The rows whose date (column 1) has a DateKey within start..end, both included, in their
// order. A date text that cannot be read counts as key 0.
std::vector<AccountGridRow> RowsInRange(const std::vector<AccountGridRow>& rows, int32_t start,
                                        int32_t end);

std::string AccountExportLine(const AccountGridRow& row);

// The lines of the text file, without line ends.
std::vector<std::string> AccountExportFileLines(const AccountReport& report);

// The whole text file: CP932, each line ended by CR LF.
std::string AccountExportFileBytes(const AccountReport& report);

// Writes the text file whole: a temporary beside it renamed over `path`, so a failed export
// leaves an earlier file as it was.
Status WriteAccountExportFile(const std::filesystem::path& path, const AccountReport& report);

// Prints the report into `job` and ends the document; returns what EndDocument reports.
bool PrintAccountReport(PrintJob& job, const AccountReport& report);

}  // namespace mirubo
