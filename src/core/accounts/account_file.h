#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "storage/date.h"
#include "storage/file_change.h"
#include "storage/formats/account_format.h"
#include "storage/ledger_slots.h"
#include "storage/records.h"
#include "storage/status.h"
#include "storage/text_field.h"

// Reading and writing the account files, laid out in storage/formats/account_format.h.
namespace mirubo {

void EncodeAccountRecord(const AccountRecord& record, uint8_t* out);
// Reads the entry from the first kAccountRecordSize bytes of `in` (bytes it lacks read as NUL);
// each undecodable text, and an entry cut short, is reported to `place` with its field.
AccountRecord DecodeAccountRecord(std::span<const uint8_t> in, const RecordPlace& place = {});
AccountRecord EndMarkerRecord();  // majorItem "EOF"
bool IsEndMarker(std::string_view majorItem);
// What DecodeAccountRecord would give of a slot's date and whether its major item is the end
// marker, each without decoding the other fields.
std::optional<Date> AccountSlotDate(const uint8_t* slot);
bool IsEndMarkerSlot(const uint8_t* slot);

std::string AccountFileName(int n);        // "kouza" + n + ".dat"
std::string LegacyAccountFileName(int n);  // "ginkou" + n + ".dat"

// Counts the entries of account n (1..15). A file with 1000 whole slots and no marker (the old
// program wrote such files) counts 1000 entries: the 1000th is kept and read, appends are refused
// and no marker is written over it. A missing file is NotFound.
Status ScanAccountCount(const std::filesystem::path& dir, int n, SlotScan* scan,
                        std::vector<uint8_t>* scratch = nullptr);
// The same from the account file held open; its slots stay in *scratch.
Status ScanAccountCount(const ReadableFile& file, SlotScan* scan, std::vector<uint8_t>* scratch);

// Reads entries 1..count of account n in one pass (a count outside 0..1000 reads none; slots the
// file lacks read as empty entries). The ledger ends before an end marker among those slots, so
// it may hold fewer than `count` entries.
Status LoadAccountLedger(const std::filesystem::path& dir, int n, int count, AccountLedger* ledger);
// The slots LoadAccountLedger decodes, as stored: kAccountSlotSize bytes each, ending before an
// end marker.
Status ReadAccountSlots(const std::filesystem::path& dir, int n, int count,
                        std::vector<uint8_t>* slots);
// The same into `slots`, which need not be cleared first: as many entries as it has room for
// (UsableEntryCount(count) * kAccountSlotSize bytes reads entries 1..count); *entries tells how
// many come before an end marker.
Status ReadAccountSlots(const std::filesystem::path& dir, int n, std::span<uint8_t> slots,
                        size_t* entries);
// The fields of an account entry within its slot.
const LineFields& AccountLineFields();

// Writes the ledger into slots 1..size with running balances, then the end marker after it.
Status SaveAccountLedger(const std::filesystem::path& dir, int n, const AccountLedger& ledger);
// The same, gathered into `change`: the file is replaced by exactly those slots.
Status SaveAccountLedger(FileChange* change, int n, const AccountLedger& ledger);

// Appends `record` (balance 0) to account n of `dir` at slot *count + 1, writes the end marker
// after it and raises *count, the account's entry count. Refused, writing nothing, when the
// account already holds 999.
Status AppendAccountRecord(const std::filesystem::path& dir, int n, int16_t* count,
                           AccountRecord record);
// The same, gathered into `change` rather than written: *count is raised at once, so the counts
// must be thrown away when the change is not committed.
Status AppendAccountRecord(FileChange* change, int n, int16_t* count, AccountRecord record);
// Whether AppendAccountRecord refuses an account holding `count` entries as full, and its reason.
bool AccountIsFull(int count);
Status AccountFullRefusal(int n);

// The first account (1..15) whose name equals `name` as a 12-byte name field (SameName); 0 when
// none does. A blank name names no account, so a target left empty never reaches an unnamed one.
int FindAccountNamed(const MasterRecord& master, std::string_view name);

// Gathers into `change` the end marker after the last entry of every account file; counts[n - 1]
// is account n's entry count. A count that makes no sense would put the marker over good entries:
// that file is left alone and reported (Corrupt), the others are still gathered.
Status WriteAccountEndMarkers(const std::array<int16_t, kAccountCount>& counts, FileChange* change);

// Running balance after each entry; a step that would leave the 32-bit range is skipped.
std::vector<int32_t> RecomputeRunningBalances(const AccountLedger& ledger);

// Sum of income - expense over entries 1..count of account n's file.
Status AccountBalance(const std::filesystem::path& dir, int n, int count, int64_t* balance);

// Converts the legacy "ginkou" files for a record of data version `dataVersion` (date rewrite
// below 301, copy into the account files below 900).
Status UpgradeLegacyAccountFiles(const std::filesystem::path& dir, int dataVersion);

}  // namespace mirubo
