#include "app/data_check.h"

#include <algorithm>
#include <span>
#include <system_error>

#include "accounts/account_file.h"
#include "app/conflict_copies.h"
#include "app/json_out.h"
#include "app/manifest_check.h"
#include "app/new_installation.h"
#include "cards/card_file.h"
#include "storage/calendar.h"
#include "storage/journal.h"
#include "storage/last_amounts_file.h"
#include "storage/ledger_date.h"
#include "storage/master_file.h"
#include "storage/month_file.h"
#include "storage/slot_file.h"
#include "storage/text_field.h"
#include "tools/clipboard_file.h"
#include "tools/memo_file.h"

namespace mirubo {
namespace {

// The findings of the check, each one sentence beginning with the file's name.
class Findings {
 public:
  explicit Findings(std::vector<std::string>* findings) : findings_(findings) {}

  void Report(const std::string& file, const std::string& what) {
    findings_->push_back(file + ": " + what);
  }
  void Range(const std::string& file, const std::string& field, int64_t value, int64_t low,
             int64_t high) {
    if (value < low || value > high) {
      Report(file, field + " is " + std::to_string(value) + ", outside " + std::to_string(low) +
                       " to " + std::to_string(high));
    }
  }

 private:
  std::vector<std::string>* findings_;
};

// How a finding names a field: in its own words, with its stored name beside them where the two
// differ ("the closing day (月度締切日)").
std::string Named(const FieldSpec& field) {
  const std::string words = field.words;
  return words == field.name ? words : words + " (" + field.name + ")";
}

// " (field majorItem at byte 1234)": where a damaged field of a record at `record` lies.
std::string PlaceOf(const FieldSpec& field, uint64_t record, size_t index = 0) {
  Damage damage;
  damage.field = field.name;
  damage.offset = record + field.At(index);
  return " (" + damage.Place() + ")";
}

// Where the text fields of a record, dates among them, lie.
std::vector<TextFieldPlace> TextPlaces(std::span<const FieldSpec> fields) {
  std::vector<TextFieldPlace> places;
  for (const FieldSpec& field : fields) {
    if (field.IsText()) places.push_back({field.offset, field.size});
  }
  return places;
}

// The text fields of a record laid out by `fields`, looked at together first: most records
// decode, and only a record that does not is looked at field by field.
class RecordTexts {
 public:
  explicit RecordTexts(std::span<const FieldSpec> fields)
      : fields_(fields), places_(TextPlaces(fields)) {}

  // The first text field of the record at `record` that does not decode, or nullptr.
  const FieldSpec* Undecodable(const uint8_t* record) const {
    if (TextFieldsDecode(record, places_)) return nullptr;
    for (const FieldSpec& field : fields_) {
      if (field.IsText() && !TextFieldDecodes(record + field.offset, field.size)) return &field;
    }
    return nullptr;
  }

 private:
  std::span<const FieldSpec> fields_;
  std::vector<TextFieldPlace> places_;
};

// A count field in use only when it lies within its table: a wild count is the one fault to
// report, and the elements under it are not looked at.
int SoundCount(int64_t count, const FieldSpec& table) {
  return count >= 0 && count <= static_cast<int64_t>(table.count) ? static_cast<int>(count) : 0;
}

// ---- one checker per format ----

void CheckMasterRecord(const std::string& file, std::span<const uint8_t> bytes, Findings& out) {
  if (bytes.size() < kMasterRecordSize) {
    out.Report(file, std::to_string(bytes.size()) + " bytes, shorter than the " +
                         std::to_string(kMasterRecordSize) + "-byte master record");
    return;
  }
  std::vector<Damage> damage;
  const MasterRecord m = DecodeMasterRecord(bytes, RecordPlace{&damage, file});
  if (!damage.empty()) {
    out.Report(file, "holds text that is not valid Shift-JIS (" + damage.front().Place() + ")");
  }
  constexpr FieldSpec kClosingDay = MasterField("月度締切日");
  constexpr FieldSpec kDebitCount = MasterField("debitCount");
  constexpr FieldSpec kDebits = MasterField("debits");
  constexpr FieldSpec kCardCount = MasterField("cardCount");
  constexpr FieldSpec kCards = MasterField("cards");
  constexpr FieldSpec kBudgetRowCount = MasterField("予算データ実装MAX");
  constexpr FieldSpec kBudgetRows = MasterField("budgetRows");
  constexpr FieldSpec kAnniversaryCounts = MasterField("今日は何の日実装MAX");
  constexpr FieldSpec kCardDebitMonths = MasterField("cardDebitMonths");
  constexpr FieldSpec kDayAnniversaries = MasterField("dayAnniversaries");
  constexpr FieldSpec kDebitDay = FieldNamed(kScheduledDebitFields, "引落日");
  constexpr FieldSpec kCardDebitDay = FieldNamed(kCardDefinitionFields, "引落日");
  const auto stored = [&](const FieldSpec& field, size_t index = 0) {
    return StoredNumber(field, bytes.data(), index);
  };
  out.Range(file, Named(kClosingDay), stored(kClosingDay), 1, 31);
  out.Range(file, Named(kDebitCount), stored(kDebitCount), 0, kDebits.count);
  out.Range(file, Named(kCardCount), stored(kCardCount), 0, kCards.count);
  out.Range(file, Named(kBudgetRowCount), stored(kBudgetRowCount), 0, kBudgetRows.count);
  // The three anniversary tables count in the first three.
  for (size_t k = 0; k < 3; ++k) {
    out.Range(file,
              std::string(kAnniversaryCounts.words) + " " + std::to_string(k) + " (" +
                  kAnniversaryCounts.name + ")",
              stored(kAnniversaryCounts, k), 0, kDayAnniversaries.count);
  }
  const bool new_installation = m.lastStartYear == 1996 && m.lastStartMonth == 2;
  if (!new_installation && (m.lastStartMonth < 1 || m.lastStartMonth > 12 || m.lastStartDay < 1 ||
                            m.lastStartDay > DaysInMonth(m.lastStartYear, m.lastStartMonth))) {
    out.Report(file, "the last start date " + std::to_string(m.lastStartYear) + "-" +
                         std::to_string(m.lastStartMonth) + "-" + std::to_string(m.lastStartDay) +
                         " is not a calendar date");
  }
  for (int i = 0; i < SoundCount(stored(kDebitCount), kDebits); ++i) {
    const ScheduledDebit& debit = m.debits[static_cast<size_t>(i)];
    const std::string which = std::string(kDebits.words) + " " + std::to_string(i + 1);
    out.Range(file, which + " " + kDebitDay.words, debit.debitDay, 1, 31);
    if (debit.remainingCount < 0) out.Report(file, which + " has a negative remaining count");
  }
  for (int i = 0; i < SoundCount(stored(kCardCount), kCards); ++i) {
    const std::string which = std::string(kCards.words) + " " + std::to_string(i + 1);
    out.Range(file, which + " " + kCardDebitDay.words, m.cards[static_cast<size_t>(i)].debitDay, 1,
              31);
    out.Range(file, which + " " + Named(kCardDebitMonths), stored(kCardDebitMonths, i), 1, 2);
  }
}

void CheckLastAmounts(const std::string& file, std::span<const uint8_t> bytes, Findings& out) {
  if (!bytes.empty() && bytes.size() != kLastAmountsSize) {
    out.Report(file, std::to_string(bytes.size()) + " bytes instead of " +
                         std::to_string(kLastAmountsSize));
  }
}

void CheckClipboard(const std::string& file, std::span<const uint8_t> bytes, Findings& out) {
  if (bytes.empty()) return;
  if (bytes.size() < kClipboardRecordSize) {
    out.Report(file, std::to_string(bytes.size()) + " bytes, shorter than the " +
                         std::to_string(kClipboardRecordSize) + "-byte clipboard record");
    return;
  }
  const int64_t count = StoredNumber(kClipCount, bytes.data());
  out.Range(file, kClipCount.words, count, 0, kClipEntries.count);
  const RecordTexts texts(kCashEntryFields);
  for (int i = 0; i < SoundCount(count, kClipEntries); ++i) {
    const size_t at = kClipEntries.At(static_cast<size_t>(i));
    if (const FieldSpec* bad = texts.Undecodable(bytes.data() + at)) {
      out.Report(file, "entry " + std::to_string(i + 1) + " holds text that is not Shift-JIS" +
                           PlaceOf(*bad, at));
    }
  }
}

// An end marker inside the entries: dated entries after the first marker, closed by a second
// one, are entries the program no longer counts (an entry counted in memory but never written
// leaves the old marker before it). Leftovers after a marker without a second one are not
// reported.
void CheckEntriesAfterMarker(const std::string& file, std::span<const uint8_t> bytes,
                             size_t slot_size, std::span<const FieldSpec> fields,
                             const SlotScan& scan, Findings& out) {
  const size_t rest = static_cast<size_t>(scan.count + 1) * slot_size;
  if (rest >= bytes.size()) return;
  const SlotScan after = ScanLedgerSlots(bytes.data() + rest, bytes.size() - rest, slot_size,
                                         FindField(fields, "majorItem")->offset);
  if (!after.markerFound || after.count == 0) return;
  int dated = 0;
  for (int i = 0; i < after.count; ++i) {
    const uint8_t* entry = bytes.data() + rest + static_cast<size_t>(i) * slot_size;
    for (const FieldSpec& field : fields) {
      if (field.kind == FieldKind::kDate &&
          ParseLedgerDateField(entry + field.offset, field.size)) {
        ++dated;
        break;
      }
    }
  }
  if (dated == 0) return;
  out.Report(file, "end marker in slot " + std::to_string(scan.count + 1) +
                       " inside the entries: " + std::to_string(dated) +
                       " dated entries follow it up to another end marker in slot " +
                       std::to_string(scan.count + 2 + after.count) + " and are not counted");
}

// An account or card file (its first 1000 slots, `bytes`): end marker, entry texts and dates,
// each entry read straight from its slot through the format's table.
void CheckLedgerFile(const std::string& file, std::span<const uint8_t> bytes, size_t slot_size,
                     std::span<const FieldSpec> fields, Findings& out) {
  const SlotScan scan = ScanLedgerSlots(bytes.data(), bytes.size(), slot_size,
                                        FindField(fields, "majorItem")->offset);
  if (!scan.markerFound && !bytes.empty()) {
    out.Report(file,
               bytes.size() >= kScanSlotLimit * slot_size
                   ? "no end marker within the first " + std::to_string(kScanSlotLimit) + " slots"
                   : "no end marker after its " + std::to_string(scan.count) + " entries");
  }
  if (scan.markerFound) CheckEntriesAfterMarker(file, bytes, slot_size, fields, scan, out);
  const RecordTexts texts(fields);
  for (int i = 0; i < scan.count; ++i) {
    const size_t at = static_cast<size_t>(i) * slot_size;
    const uint8_t* entry = bytes.data() + at;
    const std::string which = "entry " + std::to_string(i + 1);
    if (const FieldSpec* bad = texts.Undecodable(entry)) {
      out.Report(file, which + " holds text that is not Shift-JIS" + PlaceOf(*bad, at));
    }
    for (const FieldSpec& field : fields) {
      if (field.kind != FieldKind::kDate ||
          ParseLedgerDateField(entry + field.offset, field.size)) {
        continue;
      }
      out.Report(file, which + " " + field.words + " \"" +
                           DecodeTextField(entry + field.offset, field.size) + "\" is not a date" +
                           PlaceOf(field, at));
    }
  }
}

int MonthOf(const std::string& name) { return std::stoi(name.substr(name.size() - 2)); }

void CheckMonthFile(const std::string& file, std::span<const uint8_t> bytes, Findings& out) {
  if (bytes.empty()) return;  // made whole on first use
  if (bytes.size() != kMonthFileSize) {
    out.Report(
        file, std::to_string(bytes.size()) + " bytes instead of " + std::to_string(kMonthFileSize));
  }
  // February may have a 29th: the file stands for one month of every tenth year.
  const int days_in_month = DaysInMonth(2000, MonthOf(file));
  const RecordTexts texts(kCashEntryFields);
  for (int d = 1; d <= kMonthFileSlots; ++d) {
    const size_t offset = static_cast<size_t>(d - 1) * kDayRecordSize;
    if (offset + kDayEntryCount.end() > bytes.size()) break;
    const int64_t count = StoredNumber(kDayEntryCount, bytes.data() + offset);
    const std::string day = "day " + std::to_string(d);
    if (count < 0 || count > static_cast<int64_t>(kDayEntries.count)) {
      out.Report(file, day + " records " + std::to_string(count) + " entries; a day holds 0 to " +
                           std::to_string(kDayEntries.count) + " and the day reads as empty" +
                           PlaceOf(kDayEntryCount, offset));
      continue;
    }
    if (count > 0 && d > days_in_month) {
      out.Report(file, day + " holds " + std::to_string(count) +
                           " entries, but the month has no such day");
    }
    for (int64_t i = 0; i < count; ++i) {
      const size_t at = offset + kDayEntries.At(static_cast<size_t>(i));
      if (at + kCashEntrySize > bytes.size()) break;
      if (const FieldSpec* bad = texts.Undecodable(bytes.data() + at)) {
        out.Report(file, day + " entry " + std::to_string(i + 1) +
                             " holds text that is not Shift-JIS" + PlaceOf(*bad, at));
      }
    }
  }
}

void CheckMemoFile(const std::string& file, std::span<const uint8_t> bytes, Findings& out) {
  if (bytes.empty()) return;
  if (bytes.size() != kMemoFileSize) {
    out.Report(file,
               std::to_string(bytes.size()) + " bytes instead of " + std::to_string(kMemoFileSize));
  }
  const FieldSpec& memo = kMemoFields[0];
  for (int d = 1; d <= kMemoSlots; ++d) {
    const size_t offset = static_cast<size_t>(d - 1) * kMemoSlotSize;
    if (offset >= bytes.size()) break;
    if (!TextFieldDecodes(bytes.data() + offset + memo.offset,
                          std::min(memo.size, bytes.size() - offset))) {
      out.Report(file, "the memo of day " + std::to_string(d) + " is not Shift-JIS" +
                           PlaceOf(memo, offset));
    }
  }
}

// Reads the data folder's files and hands each to its format's checker.
class Checker {
 public:
  Checker(const std::filesystem::path& dir, std::vector<std::string>* findings)
      : dir_(dir), out_(findings) {}

  Status Run() {
    if (Status s = CheckJournal(); !s.ok()) return s;
    // A synchronisation tool's conflict copy holds another computer's version of a data file.
    for (const ConflictCopy& copy : FindConflictCopies(dir_)) {
      out_.Report(copy.name, copy.original + " の競合コピーです (どちらを残すか決めて下さい)");
    }
    if (Status s = CheckOtherSave(); !s.ok()) return s;
    if (Status s = CheckWholeFile(kMasterFileName, CheckMasterRecord,
                                  "missing; the program cannot start without its master file");
        !s.ok()) {
      return s;
    }
    if (Status s = CheckWholeFile(kLastAmountsFileName, CheckLastAmounts); !s.ok()) return s;
    if (Status s = CheckWholeFile(kClipboardFileName, CheckClipboard); !s.ok()) return s;
    for (int n = 1; n <= kAccountCount; ++n) {
      if (Status s = CheckLedger(AccountFileName(n), kAccountSlotSize, kAccountEntryFields);
          !s.ok()) {
        return s;
      }
    }
    for (int n = 1; n <= kCardCount; ++n) {
      if (Status s = CheckLedger(CardFileName(n), kCardSlotSize, kCardEntryFields); !s.ok()) {
        return s;
      }
    }
    std::vector<std::string> month_files;
    std::vector<std::string> memo_files;
    if (Status s = ListMonthly(&month_files, &memo_files); !s.ok()) return s;
    for (const std::string& name : month_files) {
      if (Status s = CheckWholeFile(name, CheckMonthFile); !s.ok()) return s;
    }
    for (const std::string& name : memo_files) {
      if (Status s = CheckWholeFile(name, CheckMemoFile); !s.ok()) return s;
    }
    return Status::Ok();
  }

 private:
  using FormatCheck = void (*)(const std::string&, std::span<const uint8_t>, Findings&);

  // Data files from another save than the manifest's (a synchronisation still copying).
  Status CheckOtherSave() {
    ManifestCheck check;
    if (Status s = CheckManifest(dir_, &check); !s.ok()) return s;
    MasterRecord master;
    static_cast<void>(LoadMasterRecord(dir_, &master));
    size_t line_start = 0;
    const std::string text = OtherSaveText(master, check);
    for (const std::string& name : check.otherSave) {
      const size_t line_end = text.find('\n', line_start);
      out_.Report(name, text.substr(line_start, line_end - line_start));
      line_start = line_end + 1;
    }
    return Status::Ok();
  }

  // A change an earlier run left unfinished; the data files do not show it until the next start.
  Status CheckJournal() {
    bool present = false;
    bool complete = false;
    if (Status s = InspectJournal(dir_, &present, &complete); !s.ok()) return s;
    if (present) {
      out_.Report(kJournalFileName, complete ? "an unfinished change; the next start writes it"
                                             : "an incomplete change; the next start drops it");
    }
    return Status::Ok();
  }

  // Reads the whole file and checks it; a missing file is a finding only where `missing` says
  // what it means.
  Status CheckWholeFile(const std::string& file, FormatCheck check, const char* missing = nullptr) {
    std::error_code ec;
    if (!std::filesystem::exists(dir_ / file, ec)) {
      if (missing != nullptr) out_.Report(file, missing);
      return Status::Ok();
    }
    if (Status s = ReadWholeFile(dir_ / file, &bytes_, DataFileSizeLimit(file)); !s.ok()) {
      return s;
    }
    check(file, bytes_, out_);
    return Status::Ok();
  }

  // Only the first 1000 slots of a ledger file are ever read, and they are read once.
  Status CheckLedger(const std::string& file, size_t slot_size, std::span<const FieldSpec> fields) {
    std::error_code ec;
    if (!std::filesystem::exists(dir_ / file, ec)) {
      out_.Report(file, "missing; the program cannot start without it");
      return Status::Ok();
    }
    size_t got = 0;
    if (Status s = ReadAt(dir_ / file, 0, kScanSlotLimit * slot_size, &bytes_, &got,
                          LedgerFileLimit(slot_size));
        !s.ok()) {
      return s;
    }
    CheckLedgerFile(file, std::span<const uint8_t>(bytes_).first(got), slot_size, fields, out_);
    return Status::Ok();
  }

  Status ListMonthly(std::vector<std::string>* month_files, std::vector<std::string>* memo_files) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir_, ec), end; !ec && it != end;
         it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (name == kMasterFileName || !IsDataFileName(name)) continue;
      if (name.starts_with("mirubo.")) month_files->push_back(name);
      if (name.starts_with("memo.")) memo_files->push_back(name);
    }
    if (ec) return Status::IoError(dir_.string() + ": " + ec.message());
    std::sort(month_files->begin(), month_files->end());
    std::sort(memo_files->begin(), memo_files->end());
    return Status::Ok();
  }

  const std::filesystem::path& dir_;
  Findings out_;
  // The bytes of the file being checked: one buffer for them all, as a fresh one for each file
  // costs more to set up than the file takes to read.
  std::vector<uint8_t> bytes_;
};

}  // namespace

Status CheckDataDir(const std::filesystem::path& dir, std::vector<std::string>* findings) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    return Status::NotFound("データフォルダ " + dir.string() + " がありません");
  }
  findings->clear();
  return Checker(dir, findings).Run();
}

}  // namespace mirubo
