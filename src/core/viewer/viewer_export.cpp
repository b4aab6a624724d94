/*
 * Turns a ViewerReport into the viewer's text-file lines and into calls on a PrintJob. Both paths
 * share FormatExportLine and ExportTotalsLine, so the file and the printout carry the same row and
 * totals texts. The file places its caption and totals with leading spaces, while the printout
 * passes a column to PrintLine and adds fonts and extra spacing between rows.
 */
#include "viewer/viewer_export.h"

#include "session/dialogs.h"
#include "storage/text_file.h"
#include "storage/text_helpers.h"

namespace mirubo {
namespace {

// The fixed-pitch printer font of the report; the print job substitutes a monospaced font where
// the printer lacks it.
constexpr char kReportFont[] = "Terminal";
// The column is 1-based, so the file pads with one space fewer: the caption gets 29 spaces to
// start at column 30.
constexpr int kCaptionFileColumn = 30;  // 1-based, as the report counts columns
constexpr int kTotalsFileColumn = 8;
constexpr int kCaptionPrintColumn = 30;
constexpr int kBodyPrintColumn = 20;
constexpr int kTotalsPrintColumn = 25;
constexpr int kRowSpacingTwips = 50;

}  // namespace

const char kExportHeaderLine[] =
    "No.   月  日  大 項 目     中 項 目         小 項 目                 収  入     支  出";

// Joins the seven cells with the separators of the header's layout, each text and amount cell
// fitted to its column width by FitColumns.
std::string FormatExportLine(const ViewerRow& row) {
  std::string line = PadLeft(row[0], 3);
  line += ' ';
  line += TrimRight(PadLeft(row[1], 6));
  line += "  ";
  line += FitColumns(row[2], 12);
  line += ' ';
  line += FitColumns(row[3], 16);
  line += ' ';
  line += FitColumns(row[4], 20);
  line += ' ';
  line += FitColumns(row[5], 10);
  line += ' ';
  line += FitColumns(row[6], 10);
  return line;
}

std::string ExportTotalsLine(const std::array<std::string, 3>& totals) {
  return "TOTAL 　収入：" + totals[0] + "  支出：" + totals[1] + "  残高：" + totals[2];
}

std::vector<std::string> ExportFileLines(const ViewerReport& report) {
  std::vector<std::string> lines;
  // Four lines go before the rows and four after, hence the extra eight.
  lines.reserve(report.rows.size() + 8);
  lines.emplace_back();
  lines.push_back(std::string(kCaptionFileColumn - 1, ' ') + report.monthCaption);
  lines.emplace_back();
  lines.emplace_back(kExportHeaderLine);
  for (const ViewerRow& row : report.rows) lines.push_back(FormatExportLine(row));
  lines.emplace_back();
  lines.push_back(std::string(kTotalsFileColumn - 1, ' ') + ExportTotalsLine(report.totals));
  lines.emplace_back();
  return lines;
}

std::string ExportFileBytes(const ViewerReport& report) {
  return Cp932TextBytes(ExportFileLines(report));
}

Status WriteExportFile(const std::filesystem::path& path, const ViewerReport& report) {
  return WriteCp932TextFile(path, ExportFileLines(report));
}

// Empty PrintLine calls give blank lines, and the font goes back to 10 points, not bold, after the
// caption and the totals. Each row is moved down kRowSpacingTwips first and printed with one
// trailing space that the file line lacks.
bool PrintReport(PrintJob& job, const ViewerReport& report) {
  job.SetFont(kReportFont, 10, false, true);
  job.PrintLine(0, "");
  job.SetFont(kReportFont, 16, true, true);
  job.PrintLine(kCaptionPrintColumn, report.monthCaption);
  job.SetFont(kReportFont, 10, false, true);
  job.PrintLine(0, "");
  job.PrintLine(kBodyPrintColumn, kExportHeaderLine);
  for (const ViewerRow& row : report.rows) {
    job.MoveDown(kRowSpacingTwips);
    job.PrintLine(kBodyPrintColumn, FormatExportLine(row) + " ");
  }
  job.PrintLine(0, "");
  job.SetFont(kReportFont, 12, true, true);
  job.PrintLine(kTotalsPrintColumn, ExportTotalsLine(report.totals));
  job.SetFont(kReportFont, 10, false, true);
  job.PrintLine(0, "");
  return job.EndDocument();
}

}  // namespace mirubo
