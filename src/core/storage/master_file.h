#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "storage/data_folder.h"
#include "storage/file_change.h"
#include "storage/records.h"
#include "storage/slot_file.h"
#include "storage/status.h"

// "mirubo.dat": slot 1 (32000 bytes) holds the MasterRecord, 18670 bytes; field offsets are in
// master_file.cpp beside the coder that uses them.
namespace mirubo {

inline constexpr size_t kMasterSlotSize = 32000;
inline constexpr size_t kMasterRecordSize = 18670;

std::vector<uint8_t> EncodeMasterRecord(const MasterRecord& record);  // kMasterRecordSize bytes
// `bytes` must hold kMasterRecordSize bytes. Undecodable text clears *text_ok.
MasterRecord DecodeMasterRecord(const uint8_t* bytes, bool* text_ok = nullptr);

// Reads slot 1. A missing file is NotFound; a file shorter than the record is Corrupt.
Status LoadMasterRecord(const std::filesystem::path& dir, MasterRecord* record);
// The same from the master file held open.
Status LoadMasterRecord(const ReadableFile& file, MasterRecord* record);
// Writes the record into slot 1, leaving the rest of the file as it is.
Status SaveMasterRecord(const std::filesystem::path& dir, const MasterRecord& record);
// The same, gathered into `change`.
void SaveMasterRecord(FileChange* change, const MasterRecord& record);

// Table counts as stored may lie outside their tables in a damaged record; these give the count
// limited to 0..table size (debits 20, cards 15, budget rows 20, anniversary table 0..2: 101).
int ClampedDebitCount(const MasterRecord& record);
int ClampedCardCount(const MasterRecord& record);
int ClampedBudgetRowCount(const MasterRecord& record);
int ClampedAnniversaryCount(const MasterRecord& record, int table);

}  // namespace mirubo
