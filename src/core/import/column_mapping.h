#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/import_presets.h"
#include "import/statement_csv.h"
#include "session/session.h"
#include "storage/status.h"

// "列の指定" (Retsu): the columns of a CSV statement no preset knows, picked by the user — the
// header row, the date (one column, or year, month and day), the amount (one signed column, or
// money out and money in), up to two text columns — shown at once on the file's first rows, and
// kept as a named preset in the household's import_presets.txt.
namespace mirubo {

inline constexpr int kMappingSampleRows = 5;
inline constexpr int kNoColumn = -1;

enum class MappingAmountForm {
  kOutIn,         // 出金 and 入金 in two columns
  kSignedIn,      // one column, a positive amount is money in
  kSignedOut,     // one column, a positive amount is money out (a card's purchases)
};

struct ColumnMapping {
  int headerRow = 0;  // the row (1..) holding the column names; 0: the file has none
  bool splitDate = false;  // year, month and day in three columns
  int date = kNoColumn;    // the date, or with splitDate the year (0-based columns)
  int month = kNoColumn;
  int day = kNoColumn;
  MappingAmountForm amountForm = MappingAmountForm::kOutIn;
  int amount = kNoColumn;  // kSignedIn / kSignedOut
  int out = kNoColumn;
  int in = kNoColumn;
  int text = kNoColumn;
  int text2 = kNoColumn;
  std::string name;  // the preset's name
};

// One of the first rows as the choice reads it.
struct MappingSample {
  int fileRow = 0;
  std::string date;  // "2026/12/14", or "日付が読めません"
  std::string text;
  std::string in;    // "1,234", or "金額が読めません" in `out`
  std::string out;
};

class ColumnMappingModel {
 public:
  // The statement file's bytes; the choice starts from a guess made on its first rows.
  explicit ColumnMappingModel(std::string_view bytes);

  const ColumnMapping& Mapping() const { return mapping_; }
  void SetMapping(const ColumnMapping& mapping);

  // The columns to pick from: "なし" first, then "1: 日付" (the header's name, or the first
  // row's cell without a header). Index i + 1 is column i.
  std::vector<std::string> ColumnChoices() const;
  int MaxHeaderRow() const;

  // The first kMappingSampleRows rows after the header as the choice reads them.
  std::vector<MappingSample> Samples() const;
  // What is still missing ("日付の列を選んで下さい。"); empty when the choice reads the file.
  std::string Problem() const;
  // Whether the choice can be kept as a preset: a name and a header row to know the file by.
  std::string SaveProblem() const;

  // The choice as a preset: by the header's names, or by column number without a header (that
  // one is used for this file only).
  ImportPreset Preset() const;

 private:
  const StatementCells& Row(int index) const;  // 0-based; empty beyond the file
  int FirstDataRow() const { return mapping_.headerRow; }  // 0-based
  std::string ColumnName(int column) const;

  std::vector<StatementCells> rows_;
  int columns_ = 0;
  ColumnMapping mapping_;
};

// Whether `bytes` look like a table of rows and columns (a CSV a preset could be made for).
bool LooksLikeTable(std::string_view bytes);

// Keeps `preset` in the household's import_presets.txt (in place of its own one of that name) as
// one change and one undo step.
Status SaveMappedPreset(const Session& session, const ImportPreset& preset);

}  // namespace mirubo
