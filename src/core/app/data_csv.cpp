/*
 * Turns command-line option texts into CsvExportOptions and writes a data directory's cash and
 * account ledgers as one CSV table. ReadLedgerCounts is called first: it checks the directory,
 * loads the master record and gathers entry counts. LedgerCsvWriter::Prepare then opens what it
 * needs, and only after that does Write hand encoded pieces to the caller's writer.
 * DataDirCsvBytes collects those pieces into one string.
 */
#include "app/data_csv.h"

#include <array>
#include <vector>

#include "accounts/account_file.h"
#include "cards/card_file.h"
#include "storage/master_file.h"

namespace mirubo {

Status ParseDateOption(const char* name, const std::optional<std::string>& text,
                       std::optional<Date>* date) {
  // An absent option leaves *date as it was.
  if (!text) return Status::Ok();
  *date = ParseIsoDate(*text);
  // The failed parse result is already stored, so a bad text also leaves *date empty.
  if (!*date) {
    return Status::InvalidArgument(std::string(name) + " takes a date as YYYY-MM-DD, not \"" +
                                   *text + "\"");
  }
  return Status::Ok();
}

namespace {

using ScanFile = Status (*)(const std::filesystem::path&, int, SlotScan*, std::vector<uint8_t>*);

// The entry counts of one kind of ledger file, numbered 1 to 15; a missing file counts none.
Status CountLedgerFiles(const std::filesystem::path& dir, ScanFile scan_file,
                        std::array<int16_t, kAccountCount>* counts) {
  // Zeroing first gives missing files a count of 0. A read error returns at once and leaves the
  // files after it at 0.
  counts->fill(0);
  for (int n = 1; n <= kAccountCount; ++n) {
    SlotScan scan;
    // No byte buffer is passed, because only the entry count is wanted here.
    const Status s = scan_file(dir, n, &scan, nullptr);
    if (s.code() == Status::Code::kNotFound) continue;
    if (!s.ok()) return s;
    (*counts)[n - 1] = static_cast<int16_t>(scan.count);
  }
  return Status::Ok();
}

}  // namespace

Status ReadLedgerCounts(const std::filesystem::path& dir, MasterRecord* master,
                        std::array<int16_t, kAccountCount>* accountCounts,
                        std::array<int16_t, kCardCount>* cardCounts) {
  std::error_code ec;
  // The error_code overload keeps a filesystem error from throwing; any error reports the
  // directory as not found.
  if (!std::filesystem::is_directory(dir, ec)) {
    return Status::NotFound("データフォルダ " + dir.string() + " がありません");
  }
  // A master record that cannot be loaded stops the whole read before any ledger is scanned.
  if (Status s = LoadMasterRecord(dir, master); !s.ok()) return s;
  // CountLedgerFiles takes an array of kAccountCount entries, so passing the card counts to it
  // compiles only if both counts match.
  static_assert(kAccountCount == kCardCount);
  if (Status s = CountLedgerFiles(dir, ScanAccountCount, accountCounts); !s.ok()) return s;
  if (cardCounts == nullptr) return Status::Ok();
  return CountLedgerFiles(dir, ScanCardCount, cardCounts);
}

Status ParseCsvExportOptions(const std::optional<std::string>& from,
                             const std::optional<std::string>& to,
                             const std::optional<std::string>& encoding,
                             CsvExportOptions* options) {
  // Everything is parsed into a local, so *options stays unchanged on any error.
  CsvExportOptions parsed;
  if (Status s = ParseDateOption("--from", from, &parsed.range.from); !s.ok()) return s;
  if (Status s = ParseDateOption("--to", to, &parsed.range.to); !s.ok()) return s;
  // Equal dates are allowed. The message quotes the option texts exactly as they were typed.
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

Status WriteDataDirCsv(const std::filesystem::path& dir, const CsvExportOptions& options,
                       const Date& today, const PieceWriter& put) {
  MasterRecord master;
  std::array<int16_t, kAccountCount> counts{};
  // Card counts are not requested, because the table holds only the cash and account ledgers.
  if (Status s = ReadLedgerCounts(dir, &master, &counts); !s.ok()) return s;
  LedgerCsvWriter table;
  if (Status s = table.Prepare(dir, master, counts, options.range, today); !s.ok()) return s;
  CsvPieceWriter writer(options.encoding, put);
  return table.Write(&writer);
}

Status DataDirCsvBytes(const std::filesystem::path& dir, const CsvExportOptions& options,
                       const Date& today, std::string* bytes) {
  bytes->clear();
  const Status s = WriteDataDirCsv(dir, options, today, [bytes](std::string_view piece) {
    bytes->append(piece);
    return Status::Ok();
  });
  // Pieces written before a failure are dropped as well, so a failed export never leaves part of a
  // CSV in *bytes.
  if (!s.ok()) bytes->clear();
  return s;
}

}  // namespace mirubo
