#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/import_presets.h"
#include "storage/date.h"
#include "storage/status.h"

// A statement file read through a preset into dated rows.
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

// The bytes of the statement file `file`. A file that is not there or not a regular file, or one
// too large to be a statement, is refused with one line for the user.
Status ReadStatementFile(const std::filesystem::path& file, std::string* bytes);

// Whether the file `bytes` is read without asking for its columns: a QIF or OFX file, or one
// whose header (or first row) one of `presets` knows.
bool StatementPresetFits(std::string_view bytes, const std::vector<ImportPreset>& presets);

// Reads the statement file `bytes`: a QIF or OFX file as such (statement_qif.h, statement_ofx.h),
// any other with the preset named `presetName`, or, when it is empty, with the first of
// `presets` whose header (or first row) the file shows. InvalidArgument with one line
// for the user when no preset fits, the named preset is not there, or the file holds no row.
Status ReadStatement(std::string_view bytes, const std::vector<ImportPreset>& presets,
                     std::string_view presetName, Statement* statement);

}  // namespace mirubo
