#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "storage/data_folder.h"
#include "storage/file_change.h"
#include "storage/formats/master_format.h"
#include "storage/records.h"
#include "storage/slot_file.h"
#include "storage/status.h"

// Reading and writing "mirubo.dat", laid out in storage/formats/master_format.h.
namespace mirubo {

std::vector<uint8_t> EncodeMasterRecord(const MasterRecord& record);  // kMasterRecordSize bytes
// Reads the record from the first kMasterRecordSize bytes of `bytes`; bytes it lacks read as NUL.
// Each undecodable text, and a record cut short, is reported to `place` with its field.
MasterRecord DecodeMasterRecord(std::span<const uint8_t> bytes, const RecordPlace& place = {});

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
