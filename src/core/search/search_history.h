#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "search/ledger_search.h"
#include "storage/file_change.h"
#include "storage/status.h"

// The last searches, remembered in a file of this program's own beside the data files (the old
// program's files are never touched): UTF-8 text, one search a line, the newest first, its
// conditions separated by tabs in a fixed order:
//
//   text  from  to  min  max  major  middle  ledger  order
//
// dates as YYYY-MM-DD, amounts as plain numbers, the ledger as "cash", "account N" or "card N",
// the order as "newest" or "date"; a condition not set is empty.
namespace mirubo {

inline constexpr const char* kSearchHistoryFileName = "kensaku.txt";
inline constexpr size_t kSearchHistoryLimit = 10;

// The searches of `text`; a line that cannot be read is passed over.
std::vector<SearchQuery> ParseSearchHistory(std::string_view text);
std::string SearchHistoryText(const std::vector<SearchQuery>& history);

// The history of `dir`: empty when the file is missing; a file that cannot be read fails.
Status LoadSearchHistory(const std::filesystem::path& dir, std::vector<SearchQuery>* history);

// `query` becomes the first search, an equal one further down leaves, and no more than
// kSearchHistoryLimit stay.
void RememberSearch(const SearchQuery& query, std::vector<SearchQuery>* history);

// The change that makes the history file hold `history`.
FileChange SearchHistoryChange(const std::filesystem::path& dir,
                               const std::vector<SearchQuery>& history);

// One line of the history list: the search's conditions in words, "アマゾン 2007-01-01〜 現金".
std::string SearchCaption(const SearchQuery& query, const MasterRecord& master);

}  // namespace mirubo
