#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "storage/records.h"
#include "storage/status.h"

// "money.dat": 400 x I4 with no record layout, element (i, j) at byte 4 * (i + 20 * j).
namespace mirubo {

inline constexpr const char* kLastAmountsFileName = "money.dat";
inline constexpr size_t kLastAmountsSize = 1600;

// A missing or short file reads as all zeros.
Status LoadLastAmounts(const std::filesystem::path& dir, LastAmounts* amounts);
std::vector<uint8_t> EncodeLastAmounts(const LastAmounts& amounts);  // kLastAmountsSize bytes
Status SaveLastAmounts(const std::filesystem::path& dir, const LastAmounts& amounts);

}  // namespace mirubo
