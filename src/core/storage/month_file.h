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
#include "storage/formats/month_format.h"
#include "storage/records.h"
#include "storage/status.h"
#include "storage/text_field.h"

// Reading and writing the cash month files, laid out in storage/formats/month_format.h.
namespace mirubo {

void EncodeCashEntry(const CashEntry& entry, uint8_t* out);
// Reads the line from the first kCashEntrySize bytes of `in` (bytes it lacks read as NUL); each
// undecodable text, and a line cut short, is reported to `place` with its field.
CashEntry DecodeCashEntry(std::span<const uint8_t> in, const RecordPlace& place = {});
void EncodeDayRecord(const DayRecord& day, uint8_t* out);
// Gives each text field of the `count` cash entries at `out` the stored bytes of a field of the
// same kind among the `heldCount` entries at `held` that reads as the same text, that entry's own
// place first: a text read and written unedited keeps its bytes, even where CP932 has two codes
// for one character (≒ as 0x8790 of the NEC row 13 and as 0x81E0).
void KeepStoredTexts(const uint8_t* held, int heldCount, uint8_t* out, int count);

// Reads the day from the first kDayRecordSize bytes of `in`, as DecodeCashEntry its lines. A
// stored count above 30 or below 0 reads as 0 and is reported to `place` (DayCountDamaged tells
// it too).
DayRecord DecodeDayRecord(std::span<const uint8_t> in, const RecordPlace& place = {});
// Whether the day slot `in` stores a count above 30 or below 0: its lines cannot be told. Such a
// count is reported to `place`.
bool DayCountDamaged(std::span<const uint8_t> in, const RecordPlace& place = {});
// The fields of a cash entry (kCashEntrySize bytes), and where a day record (kDayRecordSize
// bytes) holds its entries: DayEntryCount of them from DayEntries.
const LineFields& CashEntryFields();
const uint8_t* DayEntries(const uint8_t* day);
// The number of entries a day record holds; a damaged count (DayCountDamaged) reads as none, as
// DecodeDayRecord reads it.
int DayEntryCount(const uint8_t* day);

std::string MonthFileName(int year, int month);

// Creates the month file (31 empty slots) when it is missing or empty.
Status EnsureMonthFile(const std::filesystem::path& dir, int year, int month);

// Reads the day's slot; a missing file or a slot beyond its end reads as an empty day. A slot whose
// count is damaged is Corrupt, naming the day: its lines cannot be told, so the day is never
// written over with fewer.
Status ReadDayRecord(const std::filesystem::path& dir, const Date& date, DayRecord* day);

// Writes the day's slot whole, creating the month file first when needed.
Status WriteDayRecord(const std::filesystem::path& dir, const Date& date, const DayRecord& day);

// The same three on a change gathered for CommitFileChange: reads see the change's own writes.
Status EnsureMonthFile(FileChange* change, int year, int month);
Status ReadDayRecord(const FileChange& change, const Date& date, DayRecord* day);
Status WriteDayRecord(FileChange* change, const Date& date, const DayRecord& day);
// The entry count ReadDayRecord would give for day `day` (1..31) of a month file's bytes, without
// decoding its lines; a damaged count gives 30, so that the day counts as full and nothing is
// added to it.
int DayEntryCountIn(const std::vector<uint8_t>& monthFile, int day);

// The whole day slots the month file holds when it is cut short (by a disk that filled up, a copy
// that stopped): later days read as empty. Nothing when the file is missing, empty (it is made
// whole on first use), whole, or cannot be looked at (its readers report that).
std::optional<int> TruncatedMonthDays(const std::filesystem::path& dir, int year, int month);
// What the screens say when they show such a month: the month in the household's words, the file
// and the days lost.
std::string TruncatedMonthMessage(int year, int month, int wholeDays);

// The bytes of one month file, kMonthFileSize of them (day d's record at (d - 1) * kDayRecordSize);
// what a short file lacks and a missing file read as zero bytes, that is as empty days. Nothing is
// created.
Status ReadMonthFileBytes(const std::filesystem::path& dir, int year, int month,
                          std::vector<uint8_t>* bytes);
// The same into `bytes`, which need not be cleared first.
Status ReadMonthFileBytes(const std::filesystem::path& dir, int year, int month,
                          std::span<uint8_t, kMonthFileSize> bytes);

// Reads every slot of one month file at once (index d - 1 for day d); a missing file reads as 31
// empty days and is not created.
Status ReadMonthFile(const std::filesystem::path& dir, int year, int month,
                     std::array<DayRecord, kMonthFileSlots>* days);

}  // namespace mirubo
