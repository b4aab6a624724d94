#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "search/ledger_search.h"
#include "storage/date.h"
#include "storage/status.h"

// "mirubo-data search": the search over every ledger of a data directory, without a window.
namespace mirubo {

// The option texts as given on the command line (nothing for an option not given): dates as
// YYYY-MM-DD, amounts as whole numbers, the major item as "MAJOR" or "MAJOR/MIDDLE", the ledger
// by its name ("現金", an account's or a card's name). InvalidArgument, with a one-line message,
// for anything that cannot be used; the ledger's name is checked against the data directory.
struct SearchOptionTexts {
  std::string text;
  std::optional<std::string> from;
  std::optional<std::string> to;
  std::optional<std::string> min;
  std::optional<std::string> max;
  std::optional<std::string> major;
  std::optional<std::string> ledger;
};

// Searches the data directory `dir`: reads its master record and the entry counts of its account
// and card files, then every ledger. Reads only; nothing is created. With `csv`, *output is the
// hits as a CSV table (the columns of export-csv, UTF-8 with a byte-order mark); else as text,
// one hit a line with its cells separated by tabs, and the count and totals last.
Status SearchDataDir(const std::filesystem::path& dir, const SearchOptionTexts& options,
                     bool csv, const Date& today, std::string* output);

}  // namespace mirubo
