#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "storage/status.h"

// The text and printer report of the cash viewer's month. It is built from what the viewer shows
// (its table, month caption and totals), never from the month files again.
//
// Row line layout in display columns (a full-width character takes two):
//   0-2 number  4-11 date  14-25 major  27-42 middle  44-63 minor  65-74 income  76- expense
// File: an empty line, the caption from column 30, an empty line, the header, the row lines, an
// empty line, the totals line from column 8, an empty line; CP932 with CR LF after every line.
namespace mirubo {

class PrintJob;

inline constexpr int kViewerColumns = 7;

// The seven cell texts of one row of the viewer's table.
using ViewerRow = std::array<std::string, kViewerColumns>;

// What the viewer shows of one listed accounting month.
struct ViewerReport {
  std::string monthCaption;           // lbl_month
  std::vector<ViewerRow> rows;        // the table's data rows (one empty row for no entries)
  std::array<std::string, 3> totals;  // lbl_money(0..2): income, expense, balance
};

extern const char kExportHeaderLine[];

// One row of the table as a report line.
std::string FormatExportLine(const ViewerRow& row);

// "TOTAL 　収入：" and the three totals as the viewer shows them.
std::string ExportTotalsLine(const std::array<std::string, 3>& totals);

// The lines of the text file, without line ends.
std::vector<std::string> ExportFileLines(const ViewerReport& report);

// The whole text file: CP932, each line ended by CR LF.
std::string ExportFileBytes(const ViewerReport& report);

// Writes the text file whole: a temporary beside it, then renamed over `path`, so a failed
// export leaves any earlier file as it was and never half a file.
Status WriteExportFile(const std::filesystem::path& path, const ViewerReport& report);

// Prints the report into `job` and ends the document. Returns what EndDocument reports.
bool PrintReport(PrintJob& job, const ViewerReport& report);

}  // namespace mirubo
