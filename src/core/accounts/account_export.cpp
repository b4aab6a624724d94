/*
 * Builds the account report as text-file lines and as a printed page from the editor's grid rows.
 * RowsInRange narrows the rows by date key before they go into an AccountReport. AccountExportLine
 * lays out one row, and both outputs share it. The file framing goes through CP932 encoding,
 * either to bytes or to a replaced file. Printing sends the same lines to a PrintJob after a font
 * change for each part.
 */
#include "accounts/account_export.h"

#include <optional>

#include "session/dialogs.h"
#include "storage/ledger_date.h"
#include "storage/text_file.h"
#include "storage/text_helpers.h"

namespace mirubo {

namespace {

constexpr char kReportFont[] = "Terminal";
// The file puts 29 blanks before the name, so the name starts at column 30; printing passes this
// value straight to PrintLine.
constexpr int kNameColumn = 30;  // 1-based, as the report counts columns
constexpr int kNameChars = 12;
constexpr int kBodyPrintColumn = 15;
constexpr int kRowSpacingTwips = 50;

// The name blank-filled to 12 characters, starting at column 30.
std::string NameText(const std::string& name) {
  std::string text = name;
  const size_t chars = CharCount(text);
  // CharCount counts characters, not bytes, so a 5-character name gets 7 blanks; a name of 12 or
  // more characters passes through unchanged and is not cut.
  if (chars < kNameChars) text.append(kNameChars - chars, ' ');
  return text;
}

}  // namespace

const char kAccountExportHeader[] =
    "No.     年  月  日 大 項 目     中 項 目     小 項 目             収  入      支  出      "
    "残\u3000高";
const char kAccountPrintHeader[] =
    "No.     年  月  日 大 項 目     中 項 目     小 項 目             収  入      支  出      "
    "残\u3000高     ";

std::vector<AccountGridRow> RowsInRange(const std::vector<AccountGridRow>& rows, int32_t start,
                                        int32_t end) {
  std::vector<AccountGridRow> in_range;
  for (const AccountGridRow& row : rows) {
    const std::optional<Date> date = ParseLedgerDate(row[1]);
    // An unreadable date gets key 0, so the row is kept only when start is 0 or less, as with
    // kWholeRangeStart.
    const int32_t key = date ? DateKey(*date) : 0;
    if (key >= start && key <= end) in_range.push_back(row);
  }
  return in_range;
}

std::string AccountExportLine(const AccountGridRow& row) {
  std::string line = PadLeft(row[0], 3);
  line += ' ';
  line += FitColumns(row[1], 14);
  line += ' ';
  line += FitColumns(row[2], 12);
  line += ' ';
  line += FitColumns(row[3], 12);
  line += ' ';
  // From the minor item on, cells are joined with no blank between them, so only the FitColumns
  // widths separate the amounts.
  line += FitColumns(row[4], 16);
  line += FitColumns(row[5], 12);
  line += FitColumns(row[6], 13);
  line += FitColumns(row[7], 12);
  return line;
}

std::vector<std::string> AccountExportFileLines(const AccountReport& report) {
  std::vector<std::string> lines;
  // Five lines frame the rows: an empty line, the name, another empty line, the header, and a
  // trailing empty line.
  lines.reserve(report.rows.size() + 5);
  lines.emplace_back();
  lines.push_back(std::string(kNameColumn - 1, ' ') + NameText(report.accountName));
  lines.emplace_back();
  lines.emplace_back(kAccountExportHeader);
  for (const AccountGridRow& row : report.rows) lines.push_back(AccountExportLine(row));
  lines.emplace_back();
  return lines;
}

std::string AccountExportFileBytes(const AccountReport& report) {
  return Cp932TextBytes(AccountExportFileLines(report));
}

Status WriteAccountExportFile(const std::filesystem::path& path, const AccountReport& report) {
  return WriteCp932TextFile(path, AccountExportFileLines(report));
}

bool PrintAccountReport(PrintJob& job, const AccountReport& report) {
  // Underlined from the first line to the last.
  job.SetFont(kReportFont, 10, false, true);
  job.PrintLine(0, "");
  job.SetFont(kReportFont, 16, true, true);
  job.PrintLine(kNameColumn, NameText(report.accountName));
  job.SetFont(kReportFont, 10, false, true);
  job.PrintLine(0, "");
  job.PrintLine(kBodyPrintColumn, kAccountPrintHeader);
  for (const AccountGridRow& row : report.rows) {
    job.MoveDown(kRowSpacingTwips);
    // Each row is first moved down 50 twips, then printed with the same text as its file line plus
    // one trailing blank.
    job.PrintLine(kBodyPrintColumn, AccountExportLine(row) + " ");
  }
  job.PrintLine(0, "");
  job.SetFont(kReportFont, 12, true, true);
  job.SetFont(kReportFont, 10, false, true);
  job.PrintLine(0, "");
  return job.EndDocument();
}

}  // namespace mirubo
