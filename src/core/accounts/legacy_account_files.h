#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "storage/formats/legacy_account_format.h"
#include "storage/status.h"

// The legacy account files "ginkou1.dat" to "ginkou15.dat" of data sets older than version 900,
// laid out in storage/formats/legacy_account_format.h.
//
// UpgradeLegacyAccountFiles (account_file.h) runs both steps; the data-version upgrade runs them
// one at a time at the two points of its chain where they belong.
namespace mirubo {

// The slot size a legacy file's records actually sit in, 72 or 132 bytes (see the .cpp).
size_t LegacySlotSize(const std::vector<uint8_t>& file);

// Rewrites the date of every entry of every legacy file in the padded form "1995年 3月 5日".
// Missing legacy files are passed over.
Status RewriteLegacyAccountDates(const std::filesystem::path& dir);

// Copies every legacy file into its account file in 148-byte slots, end marker included, and
// leaves the legacy files as they are. An account file is created empty when neither it nor its
// legacy file exists.
Status CopyLegacyAccountFiles(const std::filesystem::path& dir);

}  // namespace mirubo
