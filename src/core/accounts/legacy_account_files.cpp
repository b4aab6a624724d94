#include "accounts/legacy_account_files.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>

#include "accounts/account_file.h"
#include "storage/formats/field_table.h"
#include "storage/journal.h"
#include "storage/ledger_date.h"
#include "storage/record_file.h"
#include "storage/slot_file.h"
#include "storage/text_field.h"
#include "storage/text_helpers.h"

namespace mirubo {
namespace {

constexpr FieldSpec kDate = FieldNamed(kLegacyAccountFields, "date");
constexpr FieldSpec kItem = FieldNamed(kLegacyAccountFields, "item");
// A legacy record read as the account entry it becomes: its item is the major item.
constexpr MemberField<AccountRecord> kLegacyMembers[] = {
    {kDate, &AccountRecord::date},
    {kItem, &AccountRecord::majorItem},
    {FieldNamed(kLegacyAccountFields, "middle"), &AccountRecord::middleItem},
    {FieldNamed(kLegacyAccountFields, "minorItem"), &AccountRecord::minorItem},
    {FieldNamed(kLegacyAccountFields, "income"), &AccountRecord::income},
    {FieldNamed(kLegacyAccountFields, "expense"), &AccountRecord::expense},
    {FieldNamed(kLegacyAccountFields, "balance"), &AccountRecord::balance},
};
static_assert(std::size(kLegacyMembers) == kLegacyAccountFields.size());

bool HasRecord(const std::vector<uint8_t>& file, size_t slot_size, int k) {
  return static_cast<uint64_t>(k - 1) * slot_size + kLegacyRecordSize <= file.size();
}

const uint8_t* RecordAt(const std::vector<uint8_t>& file, size_t slot_size, int k) {
  return file.data() + static_cast<size_t>(k - 1) * slot_size;
}

bool IsLegacyEndMarker(const uint8_t* record) {
  const uint8_t* item = record + kItem.offset;
  return item[0] == 'E' && item[1] == 'O' && item[2] == 'F';
}

// Number of entries before the end marker, or of whole records when there is no marker within
// the 1000 slots a ledger can have.
struct LegacyScan {
  int count = 0;
  bool marker = false;
};

LegacyScan ScanLegacy(const std::vector<uint8_t>& file, size_t slot_size) {
  LegacyScan scan;
  for (int k = 1; k <= kScanSlotLimit && HasRecord(file, slot_size, k); ++k) {
    if (IsLegacyEndMarker(RecordAt(file, slot_size, k))) {
      scan.marker = true;
      return scan;
    }
    scan.count = k;
  }
  return scan;
}

// A slot size fits a file when an end marker turns up in its slots and every slot before it
// holds a readable ledger date.
bool SlotSizeFits(const std::vector<uint8_t>& file, size_t slot_size) {
  const LegacyScan scan = ScanLegacy(file, slot_size);
  if (!scan.marker) return false;
  for (int k = 1; k <= scan.count; ++k) {
    const std::string date =
        DecodeTextField(RecordAt(file, slot_size, k) + kDate.offset, kDate.size);
    if (!ParseLedgerDate(date)) return false;
  }
  return true;
}

std::filesystem::path LegacyPath(const std::filesystem::path& dir, int n) {
  return dir / LegacyAccountFileName(n);
}

// The legacy file's bytes; false when there is no such file.
Status ReadLegacy(const std::filesystem::path& dir, int n, std::vector<uint8_t>* file,
                  bool* found) {
  Status s = ReadWholeFile(LegacyPath(dir, n), file, LedgerFileLimit(kLegacyWideSlotSize));
  *found = s.ok();
  if (s.code() == Status::Code::kNotFound) return Status::Ok();
  return s;
}

AccountRecord FromLegacy(std::span<const uint8_t> record) {
  FieldReader r(record, kLegacyRecordSize, {});
  AccountRecord out;
  DecodeFields<AccountRecord>(kLegacyMembers, r, &out);
  return out;
}

}  // namespace

// The old program declared the legacy record as 72 bytes but opened the files with 132-byte
// slots for its date rewrite and with 72-byte slots for its copy, so one of the two read records
// where there were none. Here each file is read in the slot size its records actually have:
// 72 bytes (the record size, back to back) when the end marker and readable dates line up with
// 72-byte slots, else 132 bytes when they line up with those. A file that fits neither (no end
// marker) is taken as 72-byte records unless its length is a whole number of 132-byte slots and
// not of 72-byte ones.
size_t LegacySlotSize(const std::vector<uint8_t>& file) {
  if (SlotSizeFits(file, kLegacyRecordSize)) return kLegacyRecordSize;
  if (SlotSizeFits(file, kLegacyWideSlotSize)) return kLegacyWideSlotSize;
  if (!file.empty() && file.size() % kLegacyWideSlotSize == 0 &&
      file.size() % kLegacyRecordSize != 0) {
    return kLegacyWideSlotSize;
  }
  return kLegacyRecordSize;
}

Status RewriteLegacyAccountDates(const std::filesystem::path& dir) {
  for (int n = 1; n <= kAccountCount; ++n) {
    std::vector<uint8_t> file;
    bool found = false;
    if (Status s = ReadLegacy(dir, n, &file, &found); !s.ok()) return s;
    if (!found) continue;
    const size_t slot_size = LegacySlotSize(file);
    const LegacyScan scan = ScanLegacy(file, slot_size);
    bool changed = false;
    for (int k = 1; k <= scan.count; ++k) {
      uint8_t* date_field = file.data() + static_cast<size_t>(k - 1) * slot_size + kDate.offset;
      const std::optional<Date> date = ParseLedgerDateField(date_field, kDate.size);
      if (!date) continue;  // an unreadable date stays as it is
      const std::string padded = PadLeft(std::to_string(date->year), 4) + "年" +
                                 PadLeft(std::to_string(date->month), 2) + "月" +
                                 PadLeft(std::to_string(date->day), 2) + "日";
      std::vector<uint8_t> field(kDate.size);
      EncodeTextField(field.data(), kDate.size, padded);
      if (!std::equal(field.begin(), field.end(), date_field)) {
        std::copy(field.begin(), field.end(), date_field);
        changed = true;
      }
    }
    if (changed) {
      if (Status s = ReplaceFile(LegacyPath(dir, n), file); !s.ok()) return s;
    }
  }
  return Status::Ok();
}

Status CopyLegacyAccountFiles(const std::filesystem::path& dir) {
  for (int n = 1; n <= kAccountCount; ++n) {
    std::vector<uint8_t> file;
    bool found = false;
    if (Status s = ReadLegacy(dir, n, &file, &found); !s.ok()) return s;
    std::vector<uint8_t> slots;
    if (found) {
      const size_t slot_size = LegacySlotSize(file);
      for (int k = 1; k <= kScanSlotLimit && HasRecord(file, slot_size, k); ++k) {
        const uint8_t* record = RecordAt(file, slot_size, k);
        slots.resize(static_cast<size_t>(k) * kAccountSlotSize, 0);
        EncodeAccountRecord(FromLegacy({record, kLegacyRecordSize}),
                            slots.data() + static_cast<size_t>(k - 1) * kAccountSlotSize);
        if (IsLegacyEndMarker(record)) break;
      }
    }
    // The copied slots replace the start of the account file; an empty copy still makes sure the
    // account file exists, as start-up needs all fifteen.
    if (Status s = WriteLeadingRecord(dir / AccountFileName(n), slots); !s.ok()) return s;
  }
  return Status::Ok();
}

Status UpgradeLegacyAccountFiles(const std::filesystem::path& dir, int dataVersion) {
  if (dataVersion < 301) {
    if (Status s = RewriteLegacyAccountDates(dir); !s.ok()) return s;
  }
  if (dataVersion < 900) {
    if (Status s = CopyLegacyAccountFiles(dir); !s.ok()) return s;
  }
  return Status::Ok();
}

}  // namespace mirubo
