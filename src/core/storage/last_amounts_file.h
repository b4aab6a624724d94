#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "storage/formats/last_amounts_format.h"
#include "storage/records.h"
#include "storage/status.h"

// Reading and writing "money.dat", laid out in storage/formats/last_amounts_format.h.
namespace mirubo {

// A missing or short file reads as all zeros.
Status LoadLastAmounts(const std::filesystem::path& dir, LastAmounts* amounts);
std::vector<uint8_t> EncodeLastAmounts(const LastAmounts& amounts);  // kLastAmountsSize bytes
Status SaveLastAmounts(const std::filesystem::path& dir, const LastAmounts& amounts);

}  // namespace mirubo
