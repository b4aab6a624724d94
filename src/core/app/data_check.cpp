#include "app/data_check.h"

#include <algorithm>
#include <span>
#include <system_error>

#include "accounts/account_file.h"
#include "app/conflict_copies.h"
#include "app/data_dump.h"
#include "app/manifest_check.h"
#include "app/new_installation.h"
#include "cards/card_file.h"
#include "storage/byte_coding.h"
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

// Where the text fields of a record, dates among them, lie.
std::vector<TextFieldPlace> TextPlaces(std::span<const StoredField> fields) {
  std::vector<TextFieldPlace> places;
  for (const StoredField& field : fields) {
    if (field.kind != StoredField::Kind::kInt32) places.push_back({field.offset, field.width});
  }
  return places;
}

class Checker {
 public:
  Checker(const std::filesystem::path& dir, std::vector<std::string>* findings)
      : dir_(dir), findings_(findings) {}

  Status Run() {
    if (Status s = CheckJournal(); !s.ok()) return s;
    // A synchronisation tool's conflict copy holds another computer's version of a data file.
    for (const ConflictCopy& copy : FindConflictCopies(dir_)) {
      Report(copy.name, copy.original + " の競合コピーです (どちらを残すか決めて下さい)");
    }
    if (Status s = CheckOtherSave(); !s.ok()) return s;
    if (Status s = CheckMaster(); !s.ok()) return s;
    if (Status s = CheckLastAmounts(); !s.ok()) return s;
    if (Status s = CheckClipboard(); !s.ok()) return s;
    for (int n = 1; n <= kAccountCount; ++n) {
      if (Status s = CheckAccount(n); !s.ok()) return s;
    }
    for (int n = 1; n <= kCardCount; ++n) {
      if (Status s = CheckCard(n); !s.ok()) return s;
    }
    std::vector<std::string> month_files;
    std::vector<std::string> memo_files;
    if (Status s = ListMonthly(&month_files, &memo_files); !s.ok()) return s;
    for (const std::string& name : month_files) {
      if (Status s = CheckMonthFile(name); !s.ok()) return s;
    }
    for (const std::string& name : memo_files) {
      if (Status s = CheckMemoFile(name); !s.ok()) return s;
    }
    return Status::Ok();
  }

 private:
  void Report(const std::string& file, const std::string& what) {
    findings_->push_back(file + ": " + what);
  }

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
      Report(name, text.substr(line_start, line_end - line_start));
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
      Report(kJournalFileName, complete ? "an unfinished change; the next start writes it"
                                        : "an incomplete change; the next start drops it");
    }
    return Status::Ok();
  }

  void CheckRange(const std::string& file, const std::string& field, int value, int low, int high) {
    if (value < low || value > high) {
      Report(file, field + " is " + std::to_string(value) + ", outside " + std::to_string(low) +
                       " to " + std::to_string(high));
    }
  }

  // Reads a whole file; *exists is false (and no error, *bytes empty) when it is missing.
  Status Read(const std::string& name, std::vector<uint8_t>* bytes, bool* exists) {
    bytes->clear();
    std::error_code ec;
    *exists = std::filesystem::exists(dir_ / name, ec);
    if (!*exists) return Status::Ok();
    return ReadWholeFile(dir_ / name, bytes, DataFileSizeLimit(name));
  }

  Status CheckMaster() {
    const std::string file = kMasterFileName;
    std::vector<uint8_t> bytes;
    bool exists;
    if (Status s = Read(file, &bytes, &exists); !s.ok()) return s;
    if (!exists) {
      Report(file, "missing; the program cannot start without its master file");
      return Status::Ok();
    }
    if (bytes.size() < kMasterRecordSize) {
      Report(file, std::to_string(bytes.size()) + " bytes, shorter than the " +
                       std::to_string(kMasterRecordSize) + "-byte master record");
      return Status::Ok();
    }
    bool text_ok = true;
    const MasterRecord m = DecodeMasterRecord(bytes.data(), &text_ok);
    if (!text_ok) Report(file, "holds text that is not valid Shift-JIS");
    CheckRange(file, "the closing day (月度締切日)", m.closingDay, 1, 31);
    CheckRange(file, "debitCount", m.debitCount, 0, kDebitSlots);
    CheckRange(file, "cardCount", m.cardCount, 0, kCardCount);
    CheckRange(file, "the budget row count (予算データ実装MAX)", m.budgetRowCount, 0, kBudgetRows);
    for (int k = 0; k < 3; ++k) {
      CheckRange(file, "anniversary count " + std::to_string(k) + " (今日は何の日実装MAX)",
                 m.anniversaryCounts[static_cast<size_t>(k)], 0, kAnniversarySlots);
    }
    const bool new_installation = m.lastStartYear == 1996 && m.lastStartMonth == 2;
    if (!new_installation && (m.lastStartMonth < 1 || m.lastStartMonth > 12 || m.lastStartDay < 1 ||
                              m.lastStartDay > DaysInMonth(m.lastStartYear, m.lastStartMonth))) {
      Report(file, "the last start date " + std::to_string(m.lastStartYear) + "-" +
                       std::to_string(m.lastStartMonth) + "-" + std::to_string(m.lastStartDay) +
                       " is not a calendar date");
    }
    // Entries are looked at only under a sound count: a wild count is the one fault to report.
    const int debit_count = m.debitCount >= 0 && m.debitCount <= kDebitSlots ? m.debitCount : 0;
    for (int i = 0; i < debit_count; ++i) {
      const ScheduledDebit& debit = m.debits[static_cast<size_t>(i)];
      const std::string which = "automatic debit " + std::to_string(i + 1);
      CheckRange(file, which + " debit day", debit.debitDay, 1, 31);
      if (debit.remainingCount < 0) Report(file, which + " has a negative remaining count");
    }
    const int card_count = m.cardCount >= 0 && m.cardCount <= kCardCount ? m.cardCount : 0;
    for (int i = 0; i < card_count; ++i) {
      const std::string which = "card " + std::to_string(i + 1);
      CheckRange(file, which + " debit day", m.cards[static_cast<size_t>(i)].debitDay, 1, 31);
      CheckRange(file, which + " months until debit (cardDebitMonths)",
                 m.cardDebitMonths[static_cast<size_t>(i)], 1, 2);
    }
    return Status::Ok();
  }

  Status CheckLastAmounts() {
    const std::string file = kLastAmountsFileName;
    std::vector<uint8_t> bytes;
    bool exists;
    if (Status s = Read(file, &bytes, &exists); !s.ok()) return s;
    if (exists && !bytes.empty() && bytes.size() != kLastAmountsSize) {
      Report(file, std::to_string(bytes.size()) + " bytes instead of " +
                       std::to_string(kLastAmountsSize));
    }
    return Status::Ok();
  }

  Status CheckClipboard() {
    const std::string file = kClipboardFileName;
    std::vector<uint8_t> bytes;
    bool exists;
    if (Status s = Read(file, &bytes, &exists); !s.ok()) return s;
    if (!exists || bytes.empty()) return Status::Ok();
    if (bytes.size() < kClipboardRecordSize) {
      Report(file, std::to_string(bytes.size()) + " bytes, shorter than the " +
                       std::to_string(kClipboardRecordSize) + "-byte clipboard record");
      return Status::Ok();
    }
    const int count = DecodeI16LE(bytes.data());
    CheckRange(file, "the entry count", count, 0, kClipboardCapacity);
    for (int i = 0; i < (count >= 0 && count <= kClipboardCapacity ? count : 0); ++i) {
      bool ok = true;
      DecodeCashEntry(bytes.data() + 2 + static_cast<size_t>(i) * kCashEntrySize, &ok);
      if (!ok) Report(file, "entry " + std::to_string(i + 1) + " holds text that is not Shift-JIS");
    }
    return Status::Ok();
  }

  // The checks common to account and card files: presence, end marker, entry texts and dates,
  // each entry read straight from its slot. Only the first 1000 slots of a ledger file are ever
  // read, and they are read once.
  Status CheckLedgerFile(const std::string& file, size_t slot_size,
                         std::span<const StoredField> fields) {
    if (!Present(file)) return Status::Ok();
    std::vector<uint8_t>& bytes = file_bytes_;
    size_t got = 0;
    if (Status s = ReadAt(dir_ / file, 0, kScanSlotLimit * slot_size, &bytes, &got,
                          LedgerFileLimit(slot_size));
        !s.ok()) {
      return s;
    }
    const SlotScan scan =
        ScanLedgerSlots(bytes.data(), got, slot_size, FieldOffset(fields, "majorItem"));
    if (!scan.markerFound && got > 0) {
      Report(file,
             got >= kScanSlotLimit * slot_size
                 ? "no end marker within the first " + std::to_string(kScanSlotLimit) + " slots"
                 : "no end marker after its " + std::to_string(scan.count) + " entries");
    }
    if (scan.markerFound) ReportEntriesAfterMarker(file, bytes.data(), got, slot_size, fields, scan);
    const std::vector<TextFieldPlace> texts = TextPlaces(fields);
    for (int i = 0; i < scan.count; ++i) {
      const uint8_t* entry = bytes.data() + static_cast<size_t>(i) * slot_size;
      if (!TextFieldsDecode(entry, texts)) {
        Report(file, "entry " + std::to_string(i + 1) + " holds text that is not Shift-JIS");
      }
      for (const StoredField& field : fields) {
        if (field.kind != StoredField::Kind::kDate ||
            ParseLedgerDateField(entry + field.offset, field.width)) {
          continue;
        }
        Report(file, "entry " + std::to_string(i + 1) + " " + field.words + " \"" +
                         DecodeTextField(entry + field.offset, field.width) + "\" is not a date");
      }
    }
    return Status::Ok();
  }

  // An end marker inside the entries: dated entries after the first marker, closed by a second
  // one, are entries the program no longer counts (an entry counted in memory but never written
  // leaves the old marker before it). Leftovers after a marker without a second one are not
  // reported.
  void ReportEntriesAfterMarker(const std::string& file, const uint8_t* bytes, size_t size,
                                size_t slot_size, std::span<const StoredField> fields,
                                const SlotScan& scan) {
    const size_t rest = static_cast<size_t>(scan.count + 1) * slot_size;
    if (rest >= size) return;
    const SlotScan after =
        ScanLedgerSlots(bytes + rest, size - rest, slot_size, FieldOffset(fields, "majorItem"));
    if (!after.markerFound || after.count == 0) return;
    int dated = 0;
    for (int i = 0; i < after.count; ++i) {
      const uint8_t* entry = bytes + rest + static_cast<size_t>(i) * slot_size;
      for (const StoredField& field : fields) {
        if (field.kind == StoredField::Kind::kDate &&
            ParseLedgerDateField(entry + field.offset, field.width)) {
          ++dated;
          break;
        }
      }
    }
    if (dated == 0) return;
    Report(file, "end marker in slot " + std::to_string(scan.count + 1) +
                     " inside the entries: " + std::to_string(dated) +
                     " dated entries follow it up to another end marker in slot " +
                     std::to_string(scan.count + 2 + after.count) + " and are not counted");
  }

  bool Present(const std::string& file) {
    std::error_code ec;
    if (std::filesystem::exists(dir_ / file, ec)) return true;
    Report(file, "missing; the program cannot start without it");
    return false;
  }

  Status CheckAccount(int n) {
    return CheckLedgerFile(AccountFileName(n), kAccountSlotSize, kAccountEntryFields);
  }

  Status CheckCard(int n) {
    return CheckLedgerFile(CardFileName(n), kCardSlotSize, kCardEntryFields);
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

  static int MonthOf(const std::string& name) { return std::stoi(name.substr(name.size() - 2)); }

  Status CheckMonthFile(const std::string& file) {
    std::vector<uint8_t>& bytes = file_bytes_;
    if (Status s = ReadWholeFile(dir_ / file, &bytes, DataFileSizeLimit(file)); !s.ok()) return s;
    if (bytes.empty()) return Status::Ok();  // made whole on first use
    if (bytes.size() != kMonthFileSize) {
      Report(file,
             std::to_string(bytes.size()) + " bytes instead of " + std::to_string(kMonthFileSize));
    }
    // February may have a 29th: the file stands for one month of every tenth year.
    const int days_in_month = DaysInMonth(2000, MonthOf(file));
    for (int d = 1; d <= kMonthFileSlots; ++d) {
      const size_t offset = static_cast<size_t>(d - 1) * kDayRecordSize;
      if (offset + 2 > bytes.size()) break;
      const int count = DecodeI16LE(bytes.data() + offset);
      const auto day = [d] { return "day " + std::to_string(d); };
      if (count < 0 || count > kMaxDayEntries) {
        Report(file, day() + " records " + std::to_string(count) +
                         " entries; a day holds 0 to 30 and the day reads as empty");
        continue;
      }
      if (count > 0 && d > days_in_month) {
        Report(file, day() + " holds " + std::to_string(count) +
                         " entries, but the month has no such day");
      }
      for (int i = 0; i < count; ++i) {
        const size_t at = offset + 2 + static_cast<size_t>(i) * kCashEntrySize;
        if (at + kCashEntrySize > bytes.size()) break;
        if (!TextFieldsDecode(bytes.data() + at, cash_texts_)) {
          Report(file,
                 day() + " entry " + std::to_string(i + 1) + " holds text that is not Shift-JIS");
        }
      }
    }
    return Status::Ok();
  }

  Status CheckMemoFile(const std::string& file) {
    std::vector<uint8_t>& bytes = file_bytes_;
    if (Status s = ReadWholeFile(dir_ / file, &bytes, DataFileSizeLimit(file)); !s.ok()) return s;
    if (bytes.empty()) return Status::Ok();
    if (bytes.size() != kMemoFileSize) {
      Report(file,
             std::to_string(bytes.size()) + " bytes instead of " + std::to_string(kMemoFileSize));
    }
    for (int d = 1; d <= kMonthFileSlots; ++d) {
      const size_t offset = static_cast<size_t>(d - 1) * kMemoSlotSize;
      if (offset >= bytes.size()) break;
      if (!TextFieldDecodes(bytes.data() + offset,
                            std::min(kMemoSlotSize, bytes.size() - offset))) {
        Report(file, "the memo of day " + std::to_string(d) + " is not Shift-JIS");
      }
    }
    return Status::Ok();
  }

  const std::filesystem::path& dir_;
  std::vector<std::string>* findings_;
  const std::vector<TextFieldPlace> cash_texts_ = TextPlaces(kCashEntryFields);
  // The bytes of the ledger, month or memo file being checked: one buffer for them all, as a
  // fresh one for each file costs more to set up than the file takes to read.
  std::vector<uint8_t> file_bytes_;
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
