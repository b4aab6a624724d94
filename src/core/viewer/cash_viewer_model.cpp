/*
 * Backs the cash data viewer. It lists one accounting month of cash entries, optionally filtered
 * by major item, as seven text columns with income, expense and balance totals, and exports the
 * listing to a text file, a printer or CSV. Open sets the session screen, picks the display date
 * and builds the filter and year menus. Every change of filter, month or year goes through
 * ListCashPeriod, which rereads the month, rebuilds rows and captions, and reports read failures
 * and truncated files. ClickDate hands a listed date back to the session as DisplayDate, and CSV
 * export is refused until OpenCsvRange has shown the range box.
 */
#include "viewer/cash_viewer_model.h"

#include <algorithm>
#include <optional>

#include "session/csv_export.h"
#include "session/dialogs.h"
#include "session/printout.h"
#include "session/session.h"
#include "session/text_export.h"
#include "storage/cash_month_reader.h"
#include "storage/ledger_date.h"
#include "storage/month_file.h"
#include "storage/text_field.h"
#include "storage/text_helpers.h"

namespace mirubo {
namespace {

constexpr char kAllFilter[] = "ALL";
constexpr char kDocumentName[] = "現金データの表示";
constexpr char kCsvFileStem[] = "家計簿";

// An entry passes when the filter is "ALL" or both texts agree in their first six characters.
// Names are compared as the fixed-width fields hold them, so trailing blanks do not count.
bool PassesFilter(const std::string& filter, const std::string& majorItem) {
  // "ALL" is compared exactly, before any trimming, so only the first filter item shows every
  // entry.
  if (filter == kAllFilter) return true;
  // Example: filter "Food" and item "Food    " both trim to "Food" and pass. "Foodstuffs" and
  // "Foodstore" also pass, since they agree in their first six characters "Foodst".
  return TrimRight(FirstChars(filter, 6)) == TrimRight(FirstChars(majorItem, 6));
}

std::string DateCell(int month, int day) {
  // ClickDate later splits this text at 月 and 日 to read the month and day back.
  return PadLeft(std::to_string(month), 2) + "月" + PadLeft(std::to_string(day), 2) + "日";
}

// The number in `text` after leading blanks; nothing when it holds no digits.
std::optional<int> NumberIn(const std::string& text) {
  // Example: " 12" gives 12. "", " 1a" and "12 " give nothing because the digits must run to the
  // end of the text. Anything past 9999 gives nothing, so the int cannot overflow.
  size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos || text[i] < '0' || text[i] > '9') return std::nullopt;
  int value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > 9999) return std::nullopt;
  }
  return i == text.size() ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

CashViewerModel::CashViewerModel(Session& session, Dialogs& dialogs)
    : session_(session), dialogs_(dialogs) {
  // rows_ always holds at least one row; ListCashPeriod restores this after an empty listing.
  rows_.resize(1);
}

const std::array<std::string, kViewerColumns>& CashViewerModel::HeaderTexts() {
  static const std::array<std::string, kViewerColumns> kHeaders = {
      "No.",      "  月　日", "　　大　分　類", "　　中　分　類", "　　小　分　類",
      "　収　入", "　支　出"};
  return kHeaders;
}

const std::array<int, kViewerColumns>& CashViewerModel::ColumnWidths() {
  // The amount columns share what the first five leave of the narrow grid, (9055 - 6600) / 2,
  // rounded half to even.
  static const std::array<int, kViewerColumns> kWidths = {500, 1000, 1700, 1700, 1700, 1228, 1228};
  return kWidths;
}

std::string CashViewerModel::MonthMenuCaption(int month) {
  static const char* const kCaptions[12] = {"　１月度", "　２月度", "　３月度", "　４月度",
                                            "　５月度", "　６月度", "　７月度", "　８月度",
                                            "　９月度", "１０月度", "１１月度", "１２月度"};
  // A month outside 1 to 12 gets an empty caption instead of reading outside the table.
  return month >= 1 && month <= 12 ? kCaptions[month - 1] : std::string();
}

int CashViewerModel::GridWidth() const {
  // The +1 counts the header row with the data rows. Once the total reaches kWideGridRows, the
  // grid switches to the wide width.
  return static_cast<int>(rows_.size()) + 1 < kWideGridRows ? kNarrowGridWidth : kWideGridWidth;
}

void CashViewerModel::Open() {
  session_.CurrentScreen = ScreenId::kCashViewer;
  // A date picked with ClickDate survives one reopen. Clearing the flag here makes the next plain
  // Open go back to TodayDate.
  if (session_.OpenedFromViewer) {
    session_.OpenedFromViewer = false;
  } else {
    session_.DisplayDate = session_.TodayDate;
  }
  filterItems_.assign(1, kAllFilter);
  // Index 0 is "ALL", so filterItems_[i] is major name i - 1, which ChooseFilter relies on.
  for (const std::string& name : session_.master.majorNames) filterItems_.push_back(name);
  filterIndex_ = 0;
  filter_ = kAllFilter;
  for (int i = 0; i < kYearMenus; ++i) {
    // Menu i (from 0) shows TodayDate.year - 5 + i. ChooseYearMonth's 1-based k gives year + k -
    // 6, the same year; for example k = 1 gives year - 5.
    yearCaptions_[i] = std::to_string(session_.TodayDate.year - 5 + i);
  }
  ListCashPeriod();
}

void CashViewerModel::Close() { session_.CurrentScreen = ScreenId::kNone; }

void CashViewerModel::ChooseFilter(int index) {
  // An out-of-range index is ignored, leaving the current filter and listing unchanged.
  if (index < 0 || index >= static_cast<int>(filterItems_.size())) return;
  filterIndex_ = index;
  filter_ = filterItems_[index];
  ListCashPeriod();
}

void CashViewerModel::ChooseMonth(int month) {
  if (month < 1 || month > 12) return;
  // The closing day picks the accounting month that ends in this month; a closing day the month
  // lacks (31 in April) becomes its last day, so the DisplayDate stays a real date.
  Date& date = session_.DisplayDate;
  date.month = month;
  // Example: closing day 31 in April 1997 becomes 30. A stored closing day below 1 becomes 1.
  date.day = std::clamp<int>(session_.master.closingDay, 1, DaysInMonth(date.year, month));
  ListCashPeriod();
}

void CashViewerModel::ChooseYearMonth(int k, int month) {
  if (k < 1 || k > kYearMenus || month < 1 || month > 12) return;
  // The year is set before ChooseMonth, which clamps the day against that year's month length.
  session_.DisplayDate.year = session_.TodayDate.year + k - 6;
  ChooseMonth(month);
}

bool CashViewerModel::ClickDate(int row, int column) {
  // Only the date column (1) counts, and rows are 1-based here, so row 1 is rows_[0].
  if (column != 1 || row < 1 || row > static_cast<int>(rows_.size())) return false;
  const std::string& text = rows_[row - 1][1];
  const size_t month_end = text.find("月");
  if (month_end == std::string::npos) return false;
  // The day starts after the full byte length of "月", which is longer than one byte.
  const size_t day_start = month_end + std::string("月").size();
  const size_t day_end = text.find("日", day_start);
  if (day_end == std::string::npos) return false;
  const std::optional<int> month = NumberIn(text.substr(0, month_end));
  const std::optional<int> day = NumberIn(text.substr(day_start, day_end - day_start));
  if (!month || !day) return false;
  // A period spans at most a start month and an end month. A month equal to the start's takes the
  // start's year, and any other takes the end's, so a December to January period dates January in
  // the later year.
  const int year =
      *month == shownMonth_.start.month ? shownMonth_.start.year : shownMonth_.end.year;
  session_.DisplayDate = Date{year, *month, *day};
  session_.OpenedFromViewer = true;
  return true;
}

void CashViewerModel::ListCashPeriod() {
  const int closing_day = session_.master.closingDay;
  // LedgerMonthOf chooses the calendar days listed from the closing day. Rows and totals are reset
  // so the read below refills them from scratch.
  shownMonth_ = LedgerMonthOf(session_.DisplayDate, closing_day);
  rows_.clear();
  incomeTotal_ = 0;
  expenseTotal_ = 0;

  // Entries that pass the filter are appended in read order. The row number is the count so far
  // plus one, so numbering restarts with each listing and has no gaps where entries were filtered
  // out.
  const Status status = ReadCashMonth(session_.dataDir, shownMonth_, closing_day,
                                      [this](const Date& date, const DayRecord& day) {
                                        for (int i = 0; i < day.entryCount; ++i) {
                                          const CashEntry& entry = day.entries[i];
                                          if (!PassesFilter(filter_, entry.majorItem)) continue;
                                          ViewerRow row;
                                          row[0] = PadLeft(std::to_string(rows_.size() + 1), 3);
                                          row[1] = DateCell(date.month, date.day);
                                          row[2] = VisibleText(entry.majorItem);
                                          row[3] = VisibleText(entry.middleItem);
                                          row[4] = VisibleText(entry.minorItem);
                                          row[5] = PadLeft(AmountText(entry.income), 10);
                                          row[6] = PadLeft(AmountText(entry.expense), 9);
                                          rows_.push_back(std::move(row));
                                          incomeTotal_ += entry.income;
                                          expenseTotal_ += entry.expense;
                                        }
                                      });
  if (rows_.empty()) rows_.resize(1);

  ShowPeriodTotals();
  const LedgerMonth& m = shownMonth_;
  panelCaption_ = std::to_string(m.labelYear()) + "年度";
  monthCaption_ = std::to_string(m.labelMonth()) + "月度(" + std::to_string(m.start.year) + "年" +
                  std::to_string(m.start.month) + "月" + std::to_string(m.start.day) + "日～" +
                  std::to_string(m.end.month) + "月" + std::to_string(m.end.day) + "日)";
  checkedMonth_ = m.labelMonth();

  // Rows, totals and captions are updated before the failure message, so the screen shows whatever
  // was read before the error.
  if (!status.ok()) {
    dialogs_.Message("現金データを読み込めませんでした。\n" + status.message(), "",
                     Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
  }
  ReportTruncatedMonths();
}

void CashViewerModel::ReportTruncatedMonths() {
  // An accounting month spans at most two calendar months: its start's and its end's.
  const Date& start = shownMonth_.start;
  const Date& end = shownMonth_.end;
  std::vector<Date> months = {start};
  if (end.year != start.year || end.month != start.month) months.push_back(end);
  std::string text;
  // Each calendar month touched by the period is checked, and messages for two months are joined
  // by a line break.
  for (const Date& date : months) {
    const std::optional<int> whole = TruncatedMonthDays(session_.dataDir, date.year, date.month);
    if (!whole) continue;
    if (!text.empty()) text += "\n";
    text += TruncatedMonthMessage(date.year, date.month, *whole);
  }
  // The same truncation text is not shown twice in a row, for example when only the filter
  // changes. An empty result resets the memory, so a later truncation is shown again.
  if (text.empty() || text == reportedTruncated_) {
    reportedTruncated_ = text;
    return;
  }
  reportedTruncated_ = text;
  dialogs_.Message(text, "", Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
}

void CashViewerModel::ShowPeriodTotals() {
  // The sums cover the same days and the same filter as the listed rows.
  moneyTexts_[0] = PadLeft(TotalText(incomeTotal_), 9);
  moneyTexts_[1] = PadLeft(TotalText(expenseTotal_), 9);
  moneyTexts_[2] = PadLeft(TotalText(incomeTotal_ - expenseTotal_), 9);
}

ViewerReport CashViewerModel::Report() const { return {monthCaption_, rows_, moneyTexts_}; }

Status CashViewerModel::ExportToFile() {
  return SaveTextExport(dialogs_, ExportFileLines(Report()));
}

Status CashViewerModel::ExportToPrinter() {
  const ViewerReport report = Report();
  return PrintWithPdfFallback(dialogs_, kDocumentName,
                              [&report](PrintJob& job) { return PrintReport(job, report); });
}

void CashViewerModel::OpenCsvRange() {
  // The range box starts with the shown accounting month's first and last dates as DateKey
  // numbers.
  csvStartText_ = std::to_string(DateKey(shownMonth_.start));
  csvEndText_ = std::to_string(DateKey(shownMonth_.end));
  csvBoxVisible_ = true;
  csvFocus_ = 0;
}

Status CashViewerModel::CsvExportAll() {
  if (!csvBoxVisible_) return Status::Refused("no range box");
  // LedgerRange{} carries neither a start nor an end date.
  return ExportCsv(LedgerRange{});
}

Status CashViewerModel::CsvExportRange(const std::string& start, const std::string& end) {
  if (!csvBoxVisible_) return Status::Refused("no range box");
  // The typed texts are kept even when they fail to parse, so the box can show them again.
  csvStartText_ = start;
  csvEndText_ = end;
  const std::optional<Date> first = ParseDateBoxText(start);
  if (!first) {
    // csvFocus_ tells the view which box to focus after the error, 0 for start and 1 for end;
    // TakeCsvFocus hands it out once.
    csvFocus_ = 0;
    dialogs_.Message(kRangeStartErrorMessage, "", Dialogs::Buttons::kOk,
                     Dialogs::Icon::kExclamation);
    return Status::InvalidArgument(kRangeStartErrorMessage);
  }
  const std::optional<Date> last = ParseDateBoxText(end);
  // An end before the start is refused as an end error, while equal dates pass.
  if (!last || *last < *first) {
    csvFocus_ = 1;
    dialogs_.Message(kRangeEndErrorMessage, "", Dialogs::Buttons::kOk, Dialogs::Icon::kExclamation);
    return Status::InvalidArgument(kRangeEndErrorMessage);
  }
  return ExportCsv(LedgerRange{first, last});
}

void CashViewerModel::CancelCsvExport() {
  csvBoxVisible_ = false;
  csvFocus_.reset();
}

std::optional<int> CashViewerModel::TakeCsvFocus() {
  std::optional<int> focus = csvFocus_;
  csvFocus_.reset();
  return focus;
}

Status CashViewerModel::ExportCsv(const LedgerRange& range) {
  // The box is closed and focus cleared before reading, so the box stays closed even if reading or
  // saving fails.
  csvBoxVisible_ = false;
  csvFocus_.reset();
  LedgerCsvWriter table;
  // The account editor is closed while the viewer is open, so the files and counts are current.
  const Status read = table.Prepare(session_.dataDir, session_.master, session_.accountCounts,
                                    range, session_.TodayDate);
  if (!read.ok()) {
    dialogs_.Message("データを読み込めませんでした。\n" + read.message(), "", Dialogs::Buttons::kOk,
                     Dialogs::Icon::kExclamation);
    return read;
  }
  // The table filled by Prepare is written through the callback into a file whose name is built
  // from the stem and the range.
  return SaveCsvExport(
      dialogs_, [&table](CsvPieceWriter* writer) { return table.Write(writer); },
      CsvFileName(kCsvFileStem, range));
}

}  // namespace mirubo
