#pragma once

#include <filesystem>
#include <functional>

#include "storage/calendar.h"
#include "storage/date.h"
#include "storage/records.h"
#include "storage/status.h"

// The one walk over the cash days of an accounting month, for every screen that totals or lists
// them (the cash editor's totals, the viewer, the balance overview).
namespace mirubo {

// Calls `visit` for every day of accounting month `month` under closing day `closingDay`, in date
// order, with its day as stored. Each month file is read once; a missing file reads as empty days
// and is not created (reading never writes). Day numbers a calendar month lacks are passed over.
// The days of a file that cannot be read are visited as empty days, and the returned status
// names every such file with its reason, one per line (the code is the first failure's).
Status ReadCashMonth(const std::filesystem::path& dir, const LedgerMonth& month, int closingDay,
                     const std::function<void(const Date&, const DayRecord&)>& visit);

}  // namespace mirubo
