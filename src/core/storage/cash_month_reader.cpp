/*
 * Walks an accounting month's dates in order, loading each month file once into one reused slot
 * array and handing each date its stored day; read failures are gathered into one status.
 */
#include "storage/cash_month_reader.h"

#include <array>
#include <string>

#include "storage/month_file.h"

namespace mirubo {

Status ReadCashMonth(const std::filesystem::path& dir, const LedgerMonth& month, int closingDay,
                     const std::function<void(const Date&, const DayRecord&)>& visit) {
  std::array<DayRecord, kMonthFileSlots> days;
  // Zero means no file has been loaded yet.
  int readYear = 0;
  int readMonth = 0;
  Status failure;
  std::string failedFiles;
  for (const Date& date : LedgerMonthDays(month, closingDay)) {
    // Skips day numbers the calendar month lacks, such as 1997-2-29 under closing day 30, so only
    // real dates are visited.
    if (date.day < 1 || date.day > DaysInMonth(date.year, date.month)) continue;
    if (date.year != readYear || date.month != readMonth || readMonth == 0) {
      readYear = date.year;
      readMonth = date.month;
      if (Status status = ReadMonthFile(dir, date.year, date.month, &days); !status.ok()) {
        // Blanks the array so a failed file's days read empty rather than as the previous file's.
        days.fill(DayRecord{});
        if (!failedFiles.empty()) failedFiles += "\n";
        failedFiles += MonthFileName(date.year, date.month) + ": " + status.message();
        if (failure.ok()) failure = std::move(status);
      }
    }
    visit(date, days[date.day - 1]);
  }
  if (failure.ok()) return failure;
  // Rebuilds a status with the first failure's code around the joined file list; any other code
  // becomes IoError.
  switch (failure.code()) {
    case Status::Code::kCorrupt:
      return Status::Corrupt(failedFiles);
    case Status::Code::kNotFound:
      return Status::NotFound(failedFiles);
    case Status::Code::kRefused:
      return Status::Refused(failedFiles);
    case Status::Code::kInvalidArgument:
      return Status::InvalidArgument(failedFiles);
    default:
      return Status::IoError(failedFiles);
  }
}

}  // namespace mirubo
