/*
 * Reads and writes the fixed-size slot files of numbered accounts. Each record is encoded and
 * decoded through the kAccountMembers table of field specs. A ledger on disk is its entry slots
 * followed by an end-marker slot whose major item begins "EOF". Loading reads up to the caller's
 * count and stops at that marker. Saving rewrites the whole file with recomputed running balances,
 * while appending writes one entry plus a fresh marker at the slot the caller's int16 count points
 * to. The count is then raised, so the caller's count and the file's marker must stay in step.
 */
#include "accounts/account_file.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "storage/byte_coding.h"
#include "storage/formats/field_table.h"
#include "storage/journal.h"
#include "storage/ledger_date.h"
#include "storage/slot_file.h"
#include "storage/text_field.h"
#include "storage/text_helpers.h"

namespace mirubo {
namespace {

constexpr FieldSpec kDate = FieldNamed(kAccountEntryFields, "date");
constexpr FieldSpec kMajor = FieldNamed(kAccountEntryFields, "majorItem");
constexpr FieldSpec kIncome = FieldNamed(kAccountEntryFields, "income");
constexpr FieldSpec kExpense = FieldNamed(kAccountEntryFields, "expense");
// EncodeFields and DecodeFields walk this table, pairing each field spec with the record member it
// fills. The static_assert below checks only that every field of kAccountEntryFields appears once
// by count, not their order.
constexpr MemberField<AccountRecord> kAccountMembers[] = {
    {kDate, &AccountRecord::date},
    {kMajor, &AccountRecord::majorItem},
    {FieldNamed(kAccountEntryFields, "middleItem"), &AccountRecord::middleItem},
    {FieldNamed(kAccountEntryFields, "minorItem"), &AccountRecord::minorItem},
    {kIncome, &AccountRecord::income},
    {kExpense, &AccountRecord::expense},
    {FieldNamed(kAccountEntryFields, "balance"), &AccountRecord::balance},
};
static_assert(std::size(kAccountMembers) == kAccountEntryFields.size());

// Account numbers are 1-based, so per-account arrays are indexed with n - 1.
bool ValidAccount(int n) { return n >= 1 && n <= kAccountCount; }

std::filesystem::path AccountPath(const std::filesystem::path& dir, int n) {
  return dir / AccountFileName(n);
}

// Slots 1..size hold the entries, slot size + 1 the end marker; the unused tail of every slot is
// zero.
std::vector<uint8_t> EncodeLedgerSlots(const AccountLedger& ledger,
                                       const std::vector<int32_t>& balances) {
  // A ledger of 3 entries gets 4 zeroed slots, with the entries at indexes 0 to 2 and the marker
  // at index 3.
  std::vector<uint8_t> bytes((ledger.size() + 1) * kAccountSlotSize, 0);
  for (size_t i = 0; i < ledger.size(); ++i) {
    AccountRecord record = ledger[i];
    // The stored balance is the recomputed running value, not whatever the record held.
    record.balance = balances[i];
    EncodeAccountRecord(record, bytes.data() + i * kAccountSlotSize);
  }
  EncodeAccountRecord(EndMarkerRecord(), bytes.data() + ledger.size() * kAccountSlotSize);
  return bytes;
}

}  // namespace

void EncodeAccountRecord(const AccountRecord& record, uint8_t* out) {
  EncodeFields<AccountRecord>(kAccountMembers, record, out);
}

AccountRecord DecodeAccountRecord(std::span<const uint8_t> in, const RecordPlace& place) {
  FieldReader r(in, kAccountRecordSize, place);
  AccountRecord record;
  DecodeFields<AccountRecord>(kAccountMembers, r, &record);
  return record;
}

AccountRecord EndMarkerRecord() {
  AccountRecord record;
  record.majorItem = "EOF";
  return record;
}

// The text need only start with "EOF", so "EOFX" also counts; anything shorter than three
// characters never matches.
bool IsEndMarker(std::string_view majorItem) { return majorItem.substr(0, 3) == "EOF"; }

std::optional<Date> AccountSlotDate(const uint8_t* slot) {
  return ParseLedgerDateField(slot + kDate.offset, kDate.size);
}

bool IsEndMarkerSlot(const uint8_t* slot) {
  // The text begins "EOF" exactly when its stored bytes do: these ASCII bytes lead no two-byte
  // character and decode as themselves.
  constexpr std::string_view kMarker = "EOF";
  // Three raw bytes are compared at the major item's offset, so the slot must hold at least that
  // many.
  return std::equal(kMarker.begin(), kMarker.end(), slot + kMajor.offset);
}

std::string AccountFileName(int n) { return "kouza" + std::to_string(n) + ".dat"; }

std::string LegacyAccountFileName(int n) { return "ginkou" + std::to_string(n) + ".dat"; }

Status ScanAccountCount(const std::filesystem::path& dir, int n, SlotScan* scan,
                        std::vector<uint8_t>* scratch) {
  if (!ValidAccount(n)) return Status::InvalidArgument("口座番号 " + std::to_string(n));
  return ScanLedgerFile(AccountPath(dir, n), kAccountSlotSize, kMajor.offset, scan, scratch);
}

Status ScanAccountCount(const ReadableFile& file, SlotScan* scan, std::vector<uint8_t>* scratch) {
  return ScanLedgerFile(file, kAccountSlotSize, kMajor.offset, scan, scratch);
}

Status ReadAccountSlots(const std::filesystem::path& dir, int n, std::span<uint8_t> slots,
                        size_t* entries) {
  *entries = 0;
  if (!ValidAccount(n)) return Status::InvalidArgument("口座番号 " + std::to_string(n));
  // Any trailing bytes of `slots` short of a whole slot are neither read nor counted.
  const size_t usable = slots.size() / kAccountSlotSize;
  // Slots the file does not hold read as zero bytes, that is as empty entries.
  Status s = ReadAt(AccountPath(dir, n), 0, slots.first(usable * kAccountSlotSize), nullptr,
                    LedgerFileLimit(kAccountSlotSize));
  if (!s.ok()) return s;
  // A count that runs past the file's end marker (it was raised for an entry that never reached
  // the file) stops at the marker: the marker is no entry, and what lies after it is not counted
  // at the next start either.
  size_t i = 0;
  while (i < usable && !IsEndMarkerSlot(slots.data() + i * kAccountSlotSize)) ++i;
  *entries = i;
  return Status::Ok();
}

Status ReadAccountSlots(const std::filesystem::path& dir, int n, int count,
                        std::vector<uint8_t>* slots) {
  // The buffer is sized for the usable count, then trimmed to the entries found before the marker.
  slots->resize(static_cast<size_t>(UsableEntryCount(count)) * kAccountSlotSize);
  size_t entries = 0;
  Status s = ReadAccountSlots(dir, n, *slots, &entries);
  if (s.ok()) slots->resize(entries * kAccountSlotSize);
  return s;
}

const LineFields& AccountLineFields() {
  // Built once; the text fields are given by place, while income and expense are given by offset
  // alone.
  static constexpr LineFields kFields{kDate.place(),
                                      kMajor.place(),
                                      FieldNamed(kAccountEntryFields, "middleItem").place(),
                                      FieldNamed(kAccountEntryFields, "minorItem").place(),
                                      kIncome.offset,
                                      kExpense.offset};
  return kFields;
}

Status LoadAccountLedger(const std::filesystem::path& dir, int n, int count,
                         AccountLedger* ledger) {
  std::vector<uint8_t> bytes;
  if (Status s = ReadAccountSlots(dir, n, count, &bytes); !s.ok()) return s;
  const size_t entries = bytes.size() / kAccountSlotSize;
  ledger->clear();
  ledger->reserve(entries);
  for (size_t i = 0; i < entries; ++i) {
    ledger->push_back(DecodeAccountRecord(
        std::span<const uint8_t>(bytes).subspan(i * kAccountSlotSize, kAccountSlotSize)));
  }
  return Status::Ok();
}

Status SaveAccountLedger(const std::filesystem::path& dir, int n, const AccountLedger& ledger) {
  if (!ValidAccount(n)) return Status::InvalidArgument("口座番号 " + std::to_string(n));
  // The size check comes before anything is written, so a refused save leaves the file untouched.
  if (ledger.size() > static_cast<size_t>(kMaxLedgerEntries)) {
    return Status::Refused(AccountFileName(n) + ": 999件を超えて保存できません");
  }
  // The end marker goes right after the last entry, so a crash before shut-down never brings
  // deleted entries back.
  return ReplaceFile(AccountPath(dir, n),
                     EncodeLedgerSlots(ledger, RecomputeRunningBalances(ledger)));
}

Status SaveAccountLedger(FileChange* change, int n, const AccountLedger& ledger) {
  if (!ValidAccount(n)) return Status::InvalidArgument("口座番号 " + std::to_string(n));
  if (ledger.size() > static_cast<size_t>(kMaxLedgerEntries)) {
    return Status::Refused(AccountFileName(n) + ": 999件を超えて保存できません");
  }
  // Only staged in `change`; nothing reaches disk until the caller commits it.
  change->Replace(AccountFileName(n), EncodeLedgerSlots(ledger, RecomputeRunningBalances(ledger)));
  return Status::Ok();
}

Status AppendAccountRecord(const std::filesystem::path& dir, int n, int16_t* count,
                           AccountRecord record) {
  FileChange change(dir);
  const int16_t before = *count;
  Status s = AppendAccountRecord(&change, n, count, std::move(record));
  if (s.ok()) s = CommitFileChange(change);
  // The count is restored on any failure, so the caller's count keeps matching the file.
  if (!s.ok()) *count = before;
  return s;
}

Status AppendAccountRecord(FileChange* change, int n, int16_t* entryCount, AccountRecord record) {
  if (!ValidAccount(n)) return Status::InvalidArgument("口座番号 " + std::to_string(n));
  const int count = *entryCount;
  // A count outside 0 to kScanSlotLimit is reported as corrupt before fullness is checked.
  if (count < 0 || count > kScanSlotLimit) {
    return Status::Corrupt(AccountFileName(n) + ": 件数 " + std::to_string(count));
  }
  if (AccountIsFull(count)) return AccountFullRefusal(n);
  // An appended entry is stored with balance 0 until a full save recomputes the running balances.
  record.balance = 0;
  // With count 4, the entry goes at offset 4 × slot size and the marker at 5 × slot size,
  // overwriting the old marker.
  std::vector<uint8_t> bytes(2 * kAccountSlotSize, 0);
  EncodeAccountRecord(record, bytes.data());
  EncodeAccountRecord(EndMarkerRecord(), bytes.data() + kAccountSlotSize);
  change->WriteAt(AccountFileName(n), static_cast<uint64_t>(count) * kAccountSlotSize,
                  std::move(bytes));
  *entryCount = static_cast<int16_t>(count + 1);
  return Status::Ok();
}

// Counts above kScanSlotLimit are not "full"; the append path rejects them earlier as corrupt.
bool AccountIsFull(int count) { return count >= kMaxLedgerEntries && count <= kScanSlotLimit; }

Status AccountFullRefusal(int n) {
  return Status::Refused(AccountFileName(n) + ": 999件を超えて追加できません");
}

int FindAccountNamed(const MasterRecord& master, std::string_view name) {
  // The name is cut at its first NUL and trailing blanks are trimmed; a name that is then empty
  // returns 0, the same as no match.
  if (TrimRight(name.substr(0, name.find('\0'))).empty()) return 0;
  for (int n = 1; n <= kAccountCount; ++n) {
    // Accounts are tried in number order, and the first whose stored name matches over 12
    // characters wins.
    if (SameName(master.accountNames[n - 1], name, 12) == 1) return n;
  }
  return 0;
}

Status WriteAccountEndMarkers(const std::array<int16_t, kAccountCount>& counts,
                              FileChange* change) {
  // Only the first bad count is reported, and the markers for the other accounts are still staged.
  Status first;
  std::vector<uint8_t> marker(kAccountSlotSize, 0);
  EncodeAccountRecord(EndMarkerRecord(), marker.data());
  // A full file of 1000 entries has no slot for a marker: nothing is written over entry 1000.
  for (int n = 1; n <= kAccountCount; ++n) {
    const int count = counts[n - 1];
    if (count == kScanSlotLimit) continue;
    if (count < 0 || count > kMaxLedgerEntries) {
      if (first.ok())
        first = Status::Corrupt(AccountFileName(n) + ": 件数 " + std::to_string(count));
      continue;
    }
    // With count 7, the marker is written at offset 7 × slot size, right after the last entry.
    change->WriteAt(AccountFileName(n), static_cast<uint64_t>(count) * kAccountSlotSize, marker);
  }
  return first;
}

std::vector<int32_t> RecomputeRunningBalances(const AccountLedger& ledger) {
  std::vector<int32_t> balances;
  balances.reserve(ledger.size());
  int32_t running = 0;
  for (const AccountRecord& record : ledger) {
    // The sum is formed in 64 bits; if it leaves the int32 range, that entry's change is dropped
    // and the previous running value repeats. For example, 2,147,483,000 plus income of 1,000
    // stays 2,147,483,000.
    const int64_t next = int64_t{running} + record.income - record.expense;
    if (next >= std::numeric_limits<int32_t>::min() &&
        next <= std::numeric_limits<int32_t>::max()) {
      running = static_cast<int32_t>(next);
    }
    balances.push_back(running);
  }
  return balances;
}

Status AccountBalance(const std::filesystem::path& dir, int n, int count, int64_t* balance) {
  if (!ValidAccount(n)) return Status::InvalidArgument("口座番号 " + std::to_string(n));
  const int usable = UsableEntryCount(count);
  std::vector<uint8_t> bytes;
  size_t got = 0;
  Status s = ReadAt(AccountPath(dir, n), 0, static_cast<size_t>(usable) * kAccountSlotSize, &bytes,
                    &got, LedgerFileLimit(kAccountSlotSize));
  if (!s.ok()) return s;
  // Summed in 64 bits: 999 entries of 32-bit amounts cannot overflow it.
  int64_t sum = 0;
  // Income minus expense is read straight from each slot's bytes, without decoding records or
  // using the stored balance field.
  for (int i = 0; i < usable; ++i) {
    const uint8_t* slot = bytes.data() + static_cast<size_t>(i) * kAccountSlotSize;
    sum += int64_t{DecodeI32LE(slot + kIncome.offset)} - DecodeI32LE(slot + kExpense.offset);
  }
  *balance = sum;
  return Status::Ok();
}

}  // namespace mirubo
