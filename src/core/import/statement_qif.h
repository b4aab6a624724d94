#pragma once

#include <string_view>

#include "import/statement.h"
#include "storage/status.h"

// QIF (Quicken Interchange Format), as other household ledgers export it: "!Type:Bank", "Cash",
// "CCard", "Oth A" or "Oth L" sections of records ended by "^", each with D (date), T or U
// (amount), P (payee), M (memo) and L (category, "major:middle"). Read by hand: Debian keeps no
// library for QIF.
namespace mirubo {

// Whether `text` (UTF-8, without a byte-order mark) is a QIF file: its first line starts with
// "!Type:" or "!Account".
bool IsQifText(std::string_view text);

// The transactions of a QIF file as statement rows. Dates are read year first ("2026/12/01",
// "2026-12-01") or, as Quicken writes them, month first ("12/01/2026", "12/1'26", "12/ 1/26":
// a two-digit year after an apostrophe or below 50 is 2000 onwards, else 1900 onwards). A "CCard" section makes a card statement. A record whose
// date or amount cannot be read is listed in `unreadable`.
Status ReadQifStatement(std::string_view text, Statement* statement);

}  // namespace mirubo
