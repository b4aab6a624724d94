#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "storage/date.h"

// A statement as its file was read: dated rows in the file's order of events, whatever the
// file's format.
namespace mirubo {

struct StatementRow {
  int fileRow = 0;  // the row of the file (1..), as the preview and the refusals name it
  Date date;
  std::string text;    // in NFKC
  int64_t amount = 0;  // positive: money in (a deposit, a refund); negative: money out
  std::string id;      // the file's own row ID, where it has one
  std::string majorItem;  // the items the file gives (exports of other ledgers)
  std::string middleItem;
  int payMonth = 0;  // the month (1..12) the statement says the purchase is paid in; 0 for none
};

struct Statement {
  std::string presetName;
  bool card = false;
  std::string into;  // the target the preset names, if any
  std::vector<StatementRow> rows;  // by date; rows of one date in the order they happened
  // The totals of the file's own total rows, where it has them: money out and money in.
  std::optional<int64_t> totalOut;
  std::optional<int64_t> totalIn;
  // Rows with a date whose amount could not be read: "12行目: 金額が読めません".
  std::vector<std::string> unreadable;
};

}  // namespace mirubo
