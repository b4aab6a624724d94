#include "app/data_csv.h"

#include <array>
#include <vector>

#include "accounts/account_file.h"
#include "storage/master_file.h"

namespace mirubo {
namespace {

Status ParseDateOption(const char* name, const std::optional<std::string>& text,
                       std::optional<Date>* date) {
  if (!text) return Status::Ok();
  *date = ParseIsoDate(*text);
  if (!*date) {
    return Status::InvalidArgument(std::string(name) + " takes a date as YYYY-MM-DD, not \"" +
                                   *text + "\"");
  }
  return Status::Ok();
}

}  // namespace

Status ParseCsvExportOptions(const std::optional<std::string>& from,
                             const std::optional<std::string>& to,
                             const std::optional<std::string>& encoding,
                             CsvExportOptions* options) {
  CsvExportOptions parsed;
  if (Status s = ParseDateOption("--from", from, &parsed.range.from); !s.ok()) return s;
  if (Status s = ParseDateOption("--to", to, &parsed.range.to); !s.ok()) return s;
  if (parsed.range.from && parsed.range.to && *parsed.range.from > *parsed.range.to) {
    return Status::InvalidArgument("--from " + *from + " lies after --to " + *to);
  }
  if (encoding) {
    const std::optional<CsvEncoding> named = CsvEncodingNamed(*encoding);
    if (!named) {
      return Status::InvalidArgument("--encoding takes utf-8 or cp932, not \"" + *encoding +
                                     "\"");
    }
    parsed.encoding = *named;
  }
  *options = parsed;
  return Status::Ok();
}

Status DataDirCsvBytes(const std::filesystem::path& dir, const CsvExportOptions& options,
                       const Date& today, std::string* bytes) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    return Status::NotFound("データフォルダ " + dir.string() + " がありません");
  }
  MasterRecord master;
  if (Status s = LoadMasterRecord(dir, &master); !s.ok()) return s;
  std::array<int16_t, kAccountCount> counts{};
  for (int n = 1; n <= kAccountCount; ++n) {
    SlotScan scan;
    const Status s = ScanAccountCount(dir, n, &scan);
    if (s.code() == Status::Code::kNotFound) continue;
    if (!s.ok()) return s;
    counts[n - 1] = static_cast<int16_t>(scan.count);
  }
  std::vector<LedgerLine> lines;
  if (Status s = CollectAllLedgerLines(dir, master, counts, options.range, today, &lines);
      !s.ok()) {
    return s;
  }
  *bytes = CsvBytes(LedgerCsvTable(std::move(lines)), options.encoding);
  return Status::Ok();
}

}  // namespace mirubo
